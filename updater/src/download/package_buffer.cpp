#include "download/package_buffer.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace vanto_updater {

PackageBuffer::PackageBuffer(PackageBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

PackageBuffer& PackageBuffer::operator=(PackageBuffer&& other) noexcept {
  if (this != &other) {
    std::free(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

PackageBuffer::~PackageBuffer() { std::free(data_); }

bool PackageBuffer::make_room(std::optional<std::uint64_t> announced) {
  if (capacity_ - size_ >= MIN_FREE) return true;
  std::size_t step = std::clamp(size_, MIN_STEP, MAX_STEP);
  // What an announced body still lacks, and room for the read that finds its end.
  if (announced && *announced >= size_ && *announced - size_ < step - MIN_FREE)
    step = static_cast<std::size_t>(*announced - size_) + MIN_FREE;
  if (size_ > std::numeric_limits<std::size_t>::max() - step) return false;
  void* grown = std::realloc(data_, size_ + step);
  if (grown == nullptr) return false;
  data_ = static_cast<char*>(grown);
  capacity_ = size_ + step;
  return true;
}

}  // namespace vanto_updater
