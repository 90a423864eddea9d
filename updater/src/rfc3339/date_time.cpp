/*
 * Formats a DateTime piece by piece through one stack buffer, adding the fraction only when it is
 * not zero.
 */
#include "rfc3339/date_time.hpp"

#include <cstdio>
#include <cstdlib>

namespace vanto::rfc3339 {

std::string DateTime::to_string() const {
  char buffer[64];
  int length = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02u:%02u:%02u",
                             static_cast<int>(year), unsigned{month}, unsigned{day}, unsigned{hour},
                             unsigned{minute}, unsigned{second});
  std::string out(buffer, length);
  if (nanosecond != 0) {
    // Padded to nine digits because leading zeros carry the value: 5000000 nanoseconds become
    // ".005000000".
    length = std::snprintf(buffer, sizeof buffer, ".%09u", static_cast<unsigned>(nanosecond));
    out.append(buffer, length);
  }
  // The sign is printed apart from the magnitude, so an offset of -1800 seconds gives 30 minutes
  // and "-00:30", although its hour part is 0.
  long offset_minutes = std::labs(static_cast<long>(offset_seconds)) / 60;
  length = std::snprintf(buffer, sizeof buffer, "%c%02ld:%02ld", offset_seconds < 0 ? '-' : '+',
                         offset_minutes / 60, offset_minutes % 60);
  out.append(buffer, length);
  return out;
}

}  // namespace vanto::rfc3339
