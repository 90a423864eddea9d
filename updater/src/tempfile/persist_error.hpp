#pragma once

// The failure to persist a temporary file: the I/O failure, and the file it was about, which
// stays owned (and so is still removed) with the failure.

#include "core/io_error.hpp"
#include "tempfile/temp_file.hpp"

namespace vanto {

class PersistError final : public Failure {
 public:
  PersistError(IoError error, TempFile file) : error_(std::move(error)), file_(std::move(file)) {}

  const IoError& error() const { return error_; }
  const TempFile& file() const { return file_; }

  // "failed to persist temporary file: " and the I/O failure's message.
  std::string message() const override {
    return "failed to persist temporary file: " + error_.message();
  }
  // The I/O failure itself.
  const Failure* cause() const noexcept override { return &error_; }

 protected:
  std::string debug_text(DebugStyle style) const override;

 private:
  IoError error_;
  TempFile file_;
};

}  // namespace vanto
