/*
 * Runs both location checks over tables that pair a path with its expected outcome. The paths are
 * handed over as plain text. For a refusal the message and the absence of a cause are tested too,
 * since a run's failure text is made of both.
 */
#include "install/location_checks.hpp"

#include <gtest/gtest.h>

#include <string>

namespace install {
namespace {

const std::string ONLY_BUNDLED = "Only works from the bundled quillo.app.";

// Trailing separators are dropped before the name is read, so "quillo.app/" passes. "quillo.app/."
// and "quillo.app/.." end in components of their own: "." has its full stop first, ".." has
// nothing after its last.
TEST(CheckBundleName, WantsTheExtensionAppExactly) {
  struct Case {
    const char* bundle;
    bool passes;
  } cases[] = {
      {"/Applications/quillo.app", true},
      {"/Applications/Other Name.app", true},
      {"/Applications/quillo.app/", true},
      {"/quillo.app", true},
      {"quillo.app", true},
      {"/Applications/..app", true},
      {"/Applications/quillo.APP", false},
      {"/Applications/quillo.App", false},
      {"/Applications/quillo", false},
      {"/Applications/.app", false},
      {"/Applications/quillo.app.zip", false},
      {"/Applications/quillo.", false},
      {"/Applications/quillo.app/.", false},
      {"/Applications/quillo.app/..", false},
      {"/", false},
      {"", false},
  };
  for (const Case& c : cases) {
    auto checked = check_bundle_name(c.bundle);
    EXPECT_EQ(checked.has_value(), c.passes) << c.bundle;
    if (!checked) {
      EXPECT_EQ(checked.error().message(), ONLY_BUNDLED);
      EXPECT_EQ(checked.error().cause(), nullptr);
    }
  }
}

// A canonical install location always has a folder above it; only the root and the empty path
// have none.
TEST(BundleFolder, IsThePathWithoutItsLastComponent) {
  struct Case {
    const char* bundle;
    const char* folder;  // null: "Can't find quillo."
  } cases[] = {
      {"/Applications/quillo.app", "/Applications"},
      {"/Users/a b/Applications/quillo.app/", "/Users/a b/Applications"},
      {"/quillo.app", "/"},
      {"quillo.app", ""},
      {"/", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    auto folder = bundle_folder(c.bundle);
    // An empty string is a real expected folder, so only a null pointer marks a row that must
    // fail.
    if (c.folder != nullptr) {
      // Ends the test on failure, because the next line reads a folder that a failed result does
      // not hold.
      ASSERT_TRUE(folder) << c.bundle;
      EXPECT_EQ(folder->native(), c.folder);
    } else {
      ASSERT_FALSE(folder) << c.bundle;
      EXPECT_EQ(folder.error().message(), "Can't find quillo.");
      EXPECT_EQ(folder.error().cause(), nullptr);
    }
  }
}

}  // namespace
}  // namespace install
