#include "install/applescript_quote.hpp"

namespace vanto_updater {

std::string applescript_string(std::string_view text) {
  std::string literal = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') literal += '\\';
    literal += c;
  }
  literal += '"';
  return literal;
}

}  // namespace vanto_updater
