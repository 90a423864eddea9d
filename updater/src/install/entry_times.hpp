#pragma once

// The access and modification times an entry's modification time gives: both alike, in whole
// seconds, with 0 set as 1 (one second after the epoch).

#include <sys/stat.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace vanto_updater {

struct EntryTimes {
  struct timespec times[2];  // access, modification: as futimens and utimensat take them
};

// The times of `mtime`; nullopt when it cannot be read or is beyond what the system holds, so
// that the times are left as created.
inline std::optional<EntryTimes> entry_times(std::optional<std::uint64_t> mtime) {
  if (!mtime || *mtime > static_cast<std::uint64_t>(std::numeric_limits<time_t>::max()))
    return std::nullopt;
  time_t seconds = *mtime == 0 ? 1 : static_cast<time_t>(*mtime);
  return EntryTimes{{{seconds, 0}, {seconds, 0}}};
}

}  // namespace vanto_updater
