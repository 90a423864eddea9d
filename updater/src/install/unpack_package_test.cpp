/*
 * Unpacks archives, built by TarWriter or by the system's tar, and inspects the disk afterwards:
 * contents, modes, times, link texts and inode numbers. Each unpack gets a Sandbox of its own. Its
 * extract folder stands for the bundle, so what an archive calls `app/x` is looked up as `x`.
 * Failures are compared as rendered cause chains. Two tests depend on the process itself: one
 * changes the umask, and one unpacks in a child that runs as nobody.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "install/unpack_test_support.hpp"
#include "testing/files.hpp"
#include "testing/forked_child.hpp"
#include "testing/process.hpp"
#include "testing/tar_writer.hpp"

namespace vanto_updater {
namespace {

namespace fs = std::filesystem;
using testing::link_status;
using testing::Sandbox;
using vanto::render_chain;
using vanto::testing::ChildUser;
using vanto::testing::GzipWriter;
using vanto::testing::read_file;
using vanto::testing::run_in_child;
using vanto::testing::TarFormat;
using vanto::testing::TarMember;
using vanto::testing::TarWriter;

// The mask 07777 keeps the set-user-ID, set-group-ID and sticky bits beside the nine permission
// bits, so a check fails when one of them is left on.
mode_t permissions(const fs::path& path) { return link_status(path).st_mode & 07777; }

// One archive carries all these spellings of a path, which also shows that entries with different
// first components end up in one tree.
TEST(UnpackPackage, PlacesEveryEntryBelowTheExtractFolder) {
  Sandbox sandbox;
  TarWriter archive;
  archive.folder("quillo.app/", 0755)
      .folder("quillo.app/Contents/Frameworks/Kit.framework/Versions/A/Resources")
      .file("quillo.app/Contents/Frameworks/Kit.framework/Versions/A/Kit", "kit binary", 0755)
      .symlink("quillo.app/Contents/Frameworks/Kit.framework/Versions/Current", "A")
      .symlink("quillo.app/Contents/Frameworks/Kit.framework/Kit", "Versions/Current/Kit")
      .file("quillo.app/Contents/Frameworks/Kit.framework/Versions/A/Resources/Info.plist", "kit")
      // The root and a leading "." are the first component, directly and through pax paths.
      .file("/quillo.app/absolute", "a")
      .file("./quillo.app/dotted", "d")
      .pax({{"path", "/quillo.app/pax-absolute"}})
      .file("ignored-name", "pa")
      .pax({{"path", "./quillo.app/pax-dotted"}})
      .file("ignored-name", "pd")
      // A second top folder is merged into the same bundle; the later duplicate wins.
      .file("other.app/Contents/dup", "first")
      .file("quillo.app/Contents/dup", "second")
      .file("quillo.app/Contents/MacOS/quillo", "binary", 0755)
      .hard_link("quillo.app/Contents/MacOS/again", "other.app/Contents/MacOS/quillo");
  // A ustar header cannot hold this path: its name field takes 100 characters and its prefix field
  // 155, while one component alone has 200. The pax record carries it, and the header's
  // `truncated-name` must leave no trace in the result.
  const std::string long_path = "quillo.app/Contents/Resources/" + std::string(120, 'r') + "/" +
                                std::string(200, 's') + "/file";
  archive.pax({{"path", long_path}}).file("truncated-name", "long");
  auto unpacked = sandbox.unpack(archive.finish());
  ASSERT_TRUE(unpacked) << render_chain(unpacked.error());

  const fs::path& bundle = sandbox.extract;
  EXPECT_EQ(permissions(bundle), 0755u) << "the top folder's own entry sets the bundle's mode";
  const fs::path kit = bundle / "Contents/Frameworks/Kit.framework";
  EXPECT_EQ(fs::read_symlink(kit / "Versions/Current"), "A");
  EXPECT_EQ(fs::read_symlink(kit / "Kit"), "Versions/Current/Kit");
  // Read through both links: `Kit` leads to `Versions/Current/Kit` and `Current` to `A`, so the
  // bytes come from `Versions/A/Kit`.
  EXPECT_EQ(read_file(kit / "Kit"), "kit binary");
  EXPECT_EQ(read_file(kit / "Versions/Current/Resources/Info.plist"), "kit");
  // In these four only the root or the `.` is dropped, so `quillo.app` remains as a folder inside
  // the bundle: `/quillo.app/absolute` lands at `quillo.app/absolute`.
  EXPECT_EQ(read_file(bundle / "quillo.app/absolute"), "a");
  EXPECT_EQ(read_file(bundle / "quillo.app/dotted"), "d");
  EXPECT_EQ(read_file(bundle / "quillo.app/pax-absolute"), "pa");
  EXPECT_EQ(read_file(bundle / "quillo.app/pax-dotted"), "pd");
  EXPECT_EQ(read_file(bundle / "Contents/dup"), "second");
  // Equal inode numbers show a real hard link and not a copy. The archive gave its target under
  // `other.app`, which names the same file once the first component is dropped.
  EXPECT_EQ(link_status(bundle / "Contents/MacOS/again").st_ino,
            link_status(bundle / "Contents/MacOS/quillo").st_ino);
  // `quillo.app/` is 11 characters long, so this is the path without its first component.
  EXPECT_EQ(read_file(bundle / long_path.substr(11)), "long");
  EXPECT_TRUE(sandbox.nothing_outside());
}

TEST(UnpackPackage, AppliesModesAndTimesAsTheEntriesGiveThem) {
  Sandbox sandbox;
  // Offset 136 is where a tar header keeps its modification time as octal digits. The header is
  // sealed after the change, because its checksum covers these bytes.
  std::string unreadable_time = vanto::testing::header_block({.name = "app/no-time"});
  vanto::testing::put(unreadable_time, 136, "not a time!");
  vanto::testing::seal(unreadable_time);
  TarWriter archive;
  // 0104755 is the file type 0100000, set-user-ID 04000 and the permissions 0755, of which only
  // the last are to arrive. The folder's 02750 likewise loses its set-group-ID bit.
  archive.add({.name = "app/setuid", .mode = 0104755, .mtime = 0, .data = "x"})
      .add({.name = "app/private", .mode = 0600, .mtime = 1'234'567'890})
      .add({.name = "app/folder", .type = '5', .mode = 02750, .mtime = 1'234'567'890})
      .add({.name = "app/link", .type = '2', .mode = 0777, .mtime = 42, .link_name = "private"})
      .raw(unreadable_time)
      .file("app/made/on/the/way", "x");
  // The slack allows for file times taken from a coarser clock, which may lie slightly behind
  // system_clock.
  const auto before = std::chrono::system_clock::now() - std::chrono::seconds(5);
  // This mask tells two rules apart. A folder made on the way gets 0777 less 027, which is 0750,
  // while `setuid` must keep the 0755 of its entry, which the mask would have cut to 0750.
  const mode_t mask = umask(027);
  auto unpacked = sandbox.unpack(archive.finish());
  // Put back before the ASSERT, which returns on failure and would leave the mask in force for the
  // tests that follow in this process.
  umask(mask);
  ASSERT_TRUE(unpacked) << render_chain(unpacked.error());
  EXPECT_EQ(permissions(sandbox.extract / "made/on"), 0750u) << "0o777 less the mask";

  struct stat setuid_file = link_status(sandbox.extract / "setuid");
  EXPECT_EQ(setuid_file.st_mode & 07777, 0755u);
  EXPECT_EQ(setuid_file.st_mtime, 1) << "a time of 0 is set as one second after the epoch";
  // The entry's single time is used for both the access and the modification time.
  EXPECT_EQ(setuid_file.st_atime, 1);
  struct stat private_file = link_status(sandbox.extract / "private");
  EXPECT_EQ(private_file.st_mode & 07777, 0600u);
  EXPECT_EQ(private_file.st_mtime, 1'234'567'890);
  struct stat folder = link_status(sandbox.extract / "folder");
  EXPECT_EQ(folder.st_mode & 07777, 0750u);
  EXPECT_NE(folder.st_mtime, 1'234'567'890) << "folders get no times";
  // The link comes after its target in the archive, so a time set through the link would show up
  // as 42 on `private`.
  EXPECT_EQ(link_status(sandbox.extract / "link").st_mtime, 42) << "the link's own time";
  EXPECT_EQ(private_file.st_mtime, 1'234'567'890) << "and not its target's";
  auto created = link_status(sandbox.extract / "no-time").st_mtime;
  EXPECT_GE(created, std::chrono::system_clock::to_time_t(before)) << "left as created";
}

TEST(UnpackPackage, MakesEachKindAsItsTypeFlagSays) {
  Sandbox sandbox;
  TarWriter archive;
  // Devices, FIFOs, contiguous files and unknown flags are written as files with their data.
  for (char type : {'3', '4', '6', '7', 'Z'})
    archive.add({.name = std::string("app/kind-") + type, .type = type, .data = "data"});
  // The old folder convention of a trailing "/" holds for non-ustar headers only.
  archive.add({.name = "app/old-folder/", .type = '\0', .format = TarFormat::Old})
      .add({.name = "app/gnu-folder/", .format = TarFormat::Gnu})
      .add({.name = "app/ustar-file/", .data = "file"})
      .pax({{"path", "app/global"}}, 'g')
      .file("app/after-global", "g");
  auto unpacked = sandbox.unpack(archive.finish());
  ASSERT_TRUE(unpacked) << render_chain(unpacked.error());
  for (char type : {'3', '4', '6', '7', 'Z'}) {
    fs::path made = sandbox.extract / (std::string("kind-") + type);
    // A device node or FIFO made from its flag would fail here, before read_file could block on
    // it.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(made))) << type;
    EXPECT_EQ(read_file(made), "data") << type;
  }
  EXPECT_TRUE(fs::is_directory(sandbox.extract / "old-folder"));
  EXPECT_TRUE(fs::is_directory(sandbox.extract / "gnu-folder"));
  EXPECT_EQ(read_file(sandbox.extract / "ustar-file"), "file");
  EXPECT_FALSE(fs::exists(sandbox.extract / "global")) << "a pax global header makes nothing";
  // The global header's `path` must not rename the entry after it, as an ordinary pax header's
  // would.
  EXPECT_EQ(read_file(sandbox.extract / "after-global"), "g");
}

// Runs `command` with /bin/sh in `folder`; its exit status.
int shell(const fs::path& folder, const std::string& command) {
  return vanto::testing::run_program(folder, "/bin/sh", {"-c", command}).status;
}

// Checks the reader against archives not made by our own TarWriter. The tree has a folder name of
// 120 characters, too long for the header's 100-byte name field, as well as a symbolic link, a
// hard link and a sparse file.
TEST(UnpackPackage, UnpacksWhatGnuTarWritesInEachFormat) {
  vanto::testing::ScratchDir source;
  ASSERT_EQ(shell(source.path(),
                  "mkdir -p app/Contents/MacOS app/Contents/Resources/" + std::string(120, 'd') +
                      " && printf binary > app/Contents/MacOS/quillo"
                      " && chmod 755 app/Contents/MacOS/quillo"
                      " && printf deep > app/Contents/Resources/" +
                      std::string(120, 'd') +
                      "/f"
                      " && ln -s MacOS/quillo app/Contents/link && ln app/Contents/MacOS/quillo "
                      "app/Contents/hard"
                      // A file of 3 MiB with data at its start, its middle and its end only.
                      " && truncate -s 3M app/sparse"
                      " && printf start | dd of=app/sparse conv=notrunc status=none"
                      " && printf middle | dd of=app/sparse bs=1 seek=1500000 conv=notrunc "
                      "status=none"
                      " && printf end | dd of=app/sparse bs=1 seek=3145725 conv=notrunc "
                      "status=none"),
            0);
  // The holes read as zeros, so this is the full content. `end` starts at 3,145,725 and takes
  // three bytes, ending exactly at 3 MiB, 3,145,728, so the file does not grow. Without
  // conv=notrunc each dd would cut the file at the place where it starts to write.
  const std::string expected_sparse = read_file(source / "app/sparse");
  for (const char* format : {"gnu", "pax", "oldgnu"}) {
    // The package lies beside `app`, the only name given to tar, so the packages of earlier rounds
    // are not packed again.
    const std::string package = std::string("package-") + format + ".tar.gz";
    ASSERT_EQ(shell(source.path(),
                    std::string("tar --sparse --format=") + format + " -czf " + package + " app"),
              0)
        << format;
    Sandbox sandbox;
    auto unpacked = unpack_package(read_file(source / package), sandbox.extract);
    ASSERT_TRUE(unpacked) << format << ": " << render_chain(unpacked.error());
    EXPECT_EQ(read_file(sandbox.extract / "Contents/MacOS/quillo"), "binary") << format;
    EXPECT_EQ(permissions(sandbox.extract / "Contents/MacOS/quillo"), 0755u) << format;
    EXPECT_EQ(read_file(sandbox.extract / "Contents/Resources" / std::string(120, 'd') / "f"),
              "deep")
        << format;
    EXPECT_EQ(fs::read_symlink(sandbox.extract / "Contents/link"), "MacOS/quillo") << format;
    // Which of the two names tar stores as the file and which as the link depends on the order in
    // which it reads the folders. Equal inode numbers hold either way.
    EXPECT_EQ(link_status(sandbox.extract / "Contents/hard").st_ino,
              link_status(sandbox.extract / "Contents/MacOS/quillo").st_ino)
        << format;
    EXPECT_EQ(read_file(sandbox.extract / "sparse"), expected_sparse) << format;
    EXPECT_EQ(fs::file_size(sandbox.extract / "sparse"), 3u << 20) << format;
  }
}

// Each case is a package and the message it must give. Together they cover the three sources of
// failure: the decoder, the tar reader and the writing of an entry.
TEST(UnpackPackage, ReportsTheFailuresOfTheTableWithTheirCauses) {
  struct Case {
    std::string name;
    std::function<std::string(const Sandbox&)> package;
    std::function<std::string(const Sandbox&)> message;
  };
  auto gz = [](std::string tar) { return vanto::testing::gzip(tar); };
  // One header block of 512 bytes, then one data block with the 8 bytes of `contents` padded to
  // 512, then the end blocks from offset 1024. The cuts below count on this: 512 + 3 leaves three
  // bytes of the contents, 1024 + 100 leaves part of the block after them.
  const std::string complete = TarWriter().file("app/f", "contents").finish();
  const Case cases[] = {
      {"not gzip", [](const Sandbox&) { return std::string("PK\x03\x04 not a gzip file"); },
       [](const Sandbox&) { return "invalid gzip header"; }},
      {"not tar", [&](const Sandbox&) { return gz(std::string(1024, 'x')); },
       [](const Sandbox&) { return "archive header checksum mismatch"; }},
      {"cut on a block boundary, whole archive inside",
       [&](const Sandbox&) {
         // The flush puts the whole archive before `boundary`, and cutting there takes away only
         // the end of the gzip stream. The tar reader finds nothing wrong, so the failure has to
         // come from the decoder's finish().
         GzipWriter writer;
         writer.add(complete);
         std::size_t boundary = writer.flush();
         return writer.finish().substr(0, boundary);
       },
       [](const Sandbox&) { return "unexpected end of gzip stream"; }},
      {"checksum damaged after the archive's end",
       [&](const Sandbox&) {
         // A gzip member ends with four bytes of CRC-32 and four of length, so the fifth byte from
         // the end is the last one of the CRC. The data still unpack in full; only the final check
         // can notice.
         std::string package = gz(complete);
         package[package.size() - 5] ^= 1;
         return package;
       },
       [](const Sandbox&) { return "corrupt gzip stream does not have a matching checksum"; }},
      {"archive ends inside a file",
       [&](const Sandbox&) { return gz(complete.substr(0, 512 + 3)); },
       [](const Sandbox& s) {
         return "failed to unpack `app/f` into `" + s.at("f") + "`: failed to write entire file";
       }},
      {"archive ends inside a header",
       [&](const Sandbox&) { return gz(complete.substr(0, 1024 + 100)); },
       [](const Sandbox&) { return "failed to read entire block"; }},
      {"file with a one-component path",
       [&](const Sandbox&) { return gz(TarWriter().file("beside-the-folder", "x").finish()); },
       [](const Sandbox& s) {
         // Nothing is left of a path whose only component is dropped, so the file's place is the
         // extract folder itself, which exists.
         return "failed to unpack `beside-the-folder` into `" + s.extract.string() +
                "`: File exists (os error 17)";
       }},
      {"file where a folder is",
       [&](const Sandbox&) { return gz(TarWriter().folder("app/d").file("app/d", "x").finish()); },
       [](const Sandbox& s) {
         // A file replaces an earlier file, as `dup` shows in the first test, but not a folder.
         return "failed to unpack `app/d` into `" + s.at("d") + "`: File exists (os error 17)";
       }},
      {"parent that is a file",
       [&](const Sandbox&) {
         // `f` is a regular file by the time `f/g` needs it as a folder. The message comes without
         // the `failed to unpack` part that the file failures above have.
         return gz(TarWriter().file("app/f", "x").file("app/f/g", "x").finish());
       },
       [](const Sandbox&) { return "Not a directory (os error 20)"; }},
      {"hard link onto something",
       [&](const Sandbox&) {
         // A hard link does not replace what is there, unlike a file or a symbolic link entry.
         return gz(TarWriter()
                       .file("app/a", "a")
                       .file("app/b", "b")
                       .hard_link("app/b", "app/a")
                       .finish());
       },
       [](const Sandbox& s) {
         return "File exists (os error 17) when hard linking " + s.at("a") + " to " + s.at("b");
       }},
      {"hard link to nothing",
       [&](const Sandbox&) { return gz(TarWriter().hard_link("app/b", "app/none").finish()); },
       [](const Sandbox& s) {
         // Entries are written as they come, so the target of a hard link has to stand earlier in
         // the archive.
         return "No such file or directory (os error 2) when hard linking " + s.at("none") +
                " to " + s.at("b");
       }},
      {"link without link text",
       [&](const Sandbox&) { return gz(TarWriter().symlink("app/l", "").finish()); },
       [](const Sandbox&) { return "hard link listed for \"app/l\\0\\0" + std::string("..."); }},
  };
  for (const Case& c : cases) {
    Sandbox sandbox;
    auto unpacked = unpack_package(c.package(sandbox), sandbox.extract);
    ASSERT_FALSE(unpacked) << c.name;
    std::string rendered = render_chain(unpacked.error());
    std::string expected = c.message(sandbox);
    // A trailing `...` marks an expected text that gives only the start of the message. The link
    // without link text uses it, as its message shows the name with the NULs after it. The three
    // dots are cut off, then start and end are compared separately.
    if (expected.ends_with("...")) {
      expected.resize(expected.size() - 3);
      EXPECT_TRUE(rendered.starts_with(expected)) << c.name << ": " << rendered;
      EXPECT_TRUE(rendered.ends_with(" but no link name found")) << c.name << ": " << rendered;
    } else {
      EXPECT_EQ(rendered, expected) << c.name;
    }
  }
}

// The mode 0555 takes effect when the folder's entry is written and is not put off to the end of
// the archive, so the file after it is already refused.
TEST(UnpackPackage, AFolderThatRefusesWritesRefusesTheEntriesInsideItAtOnce) {
  Sandbox sandbox;
  // The child runs as nobody, which has to pass through the scratch folder and write in the
  // extract folder.
  fs::permissions(sandbox.scratch.path(), fs::perms::all);
  fs::permissions(sandbox.extract, fs::perms::all);
  const std::string package = vanto::testing::gzip(
      TarWriter().folder("app/locked", 0555).file("app/locked/inner", "x").finish());
  // As root, permission bits refuse nothing.
  std::string outcome = run_in_child(ChildUser::Nobody, [&]() -> std::string {
    // Opening up these two folders does not help when a folder above them keeps nobody out, so the
    // child tries first.
    if (access(sandbox.extract.c_str(), W_OK) != 0)
      return "skip: the scratch folder's parents refuse the user nobody";
    auto unpacked = unpack_package(package, sandbox.extract);
    return unpacked ? "unpacked" : render_chain(unpacked.error());
  });
  // The child can hand back only text, so it asks for the skip with a prefix of six characters,
  // and the parent, where the test is recorded, carries it out.
  if (outcome.starts_with("skip: ")) GTEST_SKIP() << outcome.substr(6);
  EXPECT_EQ(outcome, "failed to unpack `app/locked/inner` into `" + sandbox.at("locked/inner") +
                         "`: Permission denied (os error 13)");
}

}  // namespace
}  // namespace vanto_updater
