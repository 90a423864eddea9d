#include "core/message_failure.hpp"

#include "core/debug_text.hpp"
#include "core/escape.hpp"

namespace vanto {

std::string MessageFailure::debug_text(DebugStyle style) const {
  if (!cause_) return quote(text_);
  return DebugStruct("Error", style)
      .field("message", quote(text_))
      .field("source", cause_->debug(style))
      .finish();
}

}  // namespace vanto
