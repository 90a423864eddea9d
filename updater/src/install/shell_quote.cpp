/*
 * Wraps text as one single-quoted shell word: `it's` becomes `'it'\''s'`, and empty text `''`.
 */
#include "install/shell_quote.hpp"

namespace vanto_updater {

std::string shell_quote(std::string_view text) {
  std::string word = "'";
  for (char c : text) {
    if (c == '\'')
      word += "'\\''";
    else
      word += c;
  }
  word += '\'';
  return word;
}

}  // namespace vanto_updater
