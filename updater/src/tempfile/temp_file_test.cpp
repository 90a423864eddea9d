/*
 * Checks the life of a temporary file from its creation to its removal by the last owner, and what
 * a PersistError shows and holds. The second test builds the error by hand from an errno value, so
 * no real move across devices is needed.
 */
#include "tempfile/temp_file.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "tempfile/persist_error.hpp"
#include "testing/scratch_dir.hpp"

namespace vanto {
namespace {

namespace fs = std::filesystem;

TEST(TempFile, NamedByPrefixAndRemovedWithItsOwner) {
  testing::ScratchDir scratch;
  fs::path kept;
  {
    auto file = TempFile::create_in(scratch.path(), ".tmp");
    ASSERT_TRUE(file) << file.error().message();
    kept = file->path();
    EXPECT_EQ(kept.parent_path(), scratch.path());
    EXPECT_EQ(kept.filename().string().size(), 4u + 6u);
    EXPECT_TRUE(fs::is_regular_file(kept));
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // The file must outlive this move and go only when `moved` ends with the block.
    TempFile moved = std::move(*file);
    EXPECT_TRUE(fs::exists(kept));
  }
  EXPECT_FALSE(fs::exists(kept));

  auto missing = TempFile::create_in(scratch / "missing", "x");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind(), IoErrorKind::NotFound);
  // rfind from position 0 can match only at the start, so a result of 0 means that the message
  // begins with this text. The random characters after "x" are left unchecked.
  EXPECT_EQ(missing.error().message().rfind("No such file or directory (os error 2) at path \"" +
                                                (scratch / "missing" / "x").string(),
                                            0),
            0u);
}

TEST(PersistError, ShowsTheIoFailureAndKeepsTheFile) {
  testing::ScratchDir scratch;
  auto file = TempFile::create_in(scratch.path(), "p");
  ASSERT_TRUE(file);
  // Copied first, since the TempFile is about to be moved into the error.
  fs::path path = file->path();
  PersistError error(IoError::from_errno(EXDEV), std::move(*file));
  EXPECT_EQ(error.message(),
            "failed to persist temporary file: Invalid cross-device link (os error 18)");
  ASSERT_NE(error.cause(), nullptr);
  EXPECT_EQ(error.cause()->message(), "Invalid cross-device link (os error 18)");
  EXPECT_EQ(error.debug(),
            "PersistError(Os { code: 18, kind: CrossesDevices, message: \"Invalid cross-device "
            "link\" })");
  // The error now owns the file, so it must still exist while `error` lives.
  EXPECT_TRUE(fs::exists(path));
}

}  // namespace
}  // namespace vanto
