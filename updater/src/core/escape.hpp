#pragma once

// The one escaper behind every quoted text that the system shows: strings in double quotes and
// single characters in single quotes, with the usual escapes (\0 \t \r \n \\ \" \' and \u{..}
// for other control characters). Bytes that are not UTF-8 show as U+FFFD.

#include <string>
#include <string_view>

namespace vanto {

// `text` between double quotes; a single quote stays as it is.
std::string quote(std::string_view text);

// `c` between single quotes; a double quote stays as it is.
std::string quote_char(char32_t c);

// `bytes` as text, each invalid UTF-8 sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// Whether `bytes` is well-formed UTF-8.
bool is_utf8(std::string_view bytes);

// Decodes one code point from the front of non-empty `bytes` into `c` and returns the bytes it
// took (at least 1); an invalid sequence gives U+FFFD and takes its maximal invalid prefix.
std::size_t decode_utf8(std::string_view bytes, char32_t& c);

// Appends the UTF-8 form of `c`.
void append_utf8(std::string& out, char32_t c);

}  // namespace vanto
