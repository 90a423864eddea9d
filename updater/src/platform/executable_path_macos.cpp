/*
 * Hands the call unchanged to the macOS loader's function, whose result and size it passes back.
 */
#include <cstdint>

#include "platform/executable_path.hpp"

extern "C" int _NSGetExecutablePath(char* buffer, std::uint32_t* size);

namespace vanto::platform {

int executable_path(char* buffer, std::uint32_t* size) {
  return _NSGetExecutablePath(buffer, size);
}

}  // namespace vanto::platform
