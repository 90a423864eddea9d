#include "current_exe/current_exe.hpp"

#include <string>

namespace vanto_utils::current_exe {
namespace {

// Never destroyed, so that readers at exit still find the record.
union Record {
  constexpr Record() : value() {}
  ~Record() {}
  StartingBinary value;
};

constinit Record record;

// Runs before main on the first thread. It sits in the same file as current_exe() so that
// every program reading the record links it in: alone in its archive member, the linker would
// drop it.
__attribute__((constructor)) void record_starting_binary() {
  record.value = StartingBinary::find();
}

}  // namespace

constinit const StartingBinary& STARTING_BINARY = record.value;

vanto::Result<std::filesystem::path, vanto::IoError> current_exe() {
  if (const std::string* path = STARTING_BINARY.path()) return std::filesystem::path(*path);
  if (const vanto::IoError* failure = STARTING_BINARY.failure())
    return vanto::Err(vanto::IoError::copy_of(*failure));
  return vanto::Err(vanto::IoError(vanto::IoErrorKind::Other,
                                   "current_exe() was read before the start-up record was made"));
}

}  // namespace vanto_utils::current_exe
