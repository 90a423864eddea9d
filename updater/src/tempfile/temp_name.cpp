/*
 * Builds a name by adding random letters and digits to the prefix; whether the name is free is
 * left to the caller.
 */
#include "tempfile/temp_name.hpp"

#include <stdlib.h>  // arc4random_uniform: glibc 2.36 and macOS

namespace vanto {
namespace {

constexpr std::string_view NAME_CHARS =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
static_assert(NAME_CHARS.size() == 62);

}  // namespace

std::string draw_temp_name(std::string_view prefix) {
  std::string name(prefix);
  // arc4random_uniform(62) yields 0 to 61 without modulo bias, so each index is in range.
  for (std::size_t i = 0; i < TEMP_NAME_RANDOM_CHARS; ++i)
    name += NAME_CHARS[arc4random_uniform(static_cast<std::uint32_t>(NAME_CHARS.size()))];
  return name;
}

}  // namespace vanto
