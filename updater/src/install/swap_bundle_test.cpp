#include "install/swap_bundle.hpp"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include "install/install_test_support.hpp"
#include "testing/forked_child.hpp"
#include "testing/scoped_env.hpp"

namespace vanto_updater {
namespace {

using namespace install_testing;
using vanto::testing::run_in_child;
using vanto::testing::run_in_traced_child;
using vanto::testing::TracingRefused;

TEST(SwapBundle, RenamesTheOldBundleAwayAndTheNewOneIntoPlace) {
  Scene scene;
  EXPECT_EQ(swap_job(scene.bundle)(), "done");
  EXPECT_EQ(bundle_version(scene.bundle), "2.0");
  EXPECT_TRUE(fs::is_symlink(scene.bundle / "Contents/Frameworks/Q.framework/Versions/Current"));
  EXPECT_EQ(names_in(scene.applications), std::vector<std::string>{"quillo.app"});
  EXPECT_TRUE(scene.tmp_is_empty());
  EXPECT_TRUE(scene.prompts().empty());
}

// Something put at the bundle path right after the old bundle has left it, while the child
// that swaps is stopped.
TEST(SwapBundle, RemovesALeftoverAtTheBundlePath) {
  Scene scene;
  const fs::path elsewhere = scene.scratch / "elsewhere";
  fs::create_directory(elsewhere);
  std::ofstream(elsewhere / "file") << "kept";
  const std::pair<const char*, std::function<void()>> leftovers[] = {
      {"a folder with a file",
       [&] {
         fs::create_directory(scene.bundle);
         std::ofstream(scene.bundle / "file") << "left";
       }},
      {"a link to a folder elsewhere",
       [&] { fs::create_directory_symlink(elsewhere, scene.bundle); }},
  };
  for (const auto& [name, leave] : leftovers) {
    fs::remove_all(scene.bundle);
    write_bundle(scene.bundle, "1.0");
    try {
      EXPECT_EQ(run_in_traced_child(ChildUser::Root, swap_job(scene.bundle), leave), "done")
          << name;
    } catch (const TracingRefused& refused) {
      GTEST_SKIP() << refused.what();
    }
    EXPECT_EQ(bundle_version(scene.bundle), "2.0") << name;
    EXPECT_TRUE(scene.tmp_is_empty()) << name;
  }
  EXPECT_EQ(names_in(elsewhere), std::vector<std::string>{"file"});  // the link, not followed
}

// The child is NOBODY and owns the Applications folder and the old bundle, so that its plain
// renames go through where nothing else stops them.
class SwapBundleAsNobody : public ::testing::Test {
 protected:
  void SetUp() override { give_tree(scene_.applications, NOBODY); }
  Scene scene_;
};

TEST_F(SwapBundleAsNobody, AFinalMoveThatFailsPutsTheOldBundleBack) {
  // Linux moves a folder to another parent only with write permission on the folder itself
  // (its ".." entry changes): an extract folder of mode 0o555 cannot be moved into place.
  const std::string out =
      run_in_child(ChildUser::Nobody, swap_job(scene_.bundle, [](const fs::path& extract_folder) {
                     fs::permissions(extract_folder, fs::perms(0555));
                   }));
  EXPECT_EQ(out, "[PermissionDenied] Permission denied (os error 13)");
  EXPECT_EQ(bundle_version(scene_.bundle), "1.0");
  EXPECT_EQ(names_in(scene_.applications), std::vector<std::string>{"quillo.app"});
  EXPECT_TRUE(scene_.tmp_is_empty());
  EXPECT_TRUE(scene_.prompts().empty());
}

TEST_F(SwapBundleAsNobody, ALeftoverThatCannotBeRemovedKeepsTheOldBundleInTheBackupFolder) {
  // Root's folder with a file in it: NOBODY can neither empty it nor rename onto it.
  auto leave = [this] {
    fs::create_directory(scene_.bundle);
    std::ofstream(scene_.bundle / "left") << "root's";
  };
  std::string out;
  try {
    out = run_in_traced_child(ChildUser::Nobody, swap_job(scene_.bundle), leave);
  } catch (const TracingRefused& refused) {
    GTEST_SKIP() << refused.what();
  }
  const std::vector<std::string> kept_folders = names_in(scene_.tmp);
  ASSERT_EQ(kept_folders.size(), 1u);
  EXPECT_TRUE(kept_folders[0].starts_with("vanto_current_app"));
  const fs::path kept = scene_.tmp / kept_folders[0] / "current_app";
  EXPECT_EQ(out, "[PermissionDenied] Permission denied (os error 13): the old app is kept at \"" +
                     kept.string() + "\"");
  EXPECT_EQ(bundle_version(kept), "1.0");
  EXPECT_EQ(names_in(scene_.bundle), std::vector<std::string>{"left"});
  EXPECT_TRUE(scene_.prompts().empty());
}

// Mounts a tmpfs of its own on `folder` in a mount namespace of its own. False when the system
// does not allow it.
bool mount_private_tmpfs(const fs::path& folder) {
  return unshare(CLONE_NEWNS) == 0 &&
         mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tmpfs", folder.c_str(), "tmpfs", 0, "mode=0777") == 0;
}

dev_t device_of(const fs::path& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_dev : 0;
}

TEST(SwapBundle, ABundleOnAnotherVolumeIsRefusedWithTheCrossDeviceError) {
  Scene scene;
  // /dev/shm is a tmpfs of its own on most systems; else the child mounts one over TMPDIR.
  const bool shm_apart = fs::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0 &&
                         device_of("/dev/shm") != device_of(scene.tmp);
  std::optional<vanto::testing::ScratchDir> shm_tmp;
  if (shm_apart) {
    vanto::testing::ScopedEnv in_shm({{"TMPDIR", "/dev/shm"}});
    shm_tmp.emplace("vanto-shm");
  }
  vanto::testing::ScopedEnv tmpdir({{"TMPDIR", (shm_tmp ? shm_tmp->path() : scene.tmp).string()}});
  const fs::path tmp = shm_tmp ? shm_tmp->path() : scene.tmp;
  const std::string out = run_in_child(ChildUser::Root, [&] {
    if (!shm_apart && !mount_private_tmpfs(scene.tmp)) return std::string("no tmpfs");
    if (device_of(tmp) == device_of(scene.applications)) return std::string("no tmpfs");
    const std::string swapped = swap_job(scene.bundle)();
    return fs::is_empty(tmp) ? swapped : swapped + " (working folders left)";
  });
  if (out == "no tmpfs")
    GTEST_SKIP() << "neither /dev/shm nor a mount of our own is another volume here";
  EXPECT_EQ(out, "[CrossesDevices] Invalid cross-device link (os error 18)");
  EXPECT_EQ(bundle_version(scene.bundle), "1.0");
  EXPECT_EQ(names_in(scene.applications), std::vector<std::string>{"quillo.app"});
  EXPECT_TRUE(scene.prompts().empty());
}

}  // namespace
}  // namespace vanto_updater
