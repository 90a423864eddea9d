#pragma once

// A piece of a test run in a forked child process: as an unprivileged user, so that permission
// bits refuse the child what they refuse a user even when the tests run as root, and, when the
// test needs to step in, watched by the test at the child's renames.

#include <sys/types.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace vanto::testing {

// The user and group id of the unprivileged user "nobody".
inline constexpr uid_t NOBODY = 65534;

enum class ChildUser {
  Root,  // as the tests run
  // Effective user and group NOBODY, real and saved ones root, no supplementary groups:
  // permission bits refuse the child, but a shell that it starts resets its effective user to
  // the real one and runs as root, as a command run with administrator rights does.
  EffectiveNobody,
  // Every user and group id NOBODY, no supplementary groups.
  Nobody,
};

// Thrown by run_in_traced_child when the system does not let a test trace its child.
class TracingRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs `body` in a forked child as `user` and returns the text that it returned. The child
// ends with _exit: no exit handlers, no leak check of the copied process. Throws NeedsRoot
// (testing/needs_root.hpp) for a `user` other than Root when the tests do not run as root, and
// std::runtime_error when the child cannot be made or made `user`, when `body` throws, or when
// the child ends otherwise.
std::string run_in_child(ChildUser user, const std::function<std::string()>& body);

// As run_in_child, and calls `after_rename` in this process while the child is stopped right
// after its first successful rename (rename, renameat or renameat2), before it goes on. The
// text is read once the child has ended, so it must fit a pipe's buffer (64 KiB on Linux).
// Throws TracingRefused when the child cannot be traced, else as run_in_child.
std::string run_in_traced_child(ChildUser user, const std::function<std::string()>& body,
                                const std::function<void()>& after_rename);

}  // namespace vanto::testing
