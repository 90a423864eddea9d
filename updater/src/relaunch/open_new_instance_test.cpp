#include "relaunch/open_new_instance.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/argument_log.hpp"
#include "testing/files.hpp"
#include "testing/scoped_env.hpp"
#include "testing/scratch_dir.hpp"

namespace vanto_updater {
namespace {

namespace fs = std::filesystem;
using vanto::testing::ScopedEnv;
using vanto::testing::ScratchDir;

// The `open` stand-in first on PATH, the system's tools after it; every control unset.
class OpenNewInstance : public ::testing::Test {
 protected:
  ScratchDir scratch_;
  fs::path log_ = scratch_ / "open.log";
  // Members are initialised in the order of their declaration: log_ needs scratch_, and this one
  // needs log_, so the three must stay in this order.
  ScopedEnv env_{{"PATH", std::string(OPEN_STAND_IN_DIR) + ":" + std::getenv("PATH")},
                 {"VANTO_OPEN_LOG", log_.string()},
                 {"VANTO_OPEN_PARENT_PEAK", std::nullopt},
                 {"VANTO_OPEN_WAIT_FOR", std::nullopt},
                 {"VANTO_OPEN_START", std::nullopt},
                 {"VANTO_OPEN_SIGNAL", std::nullopt},
                 {"VANTO_OPEN_EXIT", std::nullopt}};
};

TEST_F(OpenNewInstance, PassesThePathAsOneArgumentUnchanged) {
  const std::string paths[] = {
      "/Applications/quillo.app",
      "/Users/a b/Applications/quillo copy.app",
      "/tmp/it's \"quoted\" $HOME `x`\\.app",
      "/tmp/line\nbreak.app",
      "/Applications/Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac.app",
      "/tmp/not-utf8-\xff.app",
  };
  std::vector<vanto::testing::ArgumentRecord> expected;
  for (const std::string& path : paths) {
    auto opened = open_new_instance(path);
    EXPECT_TRUE(opened) << opened.error().message();
    expected.push_back({"-n", path, "--args"});
  }
  // The log gathers one record per call, so this single comparison checks the arguments, their
  // number and the order of all the calls.
  EXPECT_EQ(vanto::testing::read_argument_records(log_), expected);
}

TEST_F(OpenNewInstance, AnEndOtherThanExitCodeZeroFailsWithTheStatus) {
  struct Case {
    const char* variable;
    const char* value;
    std::string message;
  } cases[] = {
      {"VANTO_OPEN_EXIT", "1", "`open` failed: exit status: 1"},
      {"VANTO_OPEN_EXIT", "255", "`open` failed: exit status: 255"},
      {"VANTO_OPEN_SIGNAL", "9", "`open` failed: signal: 9 (SIGKILL)"},
      {"VANTO_OPEN_SIGNAL", "15", "`open` failed: signal: 15 (SIGTERM)"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that the control lasts for one case: an exit code set for an
    // earlier case should not still be in force when a later one asks for a signal.
    ScopedEnv control({{c.variable, c.value}});
    auto opened = open_new_instance("/Applications/quillo.app");
    ASSERT_FALSE(opened) << c.message;
    EXPECT_EQ(opened.error().kind(), vanto::IoErrorKind::Other);
    EXPECT_EQ(opened.error().message(), c.message);
    EXPECT_EQ(opened.error().cause(), nullptr);
  }
  EXPECT_EQ(vanto::testing::read_argument_records(log_).size(), std::size(cases));
}

TEST_F(OpenNewInstance, NoOpenOnThePathFailsWithTheSystemsError) {
  ScratchDir empty;
  ScopedEnv path({{"PATH", empty.path().string()}});
  auto opened = open_new_instance("/Applications/quillo.app");
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().kind(), vanto::IoErrorKind::NotFound);
  EXPECT_EQ(opened.error().raw_os_error(), ENOENT);
  EXPECT_EQ(opened.error().message(), "No such file or directory (os error 2)");
}

TEST_F(OpenNewInstance, WaitsForTheToolToEnd) {
  const fs::path release = scratch_ / "release";
  ScopedEnv control({{"VANTO_OPEN_WAIT_FOR", release.string()}});
  std::thread releaser([&] {
    // The delay gives an open_new_instance that did not wait time to return before the file
    // exists, which the check below would then notice.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::ofstream(release) << "go";
  });
  auto opened = open_new_instance("/Applications/quillo.app");
  // Taken before the join: once the thread has ended the file is there in any case, and the check
  // would prove nothing.
  const bool released = fs::exists(release);
  releaser.join();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(released);
}

TEST_F(OpenNewInstance, TheStandInCanTellItsCallersPeakMemory) {
  const fs::path peak_file = scratch_ / "peak";
  ScopedEnv control({{"VANTO_OPEN_PARENT_PEAK", peak_file.string()}});
  {
    // This process's own peak, at least as high as a block it has just touched whole.
    std::vector<char> block(64 << 20, 1);
    ASSERT_TRUE(open_new_instance("/Applications/quillo.app"));
  }
  // Stays 0 when the file is missing, which the lower bound then rejects.
  unsigned long long peak = 0;
  std::ifstream(peak_file) >> peak;
  // The bounds also catch a wrong unit. A peak of 64 MiB given in KiB would read 65536, far below
  // 67108864; one multiplied by 1024 too often would read 64 GiB, above the limit of 4 GiB.
  EXPECT_GE(peak, 64ull << 20);
  EXPECT_LT(peak, 4ull << 30);
}

// Waits up to ten seconds for `file`, which the started application writes in one rename.
std::string await(const fs::path& file) {
  // The rename makes the file appear with its whole content, so its existence is enough to start
  // reading.
  for (int i = 0; i < 1000 && !fs::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return vanto::testing::read_file(file);
}

// A bundle whose executable writes its arguments' count and its session to `marker`.
void make_bundle(const fs::path& bundle, const std::string& executable, const fs::path& marker) {
  fs::create_directories(bundle / "Contents" / "MacOS");
  const fs::path program = bundle / "Contents" / "MacOS" / executable;
  // The script writes to a ".part" file and moves it into place only after the write succeeds,
  // which is what await relies on. The marker's path stands between single quotes in the script,
  // so it must not contain one.
  std::ofstream(program) << "#!/bin/sh\n"
                            "printf 'started with %s arguments\\n' \"$#\" > '"
                         << marker.string() << ".part' && mv '" << marker.string() << ".part' '"
                         << marker.string() << "'\n";
  fs::permissions(program, fs::perms::owner_all);
}

TEST_F(OpenNewInstance, TheStandInStartsTheBundlesExecutable) {
  ScopedEnv control({{"VANTO_OPEN_START", "1"}});
  struct Case {
    fs::path bundle;
    std::string executable;
    // When empty, no Info.plist is written and the executable bears the bundle's name without
    // ".app"; otherwise the name must come from CFBundleExecutable.
    std::string plist;
  } cases[] = {
      {scratch_ / "quillo.app", "quillo", ""},
      {scratch_ / "a b" / "It's Caf\xc3\xa9.app", "It's Caf\xc3\xa9", ""},
      {scratch_ / "Other.app", "real-name",
       "<plist><dict><key>CFBundleName</key><string>x</string>"
       "<key>CFBundleExecutable</key><string>real-name</string></dict></plist>"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A fresh marker for each case, so that a file left by an earlier start cannot satisfy the
    // wait.
    const fs::path marker = scratch_ / ("started" + std::to_string(n++));
    make_bundle(c.bundle, c.executable, marker);
    if (!c.plist.empty()) std::ofstream(c.bundle / "Contents" / "Info.plist") << c.plist;
    auto opened = open_new_instance(c.bundle);
    ASSERT_TRUE(opened) << opened.error().message();
    EXPECT_EQ(await(marker), "started with 0 arguments\n") << c.bundle;
  }
}

}  // namespace
}  // namespace vanto_updater
