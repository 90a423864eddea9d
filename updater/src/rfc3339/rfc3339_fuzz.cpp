// Fuzz entry for the RFC 3339 reader: whatever it accepts has its fields in range and reads
// back equal from its text form.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rfc3339/parse.hpp"

namespace {

bool in_range(const vanto::rfc3339::DateTime& t) {
  namespace chrono = std::chrono;
  chrono::year_month_day date(chrono::year(t.year), chrono::month(t.month), chrono::day(t.day));
  return t.year >= 0 && t.year <= 9999 && date.ok() && t.hour <= 23 && t.minute <= 59 &&
         t.second <= 59 && t.nanosecond <= 999'999'999 && t.offset_seconds % 60 == 0 &&
         t.offset_seconds > -24 * 3600 && t.offset_seconds < 24 * 3600;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = vanto::rfc3339::parse(text);
  if (!parsed) {
    if (parsed.error().message().empty()) std::abort();
    return 0;
  }
  if (!in_range(*parsed)) std::abort();
  auto again = vanto::rfc3339::parse(parsed->to_string());
  if (!again || !(*again == *parsed)) std::abort();
  return 0;
}
