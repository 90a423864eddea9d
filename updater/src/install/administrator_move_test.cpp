#include "install/administrator_move.hpp"

#include <gtest/gtest.h>

#include "install/applescript_quote.hpp"
#include "install/install_test_support.hpp"
#include "install/shell_quote.hpp"
#include "process/run.hpp"
#include "testing/files.hpp"
#include "testing/forked_child.hpp"
#include "testing/scoped_env.hpp"

namespace vanto_updater {
namespace {

using namespace install_testing;
using vanto::testing::run_in_child;

constexpr const char* MOVE_FAILED = "[PermissionDenied] Failed to move the new app into place";

// Texts that would change a command if a quote let them through.
const std::string AWKWARD[] = {
    "",
    "plain",
    "it's",
    "''",
    "\"q\"",
    "back\\slash",
    "$HOME ${x} $(id) `id`",
    "line\nbreak",
    "\\\"'\\'\"",
    "*?[a] ; & | < > # ~ -n",
};

TEST(ShellQuote, TheShellReadsTheWordBackExactly) {
  EXPECT_EQ(shell_quote("it's"), "'it'\\''s'");
  for (const std::string& text : AWKWARD) {
    vanto::testing::ScratchDir scratch;
    const fs::path out = scratch / "out";
    auto status = vanto::process::run(
        "sh", {"-c", "printf %s " + shell_quote(text) + " > " + shell_quote(out.native())});
    ASSERT_TRUE(status && status->success()) << text;
    EXPECT_EQ(vanto::testing::read_file(out), text);
    EXPECT_EQ(names_in(scratch.path()), std::vector<std::string>{"out"});  // nothing else made
  }
}

TEST(AppleScriptString, EscapesBackslashesAndDoubleQuotesOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "\"\""},
      {"a'b", "\"a'b\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\dir\\", "\"C:\\\\dir\\\\\""},
      {"line\nbreak $x", "\"line\nbreak $x\""},
      {"'\\''", "\"'\\\\''\""},
  };
  for (const auto& [text, literal] : cases) EXPECT_EQ(applescript_string(text), literal) << text;
}

TEST(OsascriptStandIn, RunsOnlyAnAdministratorShellScript) {
  vanto::testing::ScratchDir scratch;
  vanto::testing::ScopedEnv env{
      {"PATH", std::string(OSASCRIPT_STAND_IN_DIR) + ":" + std::getenv("PATH")},
      {"VANTO_OSASCRIPT_LOG", std::nullopt},
      {"VANTO_OSASCRIPT_CANCEL", std::nullopt}};
  const std::string ran = (scratch / "ran").string();
  const std::string touch = "touch " + ran;
  const std::pair<std::vector<std::string>, int> cases[] = {
      {{"-e", "do shell script \"" + touch + "; exit 3\" with administrator privileges"}, 3},
      {{"-e", "do shell script \"" + touch + "\""}, 2},
      {{"-e", "do shell script \"" + touch + "\" with administrator privileges", "-e", "x"}, 2},
      {{"do shell script \"" + touch + "\" with administrator privileges"}, 2},
      {{"-e", "do shell script \"" + touch + "\\q\" with administrator privileges"}, 2},
      {{"-e", "do shell script \"" + touch + " with administrator privileges"}, 2},
      {{"-e", "display dialog \"" + touch + "\" with administrator privileges"}, 2},
  };
  for (const auto& [args, code] : cases) {
    auto status = vanto::process::run("osascript", args);
    ASSERT_TRUE(status) << status.error().message();
    EXPECT_EQ(status->code(), code) << args.back();
    EXPECT_EQ(fs::exists(ran), code == 3) << args.back();
    fs::remove(ran);
  }
}

// The old bundle is root's in root's Applications folder; the child that swaps is NOBODY to
// permission bits, but the stand-in's shell runs as root: the administrator move goes through.
TEST(AdministratorMove, MovesTheNewBundleInWhenThePlainRenameIsRefused) {
  const SceneNames awkward = {
      .applications = "App's \"quoted\" \\ $HOME `id`\nfolder",
      .bundle = "quillo 'new'\n\"$USER\" \\n.app",
      .tmp = "tmp 'a' \"b\" \\c $(id) ${d}\ne",
  };
  for (const SceneNames& names : {SceneNames{}, awkward}) {
    Scene scene(names);
    EXPECT_EQ(run_in_child(ChildUser::EffectiveNobody, swap_job(scene.bundle)), "done")
        << names.bundle;
    EXPECT_EQ(bundle_version(scene.bundle), "2.0");
    EXPECT_EQ(owner_of(scene.bundle), NOBODY);  // moved as it was made, not copied by root
    EXPECT_EQ(owner_of(scene.bundle / "Contents" / "version"), NOBODY);
    EXPECT_EQ(names_in(scene.applications), std::vector<std::string>{names.bundle});
    EXPECT_TRUE(scene.tmp_is_empty());
    const auto prompts = scene.prompts();
    ASSERT_EQ(prompts.size(), 1u);
    ASSERT_EQ(prompts[0].size(), 2u);
    EXPECT_EQ(prompts[0][0], "-e");
    EXPECT_TRUE(prompts[0][1].starts_with("do shell script \"")) << prompts[0][1];
    EXPECT_TRUE(prompts[0][1].ends_with("\" with administrator privileges")) << prompts[0][1];
  }
}

TEST(AdministratorMove, AFailedPromptLeavesTheBundleUntouched) {
  struct Case {
    const char* name;
    ChildUser user;
    bool cancel;
    bool no_osascript;
    std::size_t prompts;
  } cases[] = {
      // The stand-in's shell is NOBODY too, and its command cannot move the bundle.
      {"command fails", ChildUser::Nobody, false, false, 1},
      {"prompt cancelled", ChildUser::Nobody, true, false, 1},
      {"no osascript", ChildUser::EffectiveNobody, false, true, 0},
  };
  for (const Case& c : cases) {
    Scene scene;
    if (c.cancel) scene.env.set("VANTO_OSASCRIPT_CANCEL", "1");
    if (c.no_osascript) scene.env.set("PATH", (scene.scratch / "no-tools").string());
    EXPECT_EQ(run_in_child(c.user, swap_job(scene.bundle)), MOVE_FAILED) << c.name;
    EXPECT_EQ(bundle_version(scene.bundle), "1.0") << c.name;
    EXPECT_EQ(owner_of(scene.bundle), 0u) << c.name;
    EXPECT_EQ(names_in(scene.applications), std::vector<std::string>{"quillo.app"}) << c.name;
    EXPECT_TRUE(scene.tmp_is_empty()) << c.name;
    EXPECT_EQ(scene.prompts().size(), c.prompts) << c.name;
  }
}

TEST(AdministratorMove, PutsTheOldBundleBackWhenTheNewOneCannotBeMovedIn) {
  // Linux moves a folder to another parent only with write permission on the folder itself
  // (its ".." entry changes), and renames it within its parent without. So NOBODY, in its own
  // Applications folder, cannot move root's bundle out (the plain rename is refused) but its
  // shell can move it aside; the extract folder of mode 0o555 then cannot be moved in.
  Scene scene;
  ASSERT_EQ(lchown(scene.applications.c_str(), NOBODY, NOBODY), 0);
  const std::string out =
      run_in_child(ChildUser::Nobody, swap_job(scene.bundle, [](const fs::path& extract_folder) {
                     fs::permissions(extract_folder, fs::perms(0555));
                   }));
  EXPECT_EQ(out, MOVE_FAILED);
  EXPECT_EQ(bundle_version(scene.bundle), "1.0");
  EXPECT_EQ(owner_of(scene.bundle), 0u);
  EXPECT_EQ(names_in(scene.applications), std::vector<std::string>{"quillo.app"});
  EXPECT_TRUE(scene.tmp_is_empty());
  EXPECT_EQ(scene.prompts().size(), 1u);
}

}  // namespace
}  // namespace vanto_updater
