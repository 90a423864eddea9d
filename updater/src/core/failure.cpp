/*
 * Follows the cause pointers until null; the text is copied, so it outlives the failures.
 */
#include "core/failure.hpp"

namespace vanto {

std::string render_chain(const Failure& failure) {
  std::string text = failure.message();
  for (const Failure* cause = failure.cause(); cause != nullptr; cause = cause->cause()) {
    text += ": ";
    text += cause->message();
  }
  return text;
}

}  // namespace vanto
