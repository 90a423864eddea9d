#include "app/installer_app.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>

#include "app/worker_thread.hpp"

namespace installer {
namespace {

using namespace std::chrono_literals;

// What the workers of one test saw, waited for from the test's thread.
struct Runs {
  std::mutex mutex;
  std::condition_variable changed;
  int started = 0;
  std::vector<install::Phase> phase_at_start;
  std::size_t stack_bytes = 0;
  int detach_state = -1;

  void record(const install::Phase& phase) {
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    const std::lock_guard lock(mutex);
    pthread_attr_getstacksize(&attributes, &stack_bytes);
    pthread_attr_getdetachstate(&attributes, &detach_state);
    pthread_attr_destroy(&attributes);
    phase_at_start.push_back(phase);
    ++started;
    changed.notify_all();
  }
  bool wait_for(int count) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 5s, [&] { return started >= count; });
  }
};

// A worker like an install run that fails at once: it notes the cell as it found it, then
// publishes FindingLatest and Failed.
Worker failing_worker(Runs& runs, const std::shared_ptr<install::PhaseCell>*& cell) {
  return [&runs, &cell](install::SetPhase& set_phase) {
    const install::Phase found = (*cell)->copy();
    set_phase(install::FindingLatest{});
    set_phase(install::Failed{"run " + std::to_string(runs.started + 1) + " failed"});
    runs.record(found);
  };
}

TEST(InstallerApp, TheCreatorMakesTheCellAndStartsOneDetachedWorkerWithA2MiBStack) {
  Runs runs;
  std::atomic<int> repaints = 0;
  const vanto::shell::UiContext ui([&] { ++repaints; });
  const vanto::shell::Storage storage;
  const std::shared_ptr<install::PhaseCell>* cell = nullptr;
  std::unique_ptr<InstallerApp> app;
  {
    // The worker may only look at the cell once the creator has returned it.
    std::unique_lock lock(runs.mutex);
    app = create_installer_app({ui, storage}, failing_worker(runs, cell));
    cell = &app->phase();
  }
  ASSERT_TRUE(runs.wait_for(1));
  EXPECT_EQ(runs.phase_at_start, std::vector<install::Phase>{install::FindingLatest{}});
  EXPECT_EQ(runs.stack_bytes, WORKER_STACK_BYTES);
  EXPECT_EQ(WORKER_STACK_BYTES, 2'097'152u);
  EXPECT_EQ(runs.detach_state, PTHREAD_CREATE_DETACHED);
  EXPECT_EQ(app->phase()->copy(), install::Phase(install::Failed{"run 1 failed"}));
  EXPECT_EQ(repaints, 2);  // one for each publication
}

TEST(InstallerApp, RetryResetsTheCellBeforeItsOneNewWorkerStarts) {
  Runs runs;
  std::atomic<int> repaints = 0;
  const vanto::shell::UiContext ui([&] { ++repaints; });
  auto cell = std::make_shared<install::PhaseCell>(install::Failed{"earlier"});
  const std::shared_ptr<install::PhaseCell>* cell_ref = &cell;
  InstallerApp app(cell, failing_worker(runs, cell_ref));

  app.retry(ui);
  ASSERT_TRUE(runs.wait_for(1));
  std::this_thread::sleep_for(50ms);  // a second worker would have shown by now
  const std::lock_guard lock(runs.mutex);
  EXPECT_EQ(runs.started, 1);
  EXPECT_EQ(runs.phase_at_start, std::vector<install::Phase>{install::FindingLatest{}});
  EXPECT_EQ(repaints, 2);  // the worker's two; Retry itself asks for none
}

TEST(WorkerThread, ARefusedThreadIsTheSystemsError) {
  // No address space holds this stack.
  auto started = spawn_detached(std::numeric_limits<std::size_t>::max() / 4, [] {});
  ASSERT_FALSE(started);
  EXPECT_NE(started.error().raw_os_error(), std::nullopt);
}

TEST(WorkerThreadDeathTest, ARefusedWorkerIsFatalWith101) {
  EXPECT_EXIT(spawn_worker(std::numeric_limits<std::size_t>::max() / 4, [] {}),
              testing::ExitedWithCode(101),
              "^fatal error: failed to spawn thread: .+ \\(os error [0-9]+\\)\n$");
}

}  // namespace
}  // namespace installer
