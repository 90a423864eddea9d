/*
 * Checks the date-time reader through parse() and the text form through to_string(), with tables
 * of cases. The accepting test compares whole DateTime values and the refusing test compares the
 * exact user message. Two smaller tests cover the error's debug text and the way from value to
 * text and back. The tests share no state, and a failing row is reported with its input text.
 */
#include <gtest/gtest.h>

#include <string>

#include "rfc3339/parse.hpp"

namespace vanto::rfc3339 {
namespace {

// The fields stay in local time as written, and the offset is kept beside them, not applied. So
// 2017-01-01T00:59:60+01:00 keeps hour 0 of 1 January, though the same instant in UTC is 23:59:60
// on 31 December 2016.
TEST(Rfc3339Parse, ReadsFieldsAndKeepsTheOffset) {
  struct Case {
    std::string text;
    // Filled by position: year, month, day, hour, minute, second, nanosecond, then the offset in
    // seconds, negative for a minus sign.
    DateTime expected;
  };
  // Fraction digits after the ninth are dropped, so .123456789123 gives 123456789, and a short
  // fraction is scaled, so .5 gives 500000000. The separator may be a space, an x or even a
  // control byte. The row with that byte is split into two literals because a hex escape would
  // otherwise take in the digits after it.
  const Case cases[] = {
      {"2024-05-01T12:00:00Z", {2024, 5, 1, 12, 0, 0, 0, 0}},
      {"2024-02-29T10:00:00.123456789123+02:00", {2024, 2, 29, 10, 0, 0, 123456789, 7200}},
      {"2024-05-01 10:00:00z", {2024, 5, 1, 10, 0, 0, 0, 0}},
      {"0000-01-01t00:00:00.5-23:59", {0, 1, 1, 0, 0, 0, 500000000, -(23 * 3600 + 59 * 60)}},
      {"9999-12-31T23:59:59.000000001+00:00", {9999, 12, 31, 23, 59, 59, 1, 0}},
      {"2000-02-29x01:02:03-05:30", {2000, 2, 29, 1, 2, 3, 0, -(5 * 3600 + 30 * 60)}},
      {"2024-01-01\x01"
       "01:02:03-00:00",
       {2024, 1, 1, 1, 2, 3, 0, 0}},
      // Leap seconds: the last instant of a month in UTC, read as 59.999999999.
      {"2016-12-31T23:59:60Z", {2016, 12, 31, 23, 59, 59, 999999999, 0}},
      {"2016-06-30T23:59:60.25Z", {2016, 6, 30, 23, 59, 59, 999999999, 0}},
      {"2017-01-01T00:59:60+01:00", {2017, 1, 1, 0, 59, 59, 999999999, 3600}},
      {"2016-12-31T18:59:60-05:00", {2016, 12, 31, 18, 59, 59, 999999999, -5 * 3600}},
  };
  for (const Case& c : cases) {
    auto t = parse(c.text);
    // A non-fatal failure and a continue let the later rows run, and the value of a failed result
    // is not read.
    if (!t) {
      ADD_FAILURE() << c.text << ": " << t.error().message();
      continue;
    }
    EXPECT_EQ(*t, c.expected) << c.text << " read as " << t->to_string();
  }
}

// A fault of form wins over an earlier value out of range: 2024-01-01T24:00:00 fails on its absent
// offset, not on hour 24. Between two values out of range the earlier component is named, so month
// 13 comes before hour 24.
TEST(Rfc3339Parse, NamesTheFaultyComponent) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string literal = "a character literal was not valid";
  const std::string trailing = "unexpected trailing characters; the end of input was expected";
  // Month 00 counts as unparsable while day 00 is out of range; likewise offset hour 24 is
  // unparsable but offset minute 60 is out of range. In 20245-01-01 the year takes four digits,
  // and the 5 then stands where the hyphen is due.
  const Case cases[] = {
      {"", "the 'year' component could not be parsed"},
      {"24-01-01T00:00:00Z", "the 'year' component could not be parsed"},
      {"20245-01-01T00:00:00Z", literal},
      {"2024", literal},
      {"2024/01/01T00:00:00Z", literal},
      {"2024-1-01T00:00:00Z", "the 'month' component could not be parsed"},
      {"2024-00-01T00:00:00Z", "the 'month' component could not be parsed"},
      {"2024-00-00T00:00:00Z", "the 'month' component could not be parsed"},
      {"2024-01-0", "the 'day' component could not be parsed"},
      {"2024-01-01", "the 'separator' component could not be parsed"},
      {"2024-01-01T", "the 'hour' component could not be parsed"},
      {"2024-01-01T0:00:00Z", "the 'hour' component could not be parsed"},
      // A two-byte character fills the separator with its first byte only.
      {"2024-01-01\xc3\xa9"
       "00:00:00Z",
       "the 'hour' component could not be parsed"},
      {"2024-01-01T00", literal},
      {"2024-01-01T00-00:00Z", literal},
      {"2024-01-01T00:0a:00Z", "the 'minute' component could not be parsed"},
      {"2024-01-01T00:00", literal},
      {"2024-01-01T00:00:0", "the 'second' component could not be parsed"},
      {"2024-01-01T00:00:00.Z", "the 'subsecond' component could not be parsed"},
      {"2024-01-01T00:00:00.", "the 'subsecond' component could not be parsed"},
      {"2024-01-01T00:00:00", "the 'offset hour' component could not be parsed"},
      {"2024-01-01T00:00:00 Z", "the 'offset hour' component could not be parsed"},
      {"2024-01-01T00:00:00+", "the 'offset hour' component could not be parsed"},
      {"2024-01-01T00:00:00+2:00", "the 'offset hour' component could not be parsed"},
      {"2024-01-01T00:00:00+24:00", "the 'offset hour' component could not be parsed"},
      {"2024-01-01T00:00:00+0200", literal},
      {"2024-01-01T00:00:00+02:", "the 'offset minute' component could not be parsed"},
      {"2024-01-01T00:00:00+02:0", "the 'offset minute' component could not be parsed"},
      {"2024-01-01T00:00:00Zjunk", trailing},
      {"2024-01-01T00:00:00+02:00 ", trailing},
      {"2024-01-01T00:00:00.1.2Z", "the 'offset hour' component could not be parsed"},
      // Values out of range, judged once the form is sound.
      {"2024-13-01T00:00:00Z", "month was not in range"},
      {"2023-02-29T10:00:00Z", "day was not in range"},
      {"2024-04-31T10:00:00Z", "day was not in range"},
      {"1900-02-29T10:00:00Z", "day was not in range"},
      {"2024-01-00T00:00:00Z", "day was not in range"},
      {"2024-01-00T00:00:00", "the 'offset hour' component could not be parsed"},
      {"2024-01-01T24:00:00Z", "hour was not in range"},
      {"2024-01-01T00:60:00Z", "minute was not in range"},
      {"2024-01-01T00:00:61Z", "second was not in range"},
      {"2024-01-01T00:00:00+02:60", "offset minute was not in range"},
      {"2024-13-01T24:00:00Z", "month was not in range"},
      {"2024-01-01T24:00:00", "the 'offset hour' component could not be parsed"},
      {"2024-01-01T24:00:00Zx", trailing},
      // A leap second anywhere but the last instant of a month in UTC.
      {"2016-12-31T23:59:60+01:00", "second was not in range"},
      {"2016-12-30T23:59:60Z", "second was not in range"},
      {"2016-12-31T23:58:60Z", "second was not in range"},
      {"2017-01-01T00:59:60+00:30", "second was not in range"},
  };
  for (const Case& c : cases) {
    auto t = parse(c.text);
    if (t) {
      ADD_FAILURE() << c.text << " read as " << t->to_string();
      continue;
    }
    EXPECT_EQ(t.error().message(), c.message) << c.text;
  }
}

TEST(Rfc3339Parse, ErrorDebugTextNamesKindAndComponent) {
  // The form is sound, but February 2023 has 28 days, so this reaches the range failure, whose
  // debug text carries the component.
  auto t = parse("2023-02-29T10:00:00Z");
  ASSERT_FALSE(t);
  EXPECT_EQ(t.error().debug(), "ComponentRange(\"day\")");
  EXPECT_EQ(t.error().cause(), nullptr);
}

TEST(DateTime, TextFormReadsBackEqual) {
  // The second row is the value that a leap second is read as; its text must give that same value
  // again.
  const DateTime cases[] = {
      {2024, 2, 29, 10, 0, 0, 123456789, 7200},
      {2016, 12, 31, 23, 59, 59, 999999999, 0},
      {5, 1, 2, 3, 4, 5, 0, -(5 * 3600 + 30 * 60)},
  };
  EXPECT_EQ(cases[0].to_string(), "2024-02-29T10:00:00.123456789+02:00");
  // A zero nanosecond writes no fraction, and year 5 is padded to the four digits that the reader
  // requires.
  EXPECT_EQ(cases[2].to_string(), "0005-01-02T03:04:05-05:30");
  for (const DateTime& t : cases) {
    auto back = parse(t.to_string());
    ASSERT_TRUE(back) << t.to_string() << ": " << back.error().message();
    EXPECT_EQ(*back, t) << t.to_string();
  }
}

}  // namespace
}  // namespace vanto::rfc3339
