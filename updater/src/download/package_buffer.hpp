#pragma once

// The package buffer: one block of memory that receives the package body as it arrives. It
// grows in bounded steps, to no more than what it holds plus a margin and no further than the
// announced length plus room for one read, so a false, huge announcement reserves nothing. It
// grows through realloc, which keeps a large block in place where the system can: no copy of
// what it holds and no zero fill. On Linux a large block asks for huge pages, so that the body
// faults its fresh memory in once per 2 MiB instead of once per 4 KiB.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>

namespace vanto_updater {

class PackageBuffer {
 public:
  // Free room kept before each read: libcurl hands the body over in pieces of at most 16 KiB,
  // so a piece always fits whole.
  static constexpr std::size_t MIN_FREE = 16 * 1024;
  // The smallest and the largest growth step.
  static constexpr std::size_t MIN_STEP = 64 * 1024;
  static constexpr std::size_t MAX_STEP = 64 * 1024 * 1024;

  // How the block grows: realloc's contract (null when the memory cannot be had, the block
  // then unchanged).
  using Grow = void* (*)(void* block, std::size_t size);

  // An empty buffer that grows through `grow`; a test hands in one that fails.
  explicit PackageBuffer(Grow grow = &std::realloc) : grow_(grow) {}
  PackageBuffer(PackageBuffer&& other) noexcept;
  PackageBuffer& operator=(PackageBuffer&& other) noexcept;
  ~PackageBuffer();
  PackageBuffer(const PackageBuffer&) = delete;
  PackageBuffer& operator=(const PackageBuffer&) = delete;

  // Makes at least MIN_FREE bytes free after the bytes held, growing to the bytes held plus as
  // much again (MIN_STEP to MAX_STEP; less a little for a large block, to whole huge pages) but
  // not past `announced` plus MIN_FREE while the body is shorter than that. False when the
  // memory cannot be had; the buffer is then unchanged.
  bool make_room(std::optional<std::uint64_t> announced);
  // The free room after the bytes held.
  std::span<char> free_space() { return {data_ + size_, capacity_ - size_}; }
  // Counts the first `n` bytes of free_space() as held; `n` is at most its size.
  void commit(std::size_t n) { size_ += n; }

  std::string_view view() const { return {data_, size_}; }
  std::size_t size() const { return size_; }
  // The bytes reserved: held and free.
  std::size_t capacity() const { return capacity_; }

 private:
  Grow grow_;
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace vanto_updater
