/*
 * Runs a separate probe program on a virtual X display and checks, from the text it prints, which
 * OpenGL context it got.
 */
#include "shell/run_native.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "testing/scoped_env.hpp"
#include "testing/scratch_dir.hpp"
#include "window_testing/child_process.hpp"
#include "window_testing/xvfb_display.hpp"

namespace vanto::shell {
namespace {

TEST(RunNative, DrawsWithAnOpenGL32CoreForwardCompatibleContext) {
  const vanto::testing::ScratchDir scratch;
  const vanto::window_testing::XvfbDisplay display;
  // The child copies this process's environment when it starts, so the variables must be in place
  // before it runs.
  vanto::testing::ScopedEnv env{{"DISPLAY", display.name()},
                                {"HOME", scratch.path().string()},
                                {"XDG_DATA_HOME", scratch.path().string()}};
  int status = -1;
  // When the probe has not ended 2 seconds after its output was read, status becomes -1, which
  // WIFEXITED rejects.
  const std::string context =
      vanto::window_testing::run_and_capture({GL_CONTEXT_PROBE}, std::chrono::seconds(20), &status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  int major = 0, minor = 0;
  ASSERT_EQ(std::sscanf(context.c_str(), "%d.%d", &major, &minor), 2) << context;
  // 3.1 fails here, while 3.2 and 4.0 pass.
  EXPECT_TRUE(major > 3 || (major == 3 && minor >= 2)) << context;
  EXPECT_NE(context.find(" core forward-compatible\n"), std::string::npos) << context;
}

}  // namespace
}  // namespace vanto::shell
