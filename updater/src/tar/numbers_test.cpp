/*
 * Checks both number parsers on well-formed input, on the largest 64-bit value and on input they
 * must refuse, where nullopt is the expected result.
 */
#include "tar/numbers.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "testing/tar_writer.hpp"

namespace vanto::tar {
namespace {

TEST(TarNumbers, ReadsOctalAndBase256FieldsAndRefusesTheRest) {
  using testing::base256_field;
  struct Case {
    std::string field;
    std::optional<std::uint64_t> value;
  };
  // Fields with NULs inside are built with an explicit length, since a plain literal would end at
  // the first one. In the base-256 overflow case ten bytes follow the 0x01, which puts its bit at
  // 2^80; the 23 sevens of the octal case make 69 bits.
  const Case cases[] = {
      {std::string("0000644\0", 8), 0644},
      {"   644 ", 0644},
      {std::string("644\0\0\0\0\0", 8), 0644},
      {std::string("77777777777\0", 12), 077777777777},
      {base256_field(1ull << 40, 12), 1ull << 40},
      {base256_field(0xffff'ffff'ffff'ffffull, 12), 0xffff'ffff'ffff'ffffull},
      // More than 64 bits, in either form.
      {std::string("\x80\x01", 2) + std::string(9, '\0') + "\x01", std::nullopt},
      {std::string(23, '7'), std::nullopt},
      // Negative base-256 values, which no unsigned field can hold.
      {std::string(12, '\xff'), std::nullopt},
      // No digits, foreign characters, or digits after the padding.
      {std::string(8, '\0'), std::nullopt},
      {"        ", std::nullopt},
      {"0000x44", std::nullopt},
      {"00008", std::nullopt},
      {"64 4", std::nullopt},
      {"-644", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_number(c.field), c.value) << c.field;
}

TEST(TarNumbers, ReadsDecimalTextsOfPaxRecords) {
  EXPECT_EQ(parse_decimal("0"), 0u);
  EXPECT_EQ(parse_decimal("18446744073709551615"), 18446744073709551615ull);
  // One above the largest 64-bit value, so the last digit alone tips it over.
  EXPECT_EQ(parse_decimal("18446744073709551616"), std::nullopt);
  EXPECT_EQ(parse_decimal(""), std::nullopt);
  EXPECT_EQ(parse_decimal("12a"), std::nullopt);
  EXPECT_EQ(parse_decimal("-1"), std::nullopt);
  EXPECT_EQ(parse_decimal(" 1"), std::nullopt);
}

}  // namespace
}  // namespace vanto::tar
