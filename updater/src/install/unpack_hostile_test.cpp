/*
 * Feeds archives with planted links and climbing paths to the unpack and checks what is left on
 * disk. The first test is a table of archives that must fail, each compared by its whole rendered
 * message and by the state of the folder beside the extract folder. The second covers the case
 * that must succeed, an entry at the very path of a link. Each archive gets a Sandbox of its own,
 * so nothing planted by one is met by another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "install/unpack_test_support.hpp"
#include "testing/tar_writer.hpp"

namespace vanto_updater {
namespace {

using testing::Sandbox;
using vanto::testing::TarWriter;

// Archives that try to write outside the extract folder: each fails with its message, and the
// sentinel folder beside the extract folder stays empty.
TEST(UnpackHostile, EveryEscapeFailsAndNothingLandsOutside) {
  // Archive and message are functions of the Sandbox, because link targets and messages contain
  // its paths, which exist only once the loop has made it.
  struct Case {
    std::string name;
    std::function<std::string(const Sandbox&)> archive;
    std::function<std::string(const Sandbox&)> message;
  };
  const Case cases[] = {
      {"dot-dot after the first component",
       [](const Sandbox&) {
         // The plain entry comes first, so the message has to name the second one.
         return TarWriter().file("app/ok", "x").file("app/../../outside/evil", "x").finish();
       },
       [](const Sandbox&) {
         return "archive entry `app/../../outside/evil` points outside the extract folder";
       }},
      {"dot-dot in a GNU long name",
       [](const Sandbox&) {
         // The header's own name, `app/x`, is harmless. The long name before it takes its place,
         // and that is the path the message quotes.
         return TarWriter().gnu_long("app/x/../../../outside/evil").file("app/x", "x").finish();
       },
       [](const Sandbox&) {
         return "archive entry `app/x/../../../outside/evil` points outside the extract folder";
       }},
      {"dot-dot in a pax path",
       [](const Sandbox&) {
         // With the leading `.` dropped as the first component, `app/../../outside/evil` would
         // enter `app`, return to the extract folder, climb to its parent and end in the sentinel
         // folder.
         return TarWriter().pax({{"path", "./app/../../outside/evil"}}).file("app/x", "x").finish();
       },
       [](const Sandbox&) {
         return "archive entry `./app/../../outside/evil` points outside the extract folder";
       }},
      {"NUL that would end a name at dot-dot",
       [](const Sandbox&) {
         // The length is given because a string built from the literal alone would stop at the
         // NUL, leaving just `app/..`.
         return TarWriter()
             .pax({{"path", std::string("app/..\0x/outside/evil", 22)}})
             .file("app/x", "x")
             .finish();
       },
       [](const Sandbox&) { return "malformed pax extension"; }},
      {"write through a planted link to the outside",
       [](const Sandbox& s) {
         // Making the link is no failure, although it points outside; the entry that passes
         // through it is refused.
         return TarWriter()
             .symlink("app/link", s.outside.string())
             .file("app/link/evil", "x")
             .finish();
       },
       [](const Sandbox& s) {
         return "archive entry `app/link/evil` leads through the symbolic link `" + s.at("link") +
                "`";
       }},
      {"write through a planted link to dot-dot",
       [](const Sandbox&) {
         // `up` lies directly in the extract folder, so its text `..` means the parent, and
         // `up/outside/sub` would be a new folder in the sentinel folder.
         return TarWriter().symlink("app/up", "..").folder("app/up/outside/sub").finish();
       },
       [](const Sandbox& s) {
         return "archive entry `app/up/outside/sub` leads through the symbolic link `" +
                s.at("up") + "`";
       }},
      {"link planted deeper down",
       [](const Sandbox& s) {
         // `ok` is written into `a/b` first, so the link has to be noticed below a parent that was
         // just used without trouble.
         return TarWriter()
             .folder("app/a/b")
             .symlink("app/a/b/link", s.outside.string())
             .file("app/a/b/ok", "x")
             .file("app/a/b/link/evil", "x")
             .finish();
       },
       [](const Sandbox& s) {
         return "archive entry `app/a/b/link/evil` leads through the symbolic link `" +
                s.at("a/b/link") + "`";
       }},
      {"write through a link that stays inside",
       [](const Sandbox&) {
         // `Current` leads to `A`, well inside the folder, and is refused all the same: no parent
         // of an entry may be a link, wherever it points.
         return TarWriter()
             .folder("app/Kit.framework/Versions/A/Resources")
             .symlink("app/Kit.framework/Versions/Current", "A")
             .file("app/Kit.framework/Versions/Current/Resources/x", "x")
             .finish();
       },
       [](const Sandbox& s) {
         return "archive entry `app/Kit.framework/Versions/Current/Resources/x` leads through "
                "the symbolic link `" +
                s.at("Kit.framework/Versions/Current") + "`";
       }},
      {"hard link whose text escapes",
       [](const Sandbox&) {
         // The link's target is a path in the archive and is checked as text, with a message that
         // quotes both paths.
         return TarWriter().hard_link("app/h", "app/../../outside/x").finish();
       },
       [](const Sandbox&) {
         return "hard link `app/h` points outside the extract folder: `app/../../outside/x`";
       }},
      {"hard link through a planted link",
       [](const Sandbox& s) {
         // Here the target's text is harmless and its parent `link` is the obstacle. The message
         // names the hard link's own path, not the target's.
         return TarWriter()
             .symlink("app/link", s.outside.string())
             .hard_link("app/h", "app/link/x")
             .finish();
       },
       [](const Sandbox& s) {
         return "archive entry `app/h` leads through the symbolic link `" + s.at("link") + "`";
       }},
      {"folder replaced by a link",
       [](const Sandbox& s) {
         // A link does not replace a folder, so the run ends at the second entry and `evil` is not
         // reached.
         return TarWriter()
             .folder("app/d")
             .symlink("app/d", s.outside.string())
             .file("app/d/evil", "x")
             .finish();
       },
       [](const Sandbox& s) {
         return "File exists (os error 17) when symlinking " + s.outside.string() + " to " +
                s.at("d");
       }},
      {"link made a folder",
       [](const Sandbox& s) {
         // A link to a folder does not count as the folder already being there.
         return TarWriter()
             .symlink("app/l", s.outside.string())
             .folder("app/l")
             .file("app/l/x", "x")
             .finish();
       },
       [](const Sandbox& s) { return "File exists (os error 17) when creating dir " + s.at("l"); }},
  };
  for (const Case& c : cases) {
    Sandbox sandbox;
    auto unpacked = sandbox.unpack(c.archive(sandbox));
    ASSERT_FALSE(unpacked) << c.name;
    EXPECT_EQ(vanto::render_chain(unpacked.error()), c.message(sandbox)) << c.name;
    // The message alone would not show whether something was written before the failure.
    EXPECT_TRUE(sandbox.nothing_outside()) << c.name;
  }
}

// The last component is treated differently from the parents: a file or link entry there takes the
// link's place. Followed, the first link would have created `target` in the sentinel folder.
TEST(UnpackHostile, AFileAtAPlantedLinkReplacesTheLinkInsteadOfFollowingIt) {
  Sandbox sandbox;
  auto unpacked = sandbox.unpack(TarWriter()
                                     .symlink("app/link", (sandbox.outside / "target").string())
                                     .file("app/link", "inside")
                                     .symlink("app/link2", sandbox.outside.string())
                                     .symlink("app/link2", "elsewhere")
                                     .finish());
  ASSERT_TRUE(unpacked) << vanto::render_chain(unpacked.error());
  EXPECT_TRUE(sandbox.nothing_outside());
  // symlink_status does not follow links, so a surviving link could not pass as a regular file.
  EXPECT_TRUE(
      std::filesystem::is_regular_file(std::filesystem::symlink_status(sandbox.extract / "link")));
  EXPECT_EQ(std::filesystem::read_symlink(sandbox.extract / "link2"), "elsewhere");
}

}  // namespace
}  // namespace vanto_updater
