#pragma once

// A tar writer for tests: members in the ustar, GNU or pre-POSIX layout, pax and GNU long-name
// records, and raw blocks, so that a test can build any archive, hostile ones included, in a
// few lines.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vanto::testing {

enum class TarFormat {
  Ustar,  // magic "ustar\0", version "00"
  Gnu,    // magic "ustar ", version " \0"
  Old,    // pre-POSIX: no magic
};

struct TarMember {
  std::string name{};
  char type = '0';
  std::uint32_t mode = 0644;
  std::uint64_t mtime = 1'700'000'000;
  std::string link_name{};
  std::string data{};
  TarFormat format = TarFormat::Ustar;
  std::string prefix{};  // ustar only
};

// `value` as a NUL-terminated octal field of `width` bytes.
std::string octal_field(std::uint64_t value, std::size_t width);
// `value` in GNU's base-256 form, `width` bytes.
std::string base256_field(std::uint64_t value, std::size_t width);
// Writes `text` over `block` at `offset`.
void put(std::string& block, std::size_t offset, std::string_view text);
// Recomputes the checksum field of a 512-byte header block.
void seal(std::string& block);
// The header block of `member` (its size is that of its data), checksum set.
std::string header_block(const TarMember& member);
// One pax record, "LENGTH KEY=VALUE\n".
std::string pax_record(std::string_view key, std::string_view value);

class TarWriter {
 public:
  // A member: header and data padded to whole blocks.
  TarWriter& add(const TarMember& member);
  TarWriter& file(std::string name, std::string data, std::uint32_t mode = 0644);
  TarWriter& folder(std::string name, std::uint32_t mode = 0755);
  TarWriter& symlink(std::string name, std::string target);
  TarWriter& hard_link(std::string name, std::string target);
  // A pax extended ('x') or global ('g') header holding `records`.
  TarWriter& pax(const std::vector<std::pair<std::string, std::string>>& records, char type = 'x');
  // A GNU long name ('L') or long link name ('K') record for the member that follows.
  TarWriter& gnu_long(std::string_view name, char type = 'L');
  // Bytes as they are: a prepared header block, data, or garbage.
  TarWriter& raw(std::string_view bytes);

  // The archive so far, without its end.
  const std::string& bytes() const { return bytes_; }
  // The archive followed by the two zero blocks that end it.
  std::string finish() const;

 private:
  std::string bytes_;
};

}  // namespace vanto::testing
