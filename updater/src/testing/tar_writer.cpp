/*
 * Builds tar archives in memory, one 512-byte block at a time. Each member becomes a header whose
 * numbers are octal text, then its data padded with zeros. The shorthand methods fill in a member
 * and pass it to add, which appends to one growing string; raw appends bytes unchecked. finish
 * returns a copy with the end blocks, so members can still be added afterwards.
 */
#include "testing/tar_writer.hpp"

#include <cstdio>
#include <stdexcept>

namespace vanto::testing {
namespace {

constexpr std::size_t BLOCK = 512;

// The outer modulo adds nothing to a length that is already whole: 513 bytes gain 511 zeros, 512
// gain none.
void pad(std::string& bytes) { bytes.append((BLOCK - bytes.size() % BLOCK) % BLOCK, '\0'); }

}  // namespace

// Width counts the closing NUL, so 0644 in 8 bytes is "0000644" and NUL. A 12-byte field holds 11
// digits, and a larger value throws.
std::string octal_field(std::uint64_t value, std::size_t width) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%0*llo", static_cast<int>(width - 1),
                static_cast<unsigned long long>(value));
  std::string field(digits);
  if (field.size() != width - 1) throw std::invalid_argument("value too wide for its field");
  return field + '\0';
}

// Big-endian, with the first byte kept for the 0x80 marker: 256 in 12 bytes ends in 01 00.
std::string base256_field(std::uint64_t value, std::size_t width) {
  std::string field(width, '\0');
  for (std::size_t i = width; i-- > 1; value >>= 8) field[i] = static_cast<char>(value & 0xff);
  field[0] = static_cast<char>(0x80);
  return field;
}

// The block keeps its length only while the text ends inside it; longer text would make it grow.
void put(std::string& block, std::size_t offset, std::string_view text) {
  block.replace(offset, text.size(), text);
}

void seal(std::string& block) {
  // The sum is taken with its own field read as eight spaces, so this must come before the loop.
  put(block, 148, "        ");
  unsigned sum = 0;
  for (char c : block) sum += static_cast<unsigned char>(c);
  // Six digits, NUL and a space fill the eight bytes. The largest possible sum, 512 * 255, still
  // fits in six octal digits.
  put(block, 148, octal_field(sum, 7) + " ");
}

std::string header_block(const TarMember& member) {
  std::string block(BLOCK, '\0');
  // A name of 100 bytes or more fills the field with no NUL. Longer names are cut here, so the
  // full one needs a pax or gnu_long record added before the member.
  put(block, 0, member.name.substr(0, 100));
  put(block, 100, octal_field(member.mode, 8));
  put(block, 108, octal_field(0, 8));
  put(block, 116, octal_field(0, 8));
  put(block, 124, octal_field(member.data.size(), 12));
  put(block, 136, octal_field(member.mtime, 12));
  block[156] = member.type;
  put(block, 157, member.link_name.substr(0, 100));
  switch (member.format) {
    case TarFormat::Ustar:
      // The literal is split so that the zeros are not read as part of the \0 escape, and the
      // explicit length keeps the NUL.
      put(block, 257,
          std::string_view("ustar\0"
                           "00",
                           8));
      put(block, 345, member.prefix.substr(0, 155));
      break;
    case TarFormat::Gnu:
      put(block, 257, std::string_view("ustar  \0", 8));
      break;
    case TarFormat::Old:
      break;
  }
  // Sealing comes last because the sum covers every field above.
  seal(block);
  return block;
}

// With a 9-byte body the first guess is 10, but two digits make 11, so the loop settles on 11.
std::string pax_record(std::string_view key, std::string_view value) {
  std::string body = " " + std::string(key) + "=" + std::string(value) + "\n";
  // The length counts its own digits.
  std::size_t length = body.size() + 1;
  while (std::to_string(length).size() + body.size() != length) ++length;
  return std::to_string(length) + body;
}

TarWriter& TarWriter::add(const TarMember& member) {
  bytes_ += header_block(member);
  bytes_ += member.data;
  // Padding counts from the start of the archive, not of this member, which matters after raw
  // bytes of uneven length.
  pad(bytes_);
  return *this;
}

TarWriter& TarWriter::file(std::string name, std::string data, std::uint32_t mode) {
  return add({.name = std::move(name), .mode = mode, .data = std::move(data)});
}

TarWriter& TarWriter::folder(std::string name, std::uint32_t mode) {
  return add({.name = std::move(name), .type = '5', .mode = mode});
}

TarWriter& TarWriter::symlink(std::string name, std::string target) {
  return add({.name = std::move(name), .type = '2', .mode = 0777, .link_name = std::move(target)});
}

TarWriter& TarWriter::hard_link(std::string name, std::string target) {
  return add({.name = std::move(name), .type = '1', .link_name = std::move(target)});
}

TarWriter& TarWriter::pax(const std::vector<std::pair<std::string, std::string>>& records,
                          char type) {
  std::string data;
  for (const auto& [key, value] : records) data += pax_record(key, value);
  return add({.name = "PaxHeader", .type = type, .data = std::move(data)});
}

TarWriter& TarWriter::gnu_long(std::string_view name, char type) {
  return add({.name = "././@LongLink",
              .type = type,
              .data = std::string(name) + '\0',
              .format = TarFormat::Gnu});
}

TarWriter& TarWriter::raw(std::string_view bytes) {
  bytes_ += bytes;
  return *this;
}

std::string TarWriter::finish() const { return bytes_ + std::string(2 * BLOCK, '\0'); }

}  // namespace vanto::testing
