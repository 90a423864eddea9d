/*
 * Runs the reader over archives built in memory and compares the members, their placed data and
 * the failure texts with what was written. The tests go through walk(), which drives next_entry()
 * and read_data() in the order a caller must use them and collects the outcome in a Walk.
 * Well-formed archives come mostly from TarWriter. Damaged or unusual ones start from
 * header_block(), get single fields overwritten with put() at their byte offsets, and are sealed
 * again so that the checksum does not hide the fault under test.
 */
#include "tar/tar_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/memory_source.hpp"
#include "testing/tar_writer.hpp"

namespace vanto::tar {
namespace {

using testing::base256_field;
using testing::header_block;
using testing::MemorySource;
using testing::put;
using testing::seal;
using testing::TarFormat;
using testing::TarMember;
using testing::TarWriter;

// A member as read: its entry, and its data placed at the offsets the reader gave.
struct Member {
  Entry entry;
  // Holes before a run read as zero bytes. A hole after the last run is not filled in, so this can
  // be shorter than entry.size.
  std::string data;
  bool data_complete = true;
};

// Every member of `archive`, delivered `piece` bytes at a time, up to a failure or a member
// whose data the stream cuts short.
struct Walk {
  // A member whose data fails halfway is not listed; one that is merely cut short is, as the last.
  std::vector<Member> members;
  std::optional<IoError> failure;
};

// The piece size sets how the source splits its bytes, so that reads can end in the middle of a
// header or a number. The default puts no practical limit on a delivery.
Walk walk(std::string archive, std::size_t piece = SIZE_MAX) {
  MemorySource source(std::move(archive), piece);
  Reader reader(source);
  Walk walk;
  for (;;) {
    auto entry = reader.next_entry();
    if (!entry) {
      walk.failure = std::move(entry).error();
      return walk;
    }
    if (!*entry) return walk;
    Member member{std::move(**entry), {}};
    for (;;) {
      auto piece_read = reader.read_data();
      if (!piece_read) {
        walk.failure = std::move(piece_read).error();
        return walk;
      }
      // An empty piece means either that the data is complete or that the stream ended early;
      // data_left() tells the two apart after the loop.
      if (piece_read->bytes.empty()) break;
      auto end = piece_read->offset + piece_read->bytes.size();
      // Growing with zero bytes fills the gap before a sparse run: a piece of 1 byte at offset
      // 4096 after 4 bytes of data makes the string 4097 long. The bytes must be copied now, since
      // the view ends with the next use of the reader.
      if (member.data.size() < end) member.data.resize(end, '\0');
      member.data.replace(piece_read->offset, piece_read->bytes.size(), piece_read->bytes);
    }
    member.data_complete = reader.data_left() == 0;
    walk.members.push_back(std::move(member));
    // The stream has ended inside this member, so there is no further header to ask for.
    if (!walk.members.back().data_complete) return walk;
  }
}

std::string message_of(const Walk& w) { return w.failure ? w.failure->message() : "(none)"; }

TEST(TarReader, ReadsMembersOfEachHeaderLayout) {
  TarWriter archive;
  archive.add({.name = "app/file", .mode = 0100755, .mtime = 1234, .data = "contents"});
  // The path is the prefix, a slash and the name, here app/deep/prefix/name.
  archive.add({.name = "name",
               .type = '2',
               .mode = 0777,
               .link_name = "target",
               .prefix = "app/deep/prefix"});
  archive.add({.name = "app/gnu", .type = '5', .format = TarFormat::Gnu});
  // 1000 bytes fill one block and part of a second, so 24 bytes of padding must be passed over
  // before the next header is found.
  archive.add(
      {.name = "app/old/", .type = '\0', .data = std::string(1000, 'o'), .format = TarFormat::Old});
  archive.add({.name = "app/empty"});
  // With 1 or 100 bytes at a time a block arrives in several deliveries, with 512 in exactly one,
  // and with SIZE_MAX everything can come at once. The result must be the same.
  for (std::size_t piece : {std::size_t{1}, std::size_t{100}, std::size_t{512}, SIZE_MAX}) {
    Walk w = walk(archive.finish(), piece);
    ASSERT_FALSE(w.failure) << message_of(w);
    ASSERT_EQ(w.members.size(), 5u);
    const Entry& file = w.members[0].entry;
    EXPECT_EQ(file.path, "app/file");
    EXPECT_EQ(file.type_flag, '0');
    EXPECT_TRUE(file.ustar);
    EXPECT_EQ(file.mode, 0100755u);
    EXPECT_EQ(file.mtime, 1234u);
    EXPECT_EQ(file.size, 8u);
    EXPECT_EQ(file.link_text, std::nullopt);
    EXPECT_EQ(w.members[0].data, "contents");
    EXPECT_EQ(w.members[1].entry.path, "app/deep/prefix/name");
    EXPECT_EQ(w.members[1].entry.link_text, "target");
    EXPECT_EQ(w.members[2].entry.path, "app/gnu");
    EXPECT_FALSE(w.members[2].entry.ustar);
    EXPECT_EQ(w.members[3].entry.path, "app/old/");
    EXPECT_EQ(w.members[3].entry.type_flag, '\0');
    EXPECT_FALSE(w.members[3].entry.ustar);
    EXPECT_EQ(w.members[3].data, std::string(1000, 'o'));
    EXPECT_EQ(w.members[4].entry.size, 0u);
  }
}

TEST(TarReader, AppliesPaxAndGnuRecordsToTheNextMemberOnly) {
  const std::string long_path = "app/" + std::string(300, 'p') + "/file";
  TarWriter archive;
  // Had the global header been applied, its path and mtime would show up in members that have no
  // record of their own, such as app/plain at the end.
  archive.pax({{"path", "ignored/global"}, {"mtime", "1"}}, 'g');
  archive.pax({{"path", long_path}, {"linkpath", "pax-target"}, {"mtime", "99.5"}});
  archive.add({.name = "app/short", .type = '2', .link_name = "header-target"});
  // Both long records stand before the same member, so the first must be kept while the second is
  // read.
  archive.gnu_long("app/" + std::string(200, 'g'));
  archive.gnu_long(std::string(150, 'k'), 'K');
  archive.add({.name = "app/truncated", .type = '1', .link_name = "truncated"});
  // The pax size replaces the header's: the member holds 5 bytes though its header says 0.
  archive.pax({{"size", "5"}});
  // 5 bytes and 507 of padding make one block. Going by the header's size of 0, the reader would
  // take this block for the next header and fail on its checksum.
  archive.raw(header_block({.name = "app/sized"}) + "12345" + std::string(507, '\0'));
  archive.file("app/plain", "x");
  Walk w = walk(archive.finish());
  ASSERT_FALSE(w.failure) << message_of(w);
  ASSERT_EQ(w.members.size(), 4u);
  EXPECT_EQ(w.members[0].entry.path, long_path);
  EXPECT_EQ(w.members[0].entry.link_text, "pax-target");
  // The fraction of 99.5 is dropped, not rounded up.
  EXPECT_EQ(w.members[0].entry.mtime, 99u);
  EXPECT_EQ(w.members[1].entry.path, "app/" + std::string(200, 'g'));
  EXPECT_EQ(w.members[1].entry.link_text, std::string(150, 'k'));
  EXPECT_EQ(w.members[2].entry.path, "app/sized");
  EXPECT_EQ(w.members[2].data, "12345");
  EXPECT_EQ(w.members[3].entry.path, "app/plain");
  // The writer's own time shows that neither the global mtime nor the 99.5 of the first member has
  // carried over.
  EXPECT_EQ(w.members[3].entry.mtime, 1'700'000'000u);
}

TEST(TarReader, ReadsBase256NumbersAndBothChecksumSums) {
  std::string big = header_block({.name = "app/big", .data = "abc"});
  // Offset 124 is the size field and 136 the mtime field, each 12 bytes wide. 2^36 equals 8^12,
  // the first value that twelve octal digits cannot hold, so only the binary form can carry it.
  put(big, 124, base256_field(3, 12));
  put(big, 136, base256_field(1ull << 36, 12));
  seal(big);
  // A header whose checksum is the sum of its bytes taken as signed, as some old writers did.
  std::string high = header_block({.name = "app/\xe9t\xe9"});
  int signed_sum = 0;
  // The checksum field counts as eight spaces in its own sum, so it is blanked before the bytes
  // are added up.
  put(high, 148, "        ");
  // The byte 0xe9 counts as 233 unsigned but as -23 signed. With two of them the sums differ by
  // 512, so this header passes only if the signed sum is accepted too.
  for (char c : high) signed_sum += static_cast<signed char>(c);
  put(high, 148, testing::octal_field(static_cast<unsigned>(signed_sum), 7) + " ");
  TarWriter archive;
  archive.raw(big + "abc" + std::string(509, '\0')).raw(high);
  Walk w = walk(archive.finish());
  ASSERT_FALSE(w.failure) << message_of(w);
  ASSERT_EQ(w.members.size(), 2u);
  EXPECT_EQ(w.members[0].data, "abc");
  EXPECT_EQ(w.members[0].entry.mtime, 1ull << 36);
  EXPECT_EQ(w.members[1].entry.path, "app/\xe9t\xe9");
}

TEST(TarReader, EndsAtAZeroBlockOrWhereTheDataEndsOnABlockBoundary) {
  TarWriter archive;
  archive.file("app/a", "a");
  // bytes() is walked without the end marker: the stream stops right after the padded data, on a
  // block boundary, and that counts as a normal end.
  Walk unterminated = walk(archive.bytes());
  ASSERT_FALSE(unterminated.failure) << message_of(unterminated);
  EXPECT_EQ(unterminated.members.size(), 1u);

  // Nothing after the zero block is read as a member.
  Walk zero = walk(archive.bytes() + std::string(512, '\0') + header_block({.name = "app/b"}));
  ASSERT_FALSE(zero.failure) << message_of(zero);
  EXPECT_EQ(zero.members.size(), 1u);

  // An empty stream ends before any block starts, so it is an archive without members rather than
  // a short block.
  Walk nothing = walk("");
  ASSERT_FALSE(nothing.failure);
  EXPECT_TRUE(nothing.members.empty());
}

TEST(TarReader, ReportsDamageWithItsText) {
  const std::string short_block = "failed to read entire block";
  std::string bad_sum = header_block({.name = "app/a"});
  // One changed byte without a new seal leaves the stored checksum wrong by one.
  bad_sum[0] = 'b';
  std::string bad_size = header_block({.name = "app/a"});
  // The header is sealed after the change, so the checksum holds and the reader gets as far as
  // parsing the number.
  put(bad_size, 124, "12x45");
  seal(bad_size);
  std::string bad_mode = header_block({.name = "app/a"});
  // A field of blanks without a digit is an error and is not read as zero.
  put(bad_mode, 100, "       ");
  seal(bad_mode);
  TarWriter one;
  // 700 bytes of data are followed by 324 of padding. A cut at 512 + 800 therefore leaves the data
  // whole and ends 100 bytes into the padding, while a cut at 512 + 300 ends inside the data.
  one.file("app/a", std::string(700, 'a'));
  TarWriter pax;
  pax.pax({{"path", "app/long"}});
  struct Case {
    std::string name;
    std::string archive;
    std::string message;
  };
  const Case cases[] = {
      {"checksum", bad_sum, "archive header checksum mismatch"},
      {"size field", bad_size, "invalid size field in the archive header of `app/a`"},
      {"mode field", bad_mode, "invalid mode field in the archive header of `app/a`"},
      {"header cut short", header_block({.name = "app/a"}).substr(0, 300), short_block},
      {"cut inside the padding", one.bytes().substr(0, 512 + 800), short_block},
      {"cut inside a pax header", pax.bytes().substr(0, 520), short_block},
      {"long name claiming gigabytes",
       [] {
         std::string header = header_block({.name = "././@LongLink", .type = 'L'});
         // No data follows this header, so getting the limit's message rather than a short block
         // shows that the claimed size is refused before any of it is read.
         put(header, 124, base256_field(1ull << 33, 12));
         seal(header);
         return header;
       }(),
       "GNU long name record of 8589934592 bytes is longer than the limit of 65536 bytes"},
      {"pax header claiming terabytes",
       [] {
         std::string header = header_block({.name = "PaxHeader", .type = 'x'});
         // The size claims 2^40 bytes but only one small record follows. The reader must run into
         // the end of the stream instead of setting aside memory for the claim.
         put(header, 124, base256_field(1ull << 40, 12));
         seal(header);
         return header + testing::pax_record("uid", "0");
       }(),
       short_block},
  };
  for (const Case& c : cases) {
    Walk w = walk(c.archive);
    ASSERT_TRUE(w.failure) << c.name;
    EXPECT_EQ(w.failure->message(), c.message) << c.name;
  }

  // Data that ends inside a member is no failure of the reader: the member is short.
  Walk cut = walk(one.bytes().substr(0, 512 + 300));
  ASSERT_FALSE(cut.failure) << message_of(cut);
  ASSERT_EQ(cut.members.size(), 1u);
  // 400 of the 700 bytes never came, so data_left() is not 0 after the empty piece.
  EXPECT_FALSE(cut.members[0].data_complete);
  EXPECT_EQ(cut.members[0].data, std::string(300, 'a'));
}

// A GNU sparse member: header map entries, an extension block, data runs in order.
std::string sparse_member(const std::vector<std::pair<std::uint64_t, std::string>>& runs,
                          std::uint64_t real_size, std::uint64_t stored_override = 0) {
  // Only the runs are stored, packed one after another; the holes exist in the map alone.
  std::string data;
  for (const auto& run : runs) data += run.second;
  std::string header =
      header_block({.name = "app/sparse", .type = 'S', .data = data, .format = TarFormat::Gnu});
  // Replaces the size field to make it disagree with the map; 0 keeps the true size.
  if (stored_override) put(header, 124, testing::octal_field(stored_override, 12));
  std::string extension(512, '\0');
  for (std::size_t i = 0; i < runs.size(); ++i) {
    std::string entry =
        testing::octal_field(runs[i].first, 12) + testing::octal_field(runs[i].second.size(), 12);
    // The header has room for four map entries of 24 bytes, from 386 up to the extension flag at
    // 482. Later runs go to the extension block, which holds 21, so this helper can describe 25
    // runs at most.
    if (i < 4) {
      put(header, 386 + 24 * i, entry);
    } else {
      put(extension, 24 * (i - 4), entry);
    }
  }
  // This is the size of the file with its holes, unlike the size field at 124, which counts the
  // stored bytes.
  put(header, 483, testing::octal_field(real_size, 12));
  bool extended = runs.size() > 4;
  // Announces the extension block; without the flag the reader would take that block for data.
  if (extended) header[482] = 1;
  seal(header);
  std::string member = header + (extended ? extension : "") + data;
  // The outer remainder gives no padding when the data already fills its blocks: 610 bytes get
  // 414, but 512 get 0 rather than 512.
  member.append((512 - data.size() % 512) % 512, '\0');
  return member;
}

TEST(TarReader, PlacesTheRunsOfASparseMember) {
  const std::vector<std::pair<std::uint64_t, std::string>> runs = {
      {0, "head"}, {4096, "b"}, {8192, std::string(600, 'c')}, {20000, "d"}, {1 << 20, "tail"}};
  // Five runs are one more than the header holds, so the last comes from the extension block.
  Walk w = walk(TarWriter().raw(sparse_member(runs, (1 << 20) + 4096)).finish(), 100);
  ASSERT_FALSE(w.failure) << message_of(w);
  ASSERT_EQ(w.members.size(), 1u);
  EXPECT_EQ(w.members[0].entry.size, (1u << 20) + 4096);
  // Ends with the last run, 4 bytes past 1 << 20; the other 4092 bytes are a closing hole that no
  // piece covers.
  std::string expected((1 << 20) + 4, '\0');
  for (const auto& [offset, bytes] : runs) expected.replace(offset, bytes.size(), bytes);
  EXPECT_EQ(w.members[0].data, expected);

  const std::vector<std::pair<std::uint64_t, std::string>> beyond = {{100, "xyz"}};
  // The run covers offsets 100 to 102 and so passes the end of a file of 101 bytes.
  Walk outside = walk(TarWriter().raw(sparse_member(beyond, 101)).finish());
  ASSERT_TRUE(outside.failure);
  EXPECT_EQ(outside.failure->message(), "invalid sparse map");
  // The run fits a file of 200 bytes, but the map places 3 bytes while the header says 2 are
  // stored.
  Walk mismatch = walk(TarWriter().raw(sparse_member(beyond, 200, 2)).finish());
  ASSERT_TRUE(mismatch.failure);
  EXPECT_EQ(mismatch.failure->message(), "invalid sparse map");
}

TEST(TarReader, ReadsTheSparseMapOfGnusPaxFormat) {
  // Format 1.0: the map leads the data, padded to a block; the real name is a record of its own.
  std::string map = "3\n0\n5\n70000\n2\n90000\n0\n";
  map.resize(512, '\0');
  const std::string pax_1_0 = TarWriter()
                                  .pax({{"GNU.sparse.major", "1"},
                                        {"GNU.sparse.minor", "0"},
                                        {"GNU.sparse.name", "app/sparse"},
                                        {"GNU.sparse.realsize", "90000"}})
                                  .file("app/GNUSparseFile.1/sparse", map + "startxy")
                                  .finish();
  // One byte at a time splits the map's numbers across reads.
  for (std::size_t piece : {std::size_t{1}, SIZE_MAX}) {
    Walk w = walk(pax_1_0, piece);
    ASSERT_FALSE(w.failure) << message_of(w);
    ASSERT_EQ(w.members.size(), 1u);
    // The name comes from the GNU.sparse.name record and not from the header's placeholder path.
    EXPECT_EQ(w.members[0].entry.path, "app/sparse");
    EXPECT_EQ(w.members[0].entry.size, 90000u);
    // The empty run at 90000 brings no bytes, so the data ends at 70002 although the entry's size
    // is 90000.
    std::string expected(70002, '\0');
    expected.replace(0, 5, "start").replace(70000, 2, "xy");
    EXPECT_EQ(w.members[0].data, expected);
  }

  // Here the map is in a pax record and the data is only the packed runs; read as a plain member,
  // these 7 bytes would pass for the whole file.
  const std::string pax_0_1 =
      TarWriter()
          .pax({{"GNU.sparse.size", "90000"}, {"GNU.sparse.map", "0,5,70000,2"}})
          .file("app/sparse", "startxy")
          .finish();
  Walk old = walk(pax_0_1);
  ASSERT_TRUE(old.failure);
  EXPECT_EQ(old.failure->message(), "unsupported sparse format of `app/sparse`");
  // A map that claims more runs than its data holds.
  Walk claims = walk(
      TarWriter()
          .pax({{"GNU.sparse.major", "1"}, {"GNU.sparse.minor", "0"}, {"GNU.sparse.realsize", "9"}})
          .file("app/s", "99999999\n1\n")
          .finish());
  // The member holds just 11 bytes, so the map's numbers run out long before the 99999999 runs it
  // announces.
  ASSERT_TRUE(claims.failure);
  EXPECT_EQ(claims.failure->message(), "invalid sparse map");
}

}  // namespace
}  // namespace vanto::tar
