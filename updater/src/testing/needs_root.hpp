#pragma once

// What the testing library throws when a test asks it for what only root may do (a child as
// another user, an inode flag) and the tests run as another user. ctest counts a test whose
// output holds this text as skipped rather than failed (cmake/modules.cmake looks for
// NEEDS_ROOT), so that the suite passes for an unprivileged user too; run as root, as CI runs
// it, these tests run.

#include <stdexcept>
#include <string>

namespace vanto::testing {

// The start of every NeedsRoot text, the one that ctest looks for.
inline constexpr const char* NEEDS_ROOT = "needs root, skipped: ";

class NeedsRoot : public std::runtime_error {
 public:
  explicit NeedsRoot(const std::string& what) : std::runtime_error(NEEDS_ROOT + what) {}
};

}  // namespace vanto::testing
