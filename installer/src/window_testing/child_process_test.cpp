#include "window_testing/child_process.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "testing/scoped_env.hpp"

namespace vanto::window_testing {
namespace {

using namespace std::chrono_literals;

// The tests start children while other threads of theirs run (servers, proxies). Between fork
// and exec the child may only do what takes no lock that such a thread may hold, so its
// environment is made before the fork: here another thread keeps setenv's lock busy.
TEST(ChildProcess, GetsItsEnvironmentWhileAnotherThreadChangesTheCallers) {
  // The churned variable exists first, so that setenv only replaces its entry and never
  // moves the list that the parent reads.
  const vanto::testing::ScopedEnv env{{"VANTO_CHILD_REMOVED", "present"},
                                      {"VANTO_CHILD_CHURN", "x"}};
  const std::jthread changer([](const std::stop_token& stop) {
    while (!stop.stop_requested()) setenv("VANTO_CHILD_CHURN", "x", 1);
  });
  for (int i = 0; i < 100; ++i) {
    ChildProcess child({"/usr/bin/env"}, {"VANTO_CHILD_GIVEN=yes", "VANTO_CHILD_REMOVED"});
    const std::string environment = "\n" + child.read_rest(10s);
    const std::optional<int> status = child.wait(1s);
    ASSERT_TRUE(status) << "child " << i << " did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_NE(environment.find("\nVANTO_CHILD_GIVEN=yes\n"), std::string::npos) << environment;
    EXPECT_EQ(environment.find("VANTO_CHILD_REMOVED="), std::string::npos) << environment;
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace vanto::window_testing
