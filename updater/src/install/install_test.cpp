/*
 * Runs whole installs and checks what is left in the Applications and temporary folders.
 * make_package() builds an archive, package_of() feeds bytes into the buffer type that install()
 * takes, and install_outcome() turns the result into text to compare. The cases are a success with
 * and without tools on PATH, packages that do not unpack, and a cancelled prompt followed by a
 * second install, where the installs run in child processes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <regex>
#include <set>

#include "check/update.hpp"
#include "install/install_test_support.hpp"
#include "process/run.hpp"
#include "testing/files.hpp"
#include "testing/forked_child.hpp"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of the bytes that the program holds allocated.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace vanto_updater {
namespace {

using namespace install_testing;
using vanto::testing::run_in_child;

// install() itself reads only extract_path; the other fields just fill the struct, and the URL's
// reserved .invalid host never resolves.
Update update_of(const fs::path& bundle) {
  return Update{
      .config = {},
      .notes = std::nullopt,
      .current_version = "1.0.0",
      .version = "2.0.0",
      .target = "macos",
      .extract_path = bundle,
      .download_url = *vanto::url::Url::parse("https://updates.invalid/quillo.tar.gz"),
      .signature = {},
      .headers = {},
      .timeout = std::nullopt,
      .pub_date = std::nullopt,
      .format = UpdateFormat::App,
  };
}

PackageBuffer package_of(std::string_view bytes) {
  PackageBuffer package;
  while (!bytes.empty()) {
    EXPECT_TRUE(package.make_room(bytes.size()));
    // The free space may be smaller than what is left, so the copy is cut to it and the loop asks
    // for room again.
    const std::size_t n = std::min(bytes.size(), package.free_space().size());
    std::copy_n(bytes.data(), n, package.free_space().data());
    package.commit(n);
    bytes.remove_prefix(n);
  }
  return package;
}

// A package as GNU tar and gzip make it: the bundle "2.0", with a megabyte of random bytes,
// under a top folder named otherwise than the bundle path, of mode `top_mode`.
std::string make_package(const fs::path& scratch, mode_t top_mode) {
  const fs::path top = scratch / "source" / "quillo-2.0";
  write_bundle(top, "2.0");
  std::mt19937 random(8);
  // Random bytes hardly compress, so the package stays about a megabyte: a cut at half its length
  // falls inside the compressed data, and its release shows clearly in the byte count. The fixed
  // seed gives the same noise in each run.
  std::string noise(1 << 20, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  vanto::testing::write_file(top / "Contents" / "Resources.bin", noise);
  fs::permissions(top, fs::perms(top_mode));
  const fs::path package = scratch / "quillo.tar.gz";
  // Packing from the parent folder makes the names start with "quillo-2.0", the component that
  // unpacking drops.
  auto made = vanto::process::run(
      "tar", {"-czf", package.native(), "-C", top.parent_path().native(), top.filename().native()});
  EXPECT_TRUE(made && made->success()) << "tar -czf";
  return vanto::testing::read_file(package);
}

// A failure reads "[name kind] chain", with "?" as the kind when it wraps no I/O error.
std::string install_outcome(const vanto::Result<void, Error>& result) {
  if (result) return "done";
  const vanto::IoError* io = result.error().wrapped<vanto::IoError>();
  return "[" + std::string(result.error().name()) + " " +
         std::string(io ? vanto::name(io->kind()) : "?") + "] " +
         vanto::render_chain(result.error());
}

mode_t mode_of(const fs::path& path) {
  struct stat status {};
  lstat(path.c_str(), &status);
  return status.st_mode & 07777;
}

std::size_t allocated_bytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  // Zero stands for "no count", and the test then skips its check of released memory.
  return 0;
#endif
}

TEST(Install, PutsThePackagesBundleInPlaceOfTheOldOne) {
  for (bool with_touch : {true, false}) {
    Scene scene;
    const std::string bytes = make_package(scene.scratch.path(), 0750);
    // Must follow make_package(), which needs tar from PATH. Nothing makes the folder named here,
    // so no touch is found through PATH, and the install must succeed all the same.
    if (!with_touch) scene.env.set("PATH", (scene.scratch / "no-tools").string());
    PackageBuffer package = package_of(bytes);
    // Counted while the package is held, so that the difference after install() shows whether its
    // buffer was given back.
    const std::size_t held = allocated_bytes();
    const auto installed = update_of(scene.bundle).install(std::move(package));
    const std::size_t released = held - allocated_bytes();

    EXPECT_EQ(install_outcome(installed), "done") << "touch " << with_touch;
    EXPECT_EQ(bundle_version(scene.bundle), "2.0");
    EXPECT_EQ(mode_of(scene.bundle), 0750u);  // the top folder's own mode
    EXPECT_TRUE(fs::is_symlink(scene.bundle / "Contents/Frameworks/Q.framework/Versions/Current"));
    EXPECT_EQ(names_in(scene.applications), std::vector<std::string>{"quillo.app"});
    EXPECT_TRUE(scene.tmp_is_empty());
    EXPECT_TRUE(scene.prompts().empty());
    if (held != 0) {
      EXPECT_GE(released, bytes.size());  // with the sanitizer's count only
    }
  }
}

TEST(Install, APackageThatDoesNotUnpackLeavesTheBundleUntouched) {
  Scene scene;
  const std::string good = make_package(scene.scratch.path(), 0755);
  // An empty expected text means that only the "[Io " prefix is compared.
  const std::pair<std::string, std::string> cases[] = {
      {"not a package", "[Io InvalidData] invalid gzip header"},
      {good.substr(0, good.size() / 2), ""},  // the decoder's own failure
  };
  for (const auto& [bytes, failure] : cases) {
    const std::string out = install_outcome(update_of(scene.bundle).install(package_of(bytes)));
    if (failure.empty()) {
      EXPECT_TRUE(out.starts_with("[Io ")) << out;
    } else {
      EXPECT_EQ(out, failure);
    }
    EXPECT_EQ(bundle_version(scene.bundle), "1.0");
    EXPECT_EQ(names_in(scene.applications), std::vector<std::string>{"quillo.app"});
    EXPECT_TRUE(scene.tmp_is_empty());
  }
}

// The plain rename is refused (root's Applications folder, a child that is NOBODY to
// permission bits), so each install asks the stand-in, which records the extract folder.
TEST(Install, ASecondInstallAfterAFailureUsesNewFolders) {
  Scene scene;
  const std::string bytes = make_package(scene.scratch.path(), 0755);
  auto install = [&] {
    return install_outcome(update_of(scene.bundle).install(package_of(bytes)));
  };
  // Set in the parent before the child is started, so that the install in the child sees it.
  scene.env.set("VANTO_OSASCRIPT_CANCEL", "1");
  EXPECT_EQ(run_in_child(ChildUser::EffectiveNobody, install),
            "[Io PermissionDenied] Failed to move the new app into place");
  EXPECT_EQ(bundle_version(scene.bundle), "1.0");
  scene.env.set("VANTO_OSASCRIPT_CANCEL", std::nullopt);
  EXPECT_EQ(run_in_child(ChildUser::EffectiveNobody, install), "done");
  EXPECT_EQ(bundle_version(scene.bundle), "2.0");
  EXPECT_TRUE(scene.tmp_is_empty());

  // A set, so a folder name shared by both installs would count once and fail the size check at
  // the end.
  std::set<std::string> extract_folders;
  const std::regex extract_folder("vanto_updated_app[A-Za-z0-9]{6}");
  for (const auto& prompt : scene.prompts()) {
    std::smatch found;
    ASSERT_TRUE(std::regex_search(prompt.at(1), found, extract_folder)) << prompt.at(1);
    extract_folders.insert(found.str());
  }
  EXPECT_EQ(extract_folders.size(), 2u);
}

}  // namespace
}  // namespace vanto_updater
