#include <sys/auxv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/executable_path.hpp"

namespace vanto::platform {

// The path name that the process was exec'd with, as the kernel keeps it (relative when the
// program was started by a relative path). Neither /proc/self/exe, whose links are already
// resolved, nor argv[0], which the parent chooses.
int executable_path(char* buffer, std::uint32_t* size) {
  const auto* name = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  if (name == nullptr) {  // getauxval has set errno
    *size = 0;
    return -1;
  }
  const std::size_t needed = std::strlen(name) + 1;
  if (needed > std::numeric_limits<std::uint32_t>::max()) {
    *size = 0;
    errno = ENAMETOOLONG;
    return -1;
  }
  if (buffer == nullptr || *size < needed) {
    *size = static_cast<std::uint32_t>(needed);
    return -1;
  }
  std::memcpy(buffer, name, needed);
  return 0;
}

}  // namespace vanto::platform
