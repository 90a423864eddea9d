#include "download/package_buffer.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#ifdef MADV_HUGEPAGE
#include <malloc.h>
#endif

namespace vanto_updater {
namespace {

#ifdef MADV_HUGEPAGE
// The page and the huge page of x86-64.
constexpr std::size_t PAGE = 4096;
constexpr std::size_t HUGE_PAGE = 2 * 1024 * 1024;

// A large block is made a page short of a whole number of huge pages: with the allocator's
// header its mapping is then a whole number of them, which the system moves (realloc's mremap)
// to a huge-page boundary, keeping its huge pages whole. Rounded down, so within every bound.
std::size_t shaped(std::size_t size, std::size_t capacity) {
  if (capacity - size < 2 * HUGE_PAGE) return capacity;
  return (capacity + PAGE) / HUGE_PAGE * HUGE_PAGE - PAGE;
}

// Asks for huge pages under a large block, where the system gives them only on request: the
// body's first touch of its memory then faults once per 2 MiB instead of once per 4 KiB. The
// advice spans the allocator's whole mapping of the block (from the page of its header to its
// end), so that realloc can still move the mapping in one piece; it is only advice, and a
// refusal changes nothing.
void advise_huge_pages(char* data) {
  std::size_t usable = malloc_usable_size(data);
  if (usable < 2 * HUGE_PAGE) return;
  std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(data) & ~(PAGE - 1);
  std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + usable + PAGE - 1) & ~(PAGE - 1);
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}
#else
std::size_t shaped(std::size_t, std::size_t capacity) { return capacity; }
void advise_huge_pages(char*) {}
#endif

}  // namespace

PackageBuffer::PackageBuffer(PackageBuffer&& other) noexcept
    : grow_(other.grow_),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

PackageBuffer& PackageBuffer::operator=(PackageBuffer&& other) noexcept {
  if (this != &other) {
    std::free(data_);
    grow_ = other.grow_;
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
  const bool last = announced && *announced >= size_ && *announced - size_ < step - MIN_FREE;
  if (last) step = static_cast<std::size_t>(*announced - size_) + MIN_FREE;
  if (size_ > std::numeric_limits<std::size_t>::max() - step) return false;
  const std::size_t capacity = last ? size_ + step : shaped(size_, size_ + step);
  void* grown = grow_(data_, capacity);
  if (grown == nullptr) return false;
  data_ = static_cast<char*>(grown);
  capacity_ = capacity;
  advise_huge_pages(data_);
  return true;
}

}  // namespace vanto_updater
