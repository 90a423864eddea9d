#include "rfc3339/parse.hpp"

#include <chrono>

namespace vanto::rfc3339 {
namespace {

using Component = ParseError::Component;
using Kind = ParseError::Kind;

class Reader {
 public:
  explicit Reader(std::string_view text) : rest_(text) {}

  bool at_end() const { return rest_.empty(); }

  bool digit_ahead() const {
    return !rest_.empty() && rest_.front() >= '0' && rest_.front() <= '9';
  }

  // Exactly `count` ASCII digits, as a number.
  bool digits(std::size_t count, unsigned& value) {
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (i >= rest_.size() || rest_[i] < '0' || rest_[i] > '9') return false;
      value = value * 10 + (rest_[i] - '0');
    }
    rest_.remove_prefix(count);
    return true;
  }

  bool literal(char c) {
    if (rest_.empty() || rest_.front() != c) return false;
    rest_.remove_prefix(1);
    return true;
  }

  bool skip_byte() {
    if (rest_.empty()) return false;
    rest_.remove_prefix(1);
    return true;
  }

  // Up to nine digits give the nanoseconds; the rest are read and ignored.
  std::uint32_t fraction() {
    std::uint32_t value = 0, scale = 100'000'000;
    for (; digit_ahead(); rest_.remove_prefix(1)) {
      value += (rest_.front() - '0') * scale;
      scale /= 10;
    }
    return value;
  }

 private:
  std::string_view rest_;
};

ParseError component(Component c) { return ParseError(Kind::InvalidComponent, c); }
ParseError range(Component c) { return ParseError(Kind::ComponentRange, c); }

// The instant, taken in UTC, is the last second of the last day of a month.
bool ends_a_month_in_utc(const DateTime& t) {
  namespace chrono = std::chrono;
  chrono::sys_days local_day =
      chrono::year_month_day(chrono::year(t.year), chrono::month(t.month), chrono::day(t.day));
  chrono::sys_seconds utc = local_day + chrono::hours(t.hour) + chrono::minutes(t.minute) +
                            chrono::seconds(t.second) - chrono::seconds(t.offset_seconds);
  chrono::sys_days utc_day = chrono::floor<chrono::days>(utc);
  if (utc - utc_day != chrono::hours(23) + chrono::minutes(59) + chrono::seconds(59)) return false;
  chrono::year_month_day date(utc_day);
  return date.day() ==
         chrono::year_month_day_last(date.year(), chrono::month_day_last(date.month())).day();
}

}  // namespace

// The form of the whole text is read first and values are judged after it, so a fault of form
// anywhere (a missing offset, trailing text) wins over a value out of range. A month of 00 is a
// fault of form; a day of 00, like any day the month lacks, is a range failure, and so are
// values too large.
Result<DateTime, ParseError> parse(std::string_view text) {
  Reader in(text);
  unsigned year, month, day, hour, minute, second, offset_hour = 0, offset_minute = 0;
  std::uint32_t nanosecond = 0;
  int sign = 1;

  if (!in.digits(4, year)) return Err(component(Component::Year));
  if (!in.literal('-')) return Err(ParseError(Kind::InvalidLiteral));
  if (!in.digits(2, month) || month == 0) return Err(component(Component::Month));
  if (!in.literal('-')) return Err(ParseError(Kind::InvalidLiteral));
  if (!in.digits(2, day)) return Err(component(Component::Day));
  // Any one byte: T, t, a blank, or anything else.
  if (!in.skip_byte()) return Err(component(Component::Separator));
  if (!in.digits(2, hour)) return Err(component(Component::Hour));
  if (!in.literal(':')) return Err(ParseError(Kind::InvalidLiteral));
  if (!in.digits(2, minute)) return Err(component(Component::Minute));
  if (!in.literal(':')) return Err(ParseError(Kind::InvalidLiteral));
  if (!in.digits(2, second)) return Err(component(Component::Second));
  if (in.literal('.')) {
    if (!in.digit_ahead()) return Err(component(Component::Subsecond));
    nanosecond = in.fraction();
  }
  if (!in.literal('Z') && !in.literal('z')) {
    if (in.literal('-')) {
      sign = -1;
    } else if (!in.literal('+')) {
      return Err(component(Component::OffsetHour));
    }
    if (!in.digits(2, offset_hour) || offset_hour > 23)
      return Err(component(Component::OffsetHour));
    if (!in.literal(':')) return Err(ParseError(Kind::InvalidLiteral));
    if (!in.digits(2, offset_minute)) return Err(component(Component::OffsetMinute));
  }
  if (!in.at_end()) return Err(ParseError(Kind::UnexpectedTrailingCharacters));

  if (month > 12) return Err(range(Component::Month));
  namespace chrono = std::chrono;
  chrono::year_month_day date(chrono::year(static_cast<int>(year)), chrono::month(month),
                              chrono::day(day));
  if (!date.ok()) return Err(range(Component::Day));
  if (hour > 23) return Err(range(Component::Hour));
  if (minute > 59) return Err(range(Component::Minute));
  bool leap_second = second == 60;
  if (leap_second) {
    second = 59;
    nanosecond = 999'999'999;
  } else if (second > 59) {
    return Err(range(Component::Second));
  }
  if (offset_minute > 59) return Err(range(Component::OffsetMinute));

  DateTime result;
  result.year = static_cast<std::int32_t>(year);
  result.month = static_cast<std::uint8_t>(month);
  result.day = static_cast<std::uint8_t>(day);
  result.hour = static_cast<std::uint8_t>(hour);
  result.minute = static_cast<std::uint8_t>(minute);
  result.second = static_cast<std::uint8_t>(second);
  result.nanosecond = nanosecond;
  result.offset_seconds = sign * static_cast<std::int32_t>(offset_hour * 3600 + offset_minute * 60);
  if (leap_second && !ends_a_month_in_utc(result)) return Err(range(Component::Second));
  return result;
}

}  // namespace vanto::rfc3339
