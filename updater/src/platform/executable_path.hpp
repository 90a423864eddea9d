#pragma once

// The running executable's path as the system recorded it at exec, with the two-call contract
// of the macOS loader: ask for the size first, then fill a buffer of that size.

#include <cstdint>

namespace vanto::platform {

// Copies the path with its terminating NUL into `buffer` and returns 0 when `*size` bytes are
// enough; otherwise sets `*size` to the bytes needed and returns non-zero (a null buffer with a
// size of 0 is the size query). When no path is known, `*size` is 0 and errno says why.
int executable_path(char* buffer, std::uint32_t* size);

}  // namespace vanto::platform
