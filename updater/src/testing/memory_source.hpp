#pragma once

// A byte stream over bytes in memory for tests, handed out in pieces of at most a given size
// so that a reader meets every boundary it has to handle.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/byte_source.hpp"

namespace vanto::testing {

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string bytes, std::size_t piece = SIZE_MAX)
      : bytes_(std::move(bytes)), piece_(piece) {}

  Result<std::size_t, IoError> read(std::span<char> out) override {
    std::size_t n = std::min({out.size(), piece_, bytes_.size() - at_});
    std::memcpy(out.data(), bytes_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

}  // namespace vanto::testing
