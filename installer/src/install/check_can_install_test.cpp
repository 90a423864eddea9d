/*
 * Tests the folder probe against real scratch folders, using inode flags to make a folder refuse
 * new files or removals. Two tests pass their own name drawer to force collisions, and the last
 * runs the probe in a child process under a changed root. Flags are declared after the scratch
 * folder they act on, so they are lifted before that folder is deleted.
 */
#include "install/check_can_install.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "install/location_checks.hpp"
#include "testing/files.hpp"
#include "testing/forked_child.hpp"
#include "testing/inode_flag.hpp"
#include "testing/scratch_dir.hpp"

namespace install {
namespace {

namespace fs = std::filesystem;
using vanto::testing::InodeFlag;
using vanto::testing::names_in;
using vanto::testing::read_file;
using vanto::testing::ScopedInodeFlag;
using vanto::testing::ScratchDir;

const std::string CANNOT_INSTALL =
    "Can't install from here. Move quillo to Applications, then open it again.";

TEST(CheckCanInstall, ProbesWithAFileThatItRemoves) {
  ScratchDir scratch;
  EXPECT_TRUE(check_can_install(scratch.path()));
  EXPECT_TRUE(fs::is_empty(scratch.path()));
}

// A folder that takes new files but lets none go: the probe file stays and the probe passes.
// What stays shows what was made: its name and its mode.
TEST(CheckCanInstall, AProbeFileThatCannotBeRemovedStaysBehind) {
  ScratchDir scratch;
  {
    // The inner block lifts the flag before the scratch folder goes, since an append-only folder
    // refuses to let its files be removed.
    const ScopedInodeFlag append_only(scratch.path(), InodeFlag::AppendOnly);
    ASSERT_TRUE(check_can_install(scratch.path()));
  }
  const std::vector<std::string> names = names_in(scratch.path());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(\.tmp[A-Za-z0-9]{6})"))) << names[0];
  // The mask can be read only by setting it, so the old one is put back at once. open takes its
  // bits out of 0600: a mask of 022 leaves 0600, one of 0277 leaves 0400.
  const mode_t mask = umask(0);
  umask(mask);
  struct stat status {};
  ASSERT_EQ(stat((scratch / names[0]).c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600 & ~mask);
}

TEST(CheckCanInstall, EveryFailureBecomesOneMessage) {
  ScratchDir scratch;
  fs::create_directory(scratch / "refusing");
  vanto::testing::write_file(scratch / "a file", "x");
  // The immutable flag stops root too, which permission bits would not.
  const ScopedInodeFlag immutable(scratch / "refusing", InodeFlag::Immutable);
  // open fails differently in each, with EPERM, ENOENT and ENOTDIR, yet the caller must see the
  // same message and no cause.
  for (const fs::path& folder : {scratch / "refusing", scratch / "missing", scratch / "a file"}) {
    auto probed = check_can_install(folder);
    ASSERT_FALSE(probed) << folder;
    EXPECT_EQ(probed.error().message(), CANNOT_INSTALL);
    EXPECT_EQ(probed.error().cause(), nullptr);
  }
  EXPECT_TRUE(fs::is_empty(scratch / "refusing"));
}

TEST(CheckCanInstall, ATakenNameIsLeftAloneAndAnotherDrawn) {
  ScratchDir scratch;
  vanto::testing::write_file(scratch / ".tmpTAKEN1", "someone else's");
  std::vector<std::string> drawn;
  const auto draw = [&](std::string_view prefix) {
    // `drawn` is still empty while the first name is built, so the first call gives .tmpTAKEN1 and
    // the second .tmpFRESH1.
    drawn.push_back(std::string(prefix) + (drawn.empty() ? "TAKEN1" : "FRESH1"));
    return drawn.back();
  };
  ASSERT_TRUE(check_can_install(scratch.path(), draw));
  EXPECT_EQ(drawn, (std::vector<std::string>{".tmpTAKEN1", ".tmpFRESH1"}));
  EXPECT_EQ(names_in(scratch.path()), std::vector<std::string>{".tmpTAKEN1"});
  EXPECT_EQ(read_file(scratch / ".tmpTAKEN1"), "someone else's");
}

TEST(CheckCanInstall, GivesUpAfter65536TakenNames) {
  ScratchDir scratch;
  vanto::testing::write_file(scratch / ".tmpTAKEN1", "someone else's");
  std::uint32_t draws = 0;
  const auto draw = [&](std::string_view prefix) {
    ++draws;
    return std::string(prefix) + "TAKEN1";
  };
  auto probed = check_can_install(scratch.path(), draw);
  ASSERT_FALSE(probed);
  EXPECT_EQ(probed.error().message(), CANNOT_INSTALL);
  // The first draw counts towards the limit: 65536 names in all, not one and then 65536 more.
  EXPECT_EQ(draws, 65536u);
}

// The folder of a bundle directly in the root folder is the root, and the probe runs there: in
// a child that has entered a scratch root, so that the real root folder is never written.
TEST(CheckCanInstall, ABundleInTheRootFolderIsProbedThere) {
  ScratchDir root;
  const auto probe_in_root = [&] {
    return vanto::testing::run_in_child(vanto::testing::ChildUser::Root, [&] {
      // chroot leaves the working directory where it was, outside the new root, so chdir has to
      // follow.
      if (chroot(root.path().c_str()) != 0 || chdir("/") != 0)
        return std::string("chroot: ") + std::strerror(errno);
      auto folder = bundle_folder("/quillo.app");
      if (!folder) return folder.error().message();
      auto probed = check_can_install(*folder);
      return folder->native() + " " + (probed ? "passes" : probed.error().message());
    });
  };
  EXPECT_EQ(probe_in_root(), "/ passes");
  EXPECT_TRUE(fs::is_empty(root.path()));
  // The same probe now has to fail, which shows that "/" in the child really was the scratch
  // folder.
  const ScopedInodeFlag immutable(root.path(), InodeFlag::Immutable);
  EXPECT_EQ(probe_in_root(), "/ " + CANNOT_INSTALL);
}

}  // namespace
}  // namespace install
