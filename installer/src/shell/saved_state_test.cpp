/*
 * Checks which folder the state goes to under different environments, and what a Storage gives
 * back after its file is saved, emptied or damaged. The Storage tests work in a scratch folder.
 */
#include "shell/saved_state.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/state_folder.hpp"
#include "testing/scoped_env.hpp"
#include "testing/scratch_dir.hpp"

namespace vanto::shell {
namespace {

using vanto::testing::ScopedEnv;

TEST(StateFolder, FollowsTheXdgDataHomeOrTheHomeFolder) {
  struct Case {
    std::optional<std::string> xdg_data_home, home;
    std::optional<std::filesystem::path> folder;
  };
  // A relative or empty XDG_DATA_HOME counts as unset and falls back to HOME; with HOME missing or
  // empty too, there is no folder at all.
  const Case cases[] = {
      {"/data", "/home/ann", "/data/quillo-installer"},
      {std::nullopt, "/home/ann", "/home/ann/.local/share/quillo-installer"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/quillo-installer"},
      {"", "/home/ann", "/home/ann/.local/share/quillo-installer"},
      {std::nullopt, std::nullopt, std::nullopt},
      {std::nullopt, "", std::nullopt},
  };
  for (const Case& c : cases) {
    ScopedEnv env{{"XDG_DATA_HOME", c.xdg_data_home}, {"HOME", c.home}};
    EXPECT_EQ(platform::state_folder("quillo-installer"), c.folder)
        << c.xdg_data_home.value_or("(unset)") << " " << c.home.value_or("(unset)");
  }
}

TEST(Storage, KeepsTextsBetweenRunsAndWritesNothingWhenEmpty) {
  const vanto::testing::ScratchDir scratch;
  const std::filesystem::path file = scratch / "app.json";
  EXPECT_TRUE(Storage().save(file));
  EXPECT_FALSE(std::filesystem::exists(file));

  Storage storage;
  // Letters outside ASCII and quotes show that escaping on save and parsing on load undo each
  // other.
  storage.set("window", "äöü \"quoted\"");
  ASSERT_TRUE(storage.save(file));
  EXPECT_EQ(Storage::load(file), storage);
  // Emptied, the file is rewritten so the old values do not come back.
  storage.remove("window");
  ASSERT_TRUE(storage.save(file));
  EXPECT_EQ(Storage::load(file), Storage());
}

TEST(Storage, ReadsADamagedFileAsEmpty) {
  const vanto::testing::ScratchDir scratch;
  // In order: a truncated object, an array, an object whose value is not a text, and an empty
  // file. The first and last fail to parse, while the other two are valid JSON of the wrong shape.
  for (const char* text : {"{\"a\": ", "[\"a\"]", "{\"a\": 1}", ""}) {
    std::ofstream(scratch / "app.json") << text;
    EXPECT_EQ(Storage::load(scratch / "app.json"), Storage()) << text;
  }
}

}  // namespace
}  // namespace vanto::shell
