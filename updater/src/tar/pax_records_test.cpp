/*
 * Exercises PaxParser through a helper that cuts the data into pieces of a chosen size, feeds them
 * in order and finishes. The tests cover values that must not depend on the piece size, records
 * that override or remove earlier ones, and data that must be refused with an exact message.
 */
#include "tar/pax_records.hpp"

#include <gtest/gtest.h>

#include <string>

#include "testing/tar_writer.hpp"

namespace vanto::tar {
namespace {

using testing::pax_record;

// The records of `data`, fed `piece` bytes at a time.
Result<PaxRecords, IoError> parse(std::string_view data, std::size_t piece,
                                  PaxRecords earlier = {}) {
  PaxParser parser(std::move(earlier));
  for (std::size_t at = 0; at < data.size(); at += piece) {
    // The first failing piece ends the parse; the parser is then neither fed again nor finished.
    if (auto fed = parser.feed(data.substr(at, piece)); !fed) return Err(std::move(fed).error());
  }
  return parser.finish();
}

TEST(PaxRecords, KeepsTheEntrysValuesWhereverThePiecesBreak) {
  // The path holds a newline and an "=", which only the record's length can tell from the real
  // separators. The uid and xattr records have keys that are not kept, and must be counted past
  // exactly for the records behind them to be found.
  const std::string data = pax_record("uid", "501") + pax_record("path", "app/with\nnewline=x") +
                           pax_record("SCHILY.xattr.big", std::string(100'000, 'x')) +
                           pax_record("linkpath", "target") + pax_record("size", "123456789012") +
                           pax_record("mtime", "1700000000.123456789");
  // Single bytes make the parser stop and resume in each state, while the largest size passes all
  // the data in one call.
  for (std::size_t piece : {1u, 7u, 512u, 1u << 20}) {
    auto records = parse(data, piece);
    ASSERT_TRUE(records) << piece << ": " << records.error().message();
    EXPECT_EQ(records->path, "app/with\nnewline=x");
    EXPECT_EQ(records->link_path, "target");
    EXPECT_EQ(records->size, 123456789012u);
    EXPECT_TRUE(records->has_mtime);
    EXPECT_EQ(records->mtime, 1700000000u);
  }
}

TEST(PaxRecords, LaterRecordsOverrideAndEmptyValuesRemove) {
  PaxRecords earlier;
  earlier.path = "first";
  earlier.size = 5;
  // Both ways of removal are covered: the size comes from the earlier records, the linkpath from a
  // record in the same data.
  auto records = parse(pax_record("path", "second") + pax_record("size", "") +
                           pax_record("linkpath", "x") + pax_record("linkpath", ""),
                       3, std::move(earlier));
  ASSERT_TRUE(records);
  EXPECT_EQ(records->path, "second");
  EXPECT_EQ(records->size, std::nullopt);
  EXPECT_EQ(records->link_path, std::nullopt);

  // An unreadable time is kept as such: the entry's times are then left alone.
  auto negative = parse(pax_record("mtime", "-5"), 100);
  ASSERT_TRUE(negative);
  // This flag sets an unreadable time apart from having no mtime record at all.
  EXPECT_TRUE(negative->has_mtime);
  EXPECT_EQ(negative->mtime, std::nullopt);
}

TEST(PaxRecords, RefusesMalformedRecordsAndOverlongNames) {
  const std::string malformed = "malformed pax extension";
  struct Case {
    std::string data;
    std::string message;
  };
  // Some cases fail in feed() and others only in finish(), when the data runs out inside a record.
  // In the last one the seven digits, the space, "path=" and the newline take 14 bytes, so the
  // value is 1000000 - 14 = 999986 bytes; it is refused at the "=", before its bytes are read.
  const Case cases[] = {
      {"10 path=ab", malformed},                     // ends inside the record
      {"9 path=ab\n", malformed},                    // length one short: no newline there
      {"13 path=ab\n\n", malformed},                 // ends before its newline
      {"x path=a\n", malformed},                     // no length
      {" 9 path=a\n", malformed},                    // no length before the space
      {"6 path\n", malformed},                       // no "="
      {"5 =ab\n", malformed},                        // no key
      {"99999999999999999999 path=a\n", malformed},  // a length no archive holds
      {pax_record("size", "12x"), malformed},
      {pax_record("size", "-1"), malformed},
      {pax_record("path", std::string("app/..\0x/evil", 14)), malformed},
      {pax_record("linkpath", std::string("a\0", 2)), malformed},
      {"1000000 path=" + std::string(100, 'a'),
       "pax record `path` of 999986 bytes is longer than "
       "the limit of 65536 bytes"},
  };
  for (const Case& c : cases) {
    auto records = parse(c.data, 4);
    ASSERT_FALSE(records) << c.data;
    EXPECT_EQ(records.error().message(), c.message) << c.data;
    EXPECT_EQ(records.error().kind(), IoErrorKind::InvalidData);
  }
}

}  // namespace
}  // namespace vanto::tar
