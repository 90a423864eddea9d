// Fuzz entry: any text either parses, and then its dump() parses back to an equal value, or
// fails with a position inside the text or just past its end.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "json/parse.hpp"

namespace {

// dump() and == recurse, so the round trip stays within libFuzzer's default input size, where
// nesting cannot reach the stack's limit; larger inputs exercise the parser alone.
constexpr std::size_t MAX_ROUND_TRIP_INPUT = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = vanto::json::parse(text);
  if (!parsed) {
    const vanto::json::JsonError& error = parsed.error();
    if (error.line() == 0 || error.column() == 0 || error.line() > size + 1 ||
        error.column() > size + 1) {
      std::abort();
    }
    return 0;
  }
  if (size > MAX_ROUND_TRIP_INPUT) return 0;
  auto again = vanto::json::parse(parsed->dump());
  if (!again || *again != *parsed) std::abort();
  return 0;
}
