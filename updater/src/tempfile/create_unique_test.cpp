/*
 * Checks the drawn names themselves, then the retry loop around them. The loop is given scripted
 * names and creation functions that make real folders or return a fixed error, so collisions
 * happen on demand. Each test that touches the disk works in a scratch folder of its own.
 */
#include "tempfile/create_unique.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <deque>
#include <fstream>
#include <map>

#include "testing/scratch_dir.hpp"

namespace vanto {
namespace {

namespace fs = std::filesystem;

int make_folder(const fs::path& path) { return mkdir(path.c_str(), 0777) == 0 ? 0 : errno; }

// Hands out the given names in order, the last one again once they run out.
NameDrawer scripted(std::deque<std::string> names) {
  // The lambda is mutable because each draw uses up a name from its own copy of the list.
  return [names = std::move(names)](std::string_view prefix) mutable {
    std::string name = std::string(prefix) + names.front();
    // The last name stays in the list, so front() remains valid however often the loop draws.
    if (names.size() > 1) names.pop_front();
    return name;
  };
}

TEST(DrawTempName, IsThePrefixAndSixLettersOrDigits) {
  for (std::string_view prefix : {"vanto_current_app", "vanto_updated_app", ".tmp", ""}) {
    const std::string name = draw_temp_name(prefix);
    ASSERT_EQ(name.size(), prefix.size() + TEMP_NAME_RANDOM_CHARS) << name;
    EXPECT_EQ(name.substr(0, prefix.size()), prefix);
    for (char c : name.substr(prefix.size()))
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << name;
  }
}

// 60,000 characters: each of the 62 is expected about 968 times (standard deviation 31), so
// the bounds lie more than five deviations out; a modulo bias of a byte (8 characters 1.25
// times as likely) or a missing character falls outside them.
TEST(DrawTempName, DrawsEveryLetterAndDigitAlike) {
  std::map<char, int> counts;
  for (int i = 0; i < 10000; ++i)
    for (char c : draw_temp_name("")) ++counts[c];
  // 26 capital letters, 26 small ones and 10 digits.
  EXPECT_EQ(counts.size(), 62u);
  for (auto [c, count] : counts) {
    EXPECT_GT(count, 800) << c;
    EXPECT_LT(count, 1150) << c;
  }
}

TEST(CreateUnique, DrawsAgainWhileTheNameIsTaken) {
  testing::ScratchDir scratch;
  fs::create_directory(scratch / "pAAAAAA");
  fs::create_directory(scratch / "pBBBBBB");
  // The first two names meet existing folders and fail with EEXIST; the third is free.
  auto path =
      create_unique(scratch.path(), "p", make_folder, scripted({"AAAAAA", "BBBBBB", "CCCCCC"}));
  ASSERT_TRUE(path) << path.error().message();
  EXPECT_EQ(*path, scratch / "pCCCCCC");
  EXPECT_TRUE(fs::is_directory(*path));
}

TEST(CreateUnique, GivesUpAfterEveryAttemptMetATakenName) {
  for (int taken : {EEXIST, EADDRINUSE}) {
    testing::ScratchDir scratch;
    std::uint32_t attempts = 0;
    // The comma expression counts the call and then reports the name as taken, without touching
    // the disk.
    auto path = create_unique(
        scratch.path(), "p", [&](const fs::path&) { return ++attempts, taken; }, scripted({"x"}));
    ASSERT_FALSE(path);
    EXPECT_EQ(attempts, 65536u);
    EXPECT_EQ(path.error().kind(), IoErrorKind::AlreadyExists);
    EXPECT_EQ(path.error().message(),
              "too many temporary files exist at path \"" + scratch.path().string() + "\"");
  }
}

TEST(CreateUnique, AnyOtherFailureEndsAtOnceNamingThePathTried) {
  testing::ScratchDir scratch;
  // This folder is never made, so creation fails with ENOENT. The quote and the line break in its
  // name show that the message escapes the path.
  const fs::path odd = scratch / "a\"b\nc";
  std::ofstream(scratch / "file") << "x";
  struct Case {
    fs::path folder;
    IoErrorKind kind;
    std::string message;
  } cases[] = {
      {odd, IoErrorKind::NotFound,
       "No such file or directory (os error 2) at path \"" + scratch.path().string() +
           "/a\\\"b\\nc/pXXXXXX\""},
      {scratch / "file", IoErrorKind::NotADirectory,
       "Not a directory (os error 20) at path \"" + scratch.path().string() + "/file/pXXXXXX\""},
  };
  for (const Case& c : cases) {
    int attempts = 0;
    auto path = create_unique(
        c.folder, "p", [&](const fs::path& p) { return ++attempts, make_folder(p); },
        scripted({"XXXXXX"}));
    ASSERT_FALSE(path);
    // One call proves that the failure was not taken for a used name and retried.
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(path.error().kind(), c.kind);
    EXPECT_EQ(path.error().message(), c.message);
    EXPECT_EQ(path.error().cause(), nullptr);
  }
}

TEST(CreateUnique, TakesARelativeFolderFromTheCurrentFolder) {
  testing::ScratchDir scratch;
  fs::create_directory(scratch / "sub");
  const fs::path before = fs::current_path();
  fs::current_path(scratch.path());
  auto path = create_unique("sub", "p", make_folder, scripted({"RRRRRR"}));
  // Restored before the assertions, because a failing ASSERT leaves the test at once and later
  // tests would run in the scratch folder.
  fs::current_path(before);
  ASSERT_TRUE(path) << path.error().message();
  // The system reports the current folder with symbolic links resolved, so the scratch path is
  // resolved as well before comparing.
  EXPECT_EQ(*path, fs::canonical(scratch.path()) / "sub" / "pRRRRRR");
}

}  // namespace
}  // namespace vanto
