#pragma once

// The URL algorithms work on strings of Unicode scalar values, while inputs are arbitrary
// bytes. Each invalid UTF-8 sequence stands for U+FFFD (the maximal invalid prefix replaced,
// as the Encoding Standard's UTF-8 decoder does), so it percent-encodes as %EF%BF%BD and fails
// in a domain.

#include <string>
#include <string_view>

namespace vanto::url {

// `bytes` itself when it is UTF-8; otherwise its repaired copy, kept in `storage`.
std::string_view scalar_values(std::string_view bytes, std::string& storage);

}  // namespace vanto::url
