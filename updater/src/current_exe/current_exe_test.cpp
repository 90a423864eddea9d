#include "current_exe/current_exe.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/process.hpp"
#include "testing/scratch_dir.hpp"

namespace vanto_utils::current_exe {
namespace {

namespace fs = std::filesystem;

// Starts `program` in `cwd` and returns what it wrote to its standard output.
std::string run(const fs::path& cwd, const std::string& program, const std::string& reads = "1",
                int program_fd = -1) {
  vanto::testing::ProgramOutput output =
      vanto::testing::run_program(cwd, program, {reads}, program_fd);
  EXPECT_EQ(output.status, 0) << program;
  return output.out;
}

std::string path_line(const fs::path& path) { return "path\t" + path.string() + "\n"; }

std::string link_failure_line(const std::string& link) {
  return "failure\tInvalidData\tStartingBinary found current_exe() that contains a symlink on a "
         "non-allowed platform: " +
         link + "\n";
}

// base/real/bin/probe (the probe's copy), with the links
//   base/linked -> real, base/caf\xff -> real, base/real/inner -> bin,
//   base/real/bin/probe-link -> probe.
class StartingBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::canonical(scratch_.path());
    probe_ = base_ / "real/bin/probe";
    fs::create_directories(base_ / "real/bin");
    fs::copy_file(CURRENT_EXE_PROBE, probe_);
    fs::create_symlink("probe", base_ / "real/bin/probe-link");
    fs::create_directory_symlink("bin", base_ / "real/inner");
    fs::create_directory_symlink("real", base_ / "linked");
    fs::create_directory_symlink("real", base_ / "caf\xff");
  }

  vanto::testing::ScratchDir scratch_;
  fs::path base_;
  fs::path probe_;
};

TEST_F(StartingBinaryTest, NamesTheLinkNearestToTheExecutable) {
  struct Case {
    fs::path cwd;
    std::string program;
    std::string named;
  };
  const std::string base = base_.string();
  const Case cases[] = {
      {"/", base + "/linked/bin/probe", base + "/linked"},
      {base, "linked/bin/probe", "linked"},
      {base, "./linked/./bin//probe", "./linked"},
      {base, "caf\xff/bin/probe", "caf\xef\xbf\xbd"},
      {"/", base + "/real/bin/probe-link", base + "/real/bin/probe-link"},
      {"/", base + "/linked/inner/probe", base + "/linked/inner"},
      {"/", base + "/linked/bin/probe-link", base + "/linked/bin/probe-link"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run(c.cwd, c.program), link_failure_line(c.named)) << c.program;
}

TEST_F(StartingBinaryTest, RecordsTheCanonicalPathWhenNoLinkIsMet) {
  struct Case {
    fs::path cwd;
    std::string program;
  };
  const Case cases[] = {
      {"/", base_.string() + "/real/./bin/../bin/probe"},
      {base_ / "real/bin", "probe"},
      {base_ / "real/bin", "./probe"},
      {base_ / "real", "../real/bin/./probe"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.cwd, c.program), path_line(probe_)) << c.program;
}

// Started from a close-on-exec descriptor, the child's record is /dev/fd/N, which no longer
// exists once it runs; the walk passes over it and finds /dev/fd, itself a link.
TEST_F(StartingBinaryTest, PassesOverAnUnreadableEntryAndFindsALinkFurtherUp) {
  ASSERT_TRUE(fs::is_symlink("/dev/fd")) << "this test needs /dev/fd to be a symbolic link";
  const int opened = open(probe_.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(opened, 0) << std::strerror(errno);
  const int fd = fcntl(opened, F_DUPFD_CLOEXEC, 200);  // far from what the child opens itself
  close(opened);
  ASSERT_GE(fd, 0) << std::strerror(errno);

  EXPECT_EQ(run("/", "probe", "1", fd), link_failure_line("/dev/fd"));
  close(fd);
}

TEST_F(StartingBinaryTest, EveryReadGivesTheSameRecordAgain) {
  // The probe changes each copy it gets before reading again.
  EXPECT_EQ(run("/", probe_.string(), "2"), path_line(probe_) + path_line(probe_));

  const std::string failure = link_failure_line(base_.string() + "/linked");
  EXPECT_EQ(run("/", base_.string() + "/linked/bin/probe", "2"), failure + failure);
}

TEST(CurrentExe, ReturnsCopiesOfTheRecordMadeBeforeMain) {
  ASSERT_FALSE(STARTING_BINARY.is_unset());
  auto exe = current_exe();
  if (const std::string* path = STARTING_BINARY.path()) {
    ASSERT_TRUE(exe);
    EXPECT_EQ(exe->string(), *path);
  } else {
    ASSERT_FALSE(exe);
    EXPECT_EQ(exe.error().kind(), STARTING_BINARY.failure()->kind());
    EXPECT_EQ(exe.error().message(), STARTING_BINARY.failure()->message());
    EXPECT_EQ(exe.error().raw_os_error(), std::nullopt);  // a text of its own
  }
}

}  // namespace
}  // namespace vanto_utils::current_exe
