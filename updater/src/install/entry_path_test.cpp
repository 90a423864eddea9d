#include "install/entry_path.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vanto_updater {
namespace {

TEST(EntryPath, DropsTheFirstComponentWhateverItIs) {
  struct Case {
    std::string path;
    std::optional<std::string> relative;
  };
  const Case cases[] = {
      {"app/Contents/MacOS/quillo", "Contents/MacOS/quillo"},
      {"app", ""},
      {"app/", ""},
      {"", ""},
      // The root and a leading "." are components of their own.
      {"/app/Contents", "app/Contents"},
      {"//app/Contents", "app/Contents"},
      {"./app/Contents", "app/Contents"},
      {".", ""},
      {"./", ""},
      {"/", ""},
      {"/./app", "app"},
      // Repeated and trailing "/" and inner "." count for nothing.
      {"app//Contents///Info.plist/", "Contents/Info.plist"},
      {"app/./Contents/./x", "Contents/x"},
      {".app/x", "x"},
      {"../x", "x"},
      // Names that merely look like "..".
      {"app/.../x", ".../x"},
      {"app/..x/y..", "..x/y.."},
      // ".." after the first component would leave the folder.
      {"app/../x", std::nullopt},
      {"app/Contents/../../x", std::nullopt},
      {"app/..", std::nullopt},
      {"/../x", std::nullopt},
      {"./../x", std::nullopt},
      {std::string("app/..\0x/y", 10), std::nullopt},
  };
  for (const Case& c : cases) {
    auto place = map_entry_path(c.path);
    EXPECT_EQ(place ? std::optional(place->relative) : std::nullopt, c.relative) << c.path;
  }
}

TEST(EntryPath, SplitsAPlaceIntoItsFolderAndName) {
  EntryPlace deep{"Contents/MacOS/quillo"};
  EXPECT_EQ(deep.parent(), "Contents/MacOS");
  EXPECT_EQ(deep.name(), "quillo");
  EntryPlace top{"Contents"};
  EXPECT_EQ(top.parent(), "");
  EXPECT_EQ(top.name(), "Contents");
  EXPECT_TRUE(EntryPlace{}.is_folder_itself());
}

}  // namespace
}  // namespace vanto_updater
