#pragma once

// A failure that is a text alone, with an optional cause: the inner failures of other
// libraries (a libcurl message, "operation timed out", ...) that have no type of their own.

#include <memory>
#include <string>

#include "core/failure.hpp"

namespace vanto {

class MessageFailure final : public Failure {
 public:
  explicit MessageFailure(std::string text, std::unique_ptr<Failure> cause = nullptr)
      : text_(std::move(text)), cause_(std::move(cause)) {}

  std::string message() const override { return text_; }
  const Failure* cause() const noexcept override { return cause_.get(); }

 protected:
  std::string debug_text(DebugStyle style) const override;

 private:
  std::string text_;
  std::unique_ptr<Failure> cause_;
};

}  // namespace vanto
