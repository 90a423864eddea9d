#pragma once

// A date-time with its UTC offset as written, to the nanosecond.

#include <cstdint>
#include <string>

namespace vanto::rfc3339 {

struct DateTime {
  std::int32_t year = 0;  // 0 to 9999
  std::uint8_t month = 1;
  std::uint8_t day = 1;
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;  // a leap second is held as 59.999999999
  std::uint32_t nanosecond = 0;
  std::int32_t offset_seconds = 0;  // east of UTC, as written (-00:00 is 0)

  // Equal fields: the same local time at the same offset.
  friend bool operator==(const DateTime&, const DateTime&) = default;

  // YYYY-MM-DDTHH:MM:SS, then "." and nine digits when the nanosecond is not 0, then the offset
  // as +HH:MM or -HH:MM; `parse` reads it back to an equal value.
  std::string to_string() const;
};

}  // namespace vanto::rfc3339
