// Fuzz target: any bytes that parse as a URL give a serialization that parses again to the
// same serialization, as the URL Standard promises.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "url/url.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vanto::url::Url;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  vanto::Result<Url, vanto::url::ParseError> url = Url::parse(input);
  if (!url) return 0;
  vanto::Result<Url, vanto::url::ParseError> again = Url::parse(url->href());
  if (!again || again->href() != url->href()) __builtin_trap();
  // Relative to itself, a URL's own serialization resolves to the same URL.
  vanto::Result<Url, vanto::url::ParseError> resolved = Url::parse(url->href(), &*url);
  if (!resolved || resolved->href() != url->href()) __builtin_trap();
  return 0;
}
