/*
 * Checks how temporary folders are named, given their mode, placed, removed and kept, and how a
 * failed creation reads. Most tests work inside a ScratchDir, so that whatever is made or left
 * behind stays under one folder. The cases for TMPDIR change the environment through ScopedEnv,
 * and two tests also change state of the whole process, the creation mask and the current folder.
 */
#include "tempfile/temp_dir.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>

#include "tempfile/system_temp_folder.hpp"
#include "testing/scoped_env.hpp"
#include "testing/scratch_dir.hpp"

namespace vanto {
namespace {

namespace fs = std::filesystem;

TEST(TempDir, IsNamedByItsPrefixInTheFolderGiven) {
  testing::ScratchDir scratch;
  for (std::string_view prefix : {"vanto_current_app", "vanto_updated_app"}) {
    auto dir = TempDir::create_in(scratch.path(), prefix);
    ASSERT_TRUE(dir) << dir.error().message();
    EXPECT_EQ(dir->path().parent_path(), scratch.path());
    const std::string name = dir->path().filename().string();
    EXPECT_EQ(name.size(), prefix.size() + 6);
    EXPECT_EQ(name.substr(0, prefix.size()), prefix);
    EXPECT_TRUE(fs::is_directory(dir->path()));
  }
}

TEST(TempDir, HasMode0777LessTheCreationMask) {
  testing::ScratchDir scratch;
  // Each mode is 0777 with the bits of the mask cleared: 0227 takes write from the owner and the
  // group and everything from the others, which leaves 0550.
  struct Case {
    mode_t mask;
    mode_t mode;
  } cases[] = {{0, 0777}, {022, 0755}, {077, 0700}, {0227, 0550}};
  for (const Case& c : cases) {
    const mode_t before = umask(c.mask);
    auto dir = TempDir::create_in(scratch.path(), "m");
    // The mask belongs to the whole process, so it is put back before an assertion can leave the
    // test.
    umask(before);
    ASSERT_TRUE(dir) << dir.error().message();
    struct stat status {};
    ASSERT_EQ(stat(dir->path().c_str(), &status), 0);
    // 07777 drops the file type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, c.mode) << std::oct << c.mask;
    // Gives the owner back the write bit that the mask 0227 took, before `dir` ends and its folder
    // is removed.
    fs::permissions(dir->path(), fs::perms::owner_all, fs::perm_options::add);
  }
}

TEST(TempDir, IsRemovedWithItsContentsUnlessKept) {
  testing::ScratchDir scratch;
  fs::path removed;
  fs::path kept;
  {
    auto dir = TempDir::create_in(scratch.path(), "vanto_updated_app");
    ASSERT_TRUE(dir);
    removed = dir->path();
    fs::create_directories(removed / "a" / "b");
    std::ofstream(removed / "a" / "b" / "f") << "x";
    // Links to the scratch folder itself: a removal that followed the link would take away the
    // parent and the kept folder too.
    fs::create_directory_symlink(scratch.path(), removed / "link");
    // Ownership goes to `moved`, which ends with this block. The check below shows that the move
    // itself removes nothing.
    TempDir moved = std::move(*dir);
    EXPECT_TRUE(fs::exists(removed));

    auto backup = TempDir::create_in(scratch.path(), "vanto_current_app");
    ASSERT_TRUE(backup);
    std::ofstream(backup->path() / "current_app") << "old";
    // Copied rather than referenced, because keep() leaves the TempDir's own path empty.
    const fs::path path = backup->path();
    kept = std::move(*backup).keep();
    EXPECT_EQ(kept, path);
  }
  EXPECT_FALSE(fs::exists(removed));
  EXPECT_TRUE(fs::is_directory(scratch.path()));  // the link inside was not followed
  EXPECT_TRUE(fs::is_regular_file(kept / "current_app"));
}

TEST(TempDir, FailsNamingThePathTried) {
  testing::ScratchDir scratch;
  auto dir = TempDir::create_in(scratch / "missing", "vanto_updated_app");
  ASSERT_FALSE(dir);
  EXPECT_EQ(dir.error().kind(), IoErrorKind::NotFound);
  const std::string message = dir.error().message();
  const std::string start = "No such file or directory (os error 2) at path \"" +
                            (scratch / "missing").string() + "/vanto_updated_app";
  EXPECT_EQ(message.substr(0, start.size()), start);
  EXPECT_EQ(message.size(), start.size() + 6 + 1);  // six random characters and the quote
}

// The per-user temporary folder is macOS's; on this platform the fallback is /tmp.
TEST(SystemTempFolder, IsANonEmptyTmpdirElseTmp) {
  // An absent value stands for an unset TMPDIR and "" for one set to nothing; both must lead to
  // /tmp. A relative value comes back unchanged.
  struct Case {
    std::optional<std::string> tmpdir;
    fs::path folder;
  } cases[] = {
      {"/var/tmp/x", "/var/tmp/x"},
      {"relative/tmp", "relative/tmp"},
      {"", "/tmp"},
      {std::nullopt, "/tmp"},
  };
  for (const Case& c : cases) {
    testing::ScopedEnv env({{"TMPDIR", c.tmpdir}});
    EXPECT_EQ(system_temp_folder(), c.folder) << c.tmpdir.value_or("(unset)");
  }
}

TEST(TempDir, IsMadeInTmpdirARelativeOneFromTheCurrentFolder) {
  testing::ScratchDir scratch;
  fs::create_directory(scratch / "rel");
  // The system reports the current folder with links resolved, so the expected parent must be
  // canonical too for the relative case to match.
  const fs::path base = fs::canonical(scratch.path());
  const fs::path before = fs::current_path();
  fs::current_path(base);
  for (const auto& [tmpdir, folder] :
       {std::pair<std::string, fs::path>{base.string(), base}, {"rel", base / "rel"}}) {
    testing::ScopedEnv env({{"TMPDIR", tmpdir}});
    auto dir = TempDir::create("vanto_current_app");
    ASSERT_TRUE(dir) << dir.error().message();
    EXPECT_EQ(dir->path().parent_path(), folder);
  }
  fs::current_path(before);
}

}  // namespace
}  // namespace vanto
