#pragma once

// What the install tests share: a scene of an Applications folder holding the bundle, a
// temporary folder for the working folders (TMPDIR) and the `osascript` stand-in first on
// PATH, and the bundles that they move.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/failure.hpp"
#include "core/io_error.hpp"
#include "core/result.hpp"
#include "install/swap_bundle.hpp"
#include "install/working_folders.hpp"
#include "testing/argument_log.hpp"
#include "testing/files.hpp"
#include "testing/forked_child.hpp"
#include "testing/scoped_env.hpp"
#include "testing/scratch_dir.hpp"

namespace vanto_updater::install_testing {

namespace fs = std::filesystem;
using vanto::testing::ChildUser;
using vanto::testing::NOBODY;

// A bundle (made where missing) whose Contents/version reads `version`, with an executable
// and a framework's current-version link.
inline void write_bundle(const fs::path& bundle, const std::string& version) {
  const fs::path versions = bundle / "Contents" / "Frameworks" / "Q.framework" / "Versions";
  fs::create_directories(bundle / "Contents" / "MacOS");
  fs::create_directories(versions / "A");
  std::ofstream(bundle / "Contents" / "version") << version;
  std::ofstream(bundle / "Contents" / "MacOS" / "quillo") << "#!/bin/sh\n";
  fs::create_directory_symlink("A", versions / "Current");
}

// What the bundle's Contents/version reads; empty when there is none.
inline std::string bundle_version(const fs::path& bundle) {
  return vanto::testing::read_file(bundle / "Contents" / "version");
}

// Gives `path` and everything in it to `uid` (and the group of the same number).
inline void give_tree(const fs::path& path, uid_t uid) {
  if (lchown(path.c_str(), uid, uid) != 0) throw std::runtime_error("lchown " + path.string());
  if (fs::is_directory(fs::symlink_status(path)))
    for (const fs::directory_entry& entry : fs::directory_iterator(path)) give_tree(entry, uid);
}

inline uid_t owner_of(const fs::path& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 ? status.st_uid : static_cast<uid_t>(-1);
}

using vanto::testing::names_in;

// How a failure reads in the tests: "[Kind] message: cause".
inline std::string outcome(const vanto::Result<void, vanto::IoError>& result) {
  if (result) return "done";
  return "[" + std::string(vanto::name(result.error().kind())) + "] " +
         vanto::render_chain(result.error());
}

// Fills an extract folder in place of the unpack.
using Prepare = std::function<void(const fs::path& extract_folder)>;

// The swap as the install does it, to be run in a child: the working folders made, the extract
// folder filled by `prepare` (by default with the bundle "2.0"), the swap, the folders
// released. Returns the swap's outcome.
inline std::function<std::string()> swap_job(const fs::path& bundle, Prepare prepare = nullptr) {
  return [bundle, prepare] {
    auto folders = WorkingFolders::create();
    if (!folders) return "no working folders: " + vanto::render_chain(folders.error());
    if (prepare)
      prepare(folders->extract.path());
    else
      write_bundle(folders->extract.path(), "2.0");
    return outcome(swap_bundle(bundle, *folders));
  };
}

// The folder names of a scene; the defaults are plain, others may hold any character.
struct SceneNames {
  std::string applications = "Applications";
  std::string bundle = "quillo.app";
  std::string tmp = "tmp";
};

// A scratch folder that NOBODY can search, holding the Applications folder (owned by root,
// mode 0o755, so that NOBODY cannot rename what it holds), the old bundle "1.0" in it, the
// temporary folder (mode 0o777, TMPDIR) and the stand-in's log folder (mode 0o777). PATH
// starts with the `osascript` stand-in; its log is on and the cancelled prompt off.
struct Scene {
  explicit Scene(const SceneNames& names = {})
      : applications(scratch / names.applications),
        bundle(applications / names.bundle),
        tmp(scratch / names.tmp),
        log(scratch / "log" / "osascript.log"),
        env{{"PATH", std::string(OSASCRIPT_STAND_IN_DIR) + ":" + std::getenv("PATH")},
            {"TMPDIR", tmp.string()},
            {"VANTO_OSASCRIPT_LOG", log.string()},
            {"VANTO_OSASCRIPT_CANCEL", std::nullopt}} {
    fs::permissions(scratch.path(), fs::perms(0755));
    for (const fs::path& folder : {applications, tmp, log.parent_path()})
      fs::create_directories(folder);
    fs::permissions(tmp, fs::perms::all);
    fs::permissions(log.parent_path(), fs::perms::all);
    write_bundle(bundle, "1.0");
  }

  // The administrator prompts asked for: the stand-in's records.
  std::vector<vanto::testing::ArgumentRecord> prompts() const {
    return vanto::testing::read_argument_records(log);
  }
  // Whether the temporary folder holds nothing: both working folders gone.
  bool tmp_is_empty() const { return fs::is_empty(tmp); }

  vanto::testing::ScratchDir scratch;
  const fs::path applications;
  const fs::path bundle;
  const fs::path tmp;
  const fs::path log;
  vanto::testing::ScopedEnv env;
};

}  // namespace vanto_updater::install_testing
