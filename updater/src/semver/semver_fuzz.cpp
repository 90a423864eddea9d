// Fuzz entry for the semantic-version parser: whatever it accepts is already in standard text
// form, reads back equal, and compares equal to itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "semver/version.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = vanto::semver::Version::parse(text);
  if (!parsed) {
    if (parsed.error().message().empty()) std::abort();
    return 0;
  }
  std::string form = parsed->to_string();
  if (form != text) std::abort();
  auto again = vanto::semver::Version::parse(form);
  if (!again || !(*again == *parsed) || (*again <=> *parsed) != 0) std::abort();
  return 0;
}
