#pragma once

// The one interface of every failure value in the system: a message, a debug text and the
// failure that caused it, so that a chain renders by walking the causes.

#include <string>

namespace vanto {

enum class DebugStyle {
  Compact,   // on one line
  Expanded,  // one field a line, nested values indented by four spaces
};

class Failure {
 public:
  virtual ~Failure() = default;

  // The display form, as a user sees it.
  virtual std::string message() const = 0;
  // The developer's form, naming the kind and showing every payload.
  std::string debug(DebugStyle style = DebugStyle::Compact) const { return debug_text(style); }
  // The failure behind this one, or null. Owned by this failure.
  virtual const Failure* cause() const noexcept { return nullptr; }

 protected:
  virtual std::string debug_text(DebugStyle style) const = 0;
};

// The message followed by ": " and the message of each cause in order.
std::string render_chain(const Failure& failure);

}  // namespace vanto
