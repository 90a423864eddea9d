// The install benchmark: a generated bundle packed by GNU tar and gzip, installed by
// Update::install in a child of its own (into a bundle path in a scratch Applications folder,
// over a fresh old bundle each time), in the same rounds as `tar -xzf` of the same package into
// a folder followed by `mv` into place, and as the floor: `igzip -d` of the package to
// /dev/null plus `tar -xf` of the inflated archive into a folder. After a warm-up round, each
// round runs the three in turn, in alternating order, and gives one ratio per comparison;
// printed are the min, median and max of the ratios with their targets. Exits 1 when a target
// is missed or a step fails.
//
//   install_bench [--rounds N (11 by default, and no fewer)] [--scale X] [--old-bundle small|full]
//
// The old bundle is by default a small one (the install's removal of it costs next to
// nothing); with "full" it is a copy of the new one, whose removal the install then pays for.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_result.hpp"
#include "bundle_generator.hpp"
#include "paired_runs.hpp"
#include "peak_memory.hpp"
#include "program_run.hpp"
#include "report_rows.hpp"
#include "scratch_folder.hpp"
#include "update_record.hpp"
#include "write_back.hpp"

namespace vanto_bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vanto::Err;
using vanto::MessageFailure;

constexpr const char* INSTALL_ONCE = "--install-once";

Result<vanto_updater::PackageBuffer> read_package(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0) return Err(MessageFailure("cannot open " + path.string()));
  vanto_updater::PackageBuffer package;
  for (;;) {
    if (!package.make_room(static_cast<std::uint64_t>(status.st_size)))
      return Err(MessageFailure("no memory for the package"));
    const std::span<char> room = package.free_space();
    const ssize_t n = read(fd, room.data(), room.size());
    if (n < 0) return Err(MessageFailure("cannot read " + path.string()));
    if (n == 0) break;
    package.commit(static_cast<std::size_t>(n));
  }
  close(fd);
  return package;
}

// The child's part: one install, as the installer makes it after the download. Prints the
// seconds that Update::install took and the peak resident memory of the process.
int install_once(const fs::path& package_file, const fs::path& bundle) {
  auto package = read_package(package_file);
  if (!package) {
    std::fprintf(stderr, "install_bench: %s\n", package.error().message().c_str());
    return 1;
  }
  const vanto_updater::Update update =
      update_record("https://updates.invalid/package", "", "", bundle);
  const Clock::time_point start = Clock::now();
  auto installed = update.install(std::move(*package));
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!installed) {
    std::fprintf(stderr, "install_bench: install failed: %s\n",
                 vanto::render_chain(installed.error()).c_str());
    return 1;
  }
  const std::optional<std::uint64_t> peak = own_peak_memory();
  if (!peak) {
    std::fprintf(stderr, "install_bench: the peak memory is not known here\n");
    return 1;
  }
  std::printf("%.9f %llu\n", seconds, static_cast<unsigned long long>(*peak));
  return 0;
}

// The folders and files of one benchmark run, all in one scratch folder on one volume.
struct Scene {
  fs::path package;       // package.tar.gz, made by GNU tar and gzip
  fs::path archive;       // package.tar, the package inflated by igzip
  fs::path applications;  // holds the bundle
  fs::path bundle;        // applications/quillo.app
  fs::path old_bundle;    // copied to the bundle path before each install
  fs::path work;          // where the references unpack
  fs::path tmp;           // TMPDIR of the installs
};

Result<BundleFigures> make_scene(const fs::path& root, double scale, bool full_old_bundle,
                                 Scene* scene) {
  *scene = Scene{
      .package = root / "package.tar.gz",
      .archive = root / "package.tar",
      .applications = root / "Applications",
      .bundle = root / "Applications" / "quillo.app",
      .old_bundle = root / "old" / "quillo.app",
      .work = root / "work",
      .tmp = root / "tmp",
  };
  auto figures = generate_bundle(root / "source" / "quillo.app", scale);
  if (!figures) return figures;
  std::error_code error;
  for (const fs::path& folder : {scene->applications, scene->work, scene->tmp})
    fs::create_directories(folder, error);
  auto made = run_all_checked({
      {"tar", "-czf", scene->package, "-C", root / "source", "quillo.app"},
      {"igzip", "-d", "-k", "-o", scene->archive, scene->package},
  });
  if (!made) return Err(std::move(made).error());
  fs::create_directory(scene->old_bundle.parent_path(), error);
  if (full_old_bundle) {
    fs::rename(root / "source" / "quillo.app", scene->old_bundle, error);
  } else {
    fs::create_directory(scene->old_bundle, error);
    std::ofstream(scene->old_bundle / "Info.plist") << "<plist>old</plist>\n";
  }
  fs::remove_all(root / "source", error);
  if (error) return Err(MessageFailure("cannot make the old bundle: " + error.message()));
  return figures;
}

// Removes what the step before left.
void clear(const Scene& scene) {
  std::error_code ignored;
  fs::remove_all(scene.bundle, ignored);
  fs::remove_all(scene.work, ignored);
  fs::create_directory(scene.work, ignored);
}

// One run of each step: the time that counts, and for ours what else the child reported.
struct OurRun {
  double install = 0;  // Update::install
  double process = 0;  // the child, start to exit
  std::uint64_t peak_resident = 0;
};

Result<OurRun> run_ours(const Scene& scene, const std::string& self) {
  clear(scene);
  if (auto copied = run_checked({"cp", "-R", scene.old_bundle, scene.bundle}); !copied)
    return Err(std::move(copied).error());
  write_back(scene.work);
  auto run = run_checked({self, INSTALL_ONCE, scene.package, scene.bundle});
  if (!run) return Err(std::move(run).error());
  OurRun ours;
  std::istringstream(run->out) >> ours.install >> ours.peak_resident;
  ours.process = run->seconds;
  if (!fs::is_regular_file(scene.bundle / "Contents" / "MacOS" / "quillo"))
    return Err(MessageFailure("the install left no new bundle"));
  return ours;
}

Result<double> run_timed(const Scene& scene,
                         const std::vector<std::vector<std::string>>& commands) {
  clear(scene);
  write_back(scene.work);
  double seconds = 0;
  for (const auto& command : commands) {
    auto run = run_checked(command);
    if (!run) return Err(std::move(run).error());
    seconds += run->seconds;
  }
  return seconds;
}

Result<double> run_tar_and_mv(const Scene& scene) {
  return run_timed(scene, {{"tar", "-xzf", scene.package, "-C", scene.work},
                           {"mv", scene.work / "quillo.app", scene.bundle}});
}

Result<double> run_floor(const Scene& scene) {
  return run_timed(scene, {{"igzip", "-d", "-q", "-f", "-o", "/dev/null", scene.package},
                           {"tar", "-xf", scene.archive, "-C", scene.work}});
}

struct Round {
  OurRun ours;
  double tar_and_mv = 0;
  double floor = 0;
};

// The three steps in turn: ours, then tar and mv, then the floor; backwards when not
// `forwards`, so that each comes first as often as the others.
Result<Round> run_round(const Scene& scene, const std::string& self, bool forwards) {
  Round round;
  const std::vector<std::function<Result<void>()>> steps = {
      [&]() -> Result<void> {
        auto run = run_ours(scene, self);
        if (!run) return Err(std::move(run).error());
        round.ours = *run;
        return {};
      },
      [&]() -> Result<void> {
        auto seconds = run_tar_and_mv(scene);
        if (!seconds) return Err(std::move(seconds).error());
        round.tar_and_mv = *seconds;
        return {};
      },
      [&]() -> Result<void> {
        auto seconds = run_floor(scene);
        if (!seconds) return Err(std::move(seconds).error());
        round.floor = *seconds;
        return {};
      },
  };
  for (std::size_t k = 0; k < steps.size(); ++k) {
    if (auto done = steps[forwards ? k : steps.size() - 1 - k](); !done)
      return Err(std::move(done).error());
  }
  return round;
}

bool report(const std::vector<Round>& rounds, const BundleFigures& bundle,
            std::uint64_t package_bytes, bool full_old_bundle) {
  std::vector<double> ours, tar, floor, process;
  std::uint64_t peak = 0;
  for (const Round& r : rounds) {
    ours.push_back(r.ours.install);
    process.push_back(r.ours.process);
    tar.push_back(r.tar_and_mv);
    floor.push_back(r.floor);
    peak = std::max(peak, r.ours.peak_resident);
  }
  std::printf(
      "install of a %.1f MB bundle (%llu files, %llu folders, %llu links) from a %.1f MB "
      "package over %s old bundle, %zu rounds after a warm-up\n\n",
      static_cast<double>(bundle.bytes) / 1e6, static_cast<unsigned long long>(bundle.files),
      static_cast<unsigned long long>(bundle.folders),
      static_cast<unsigned long long>(bundle.links), static_cast<double>(package_bytes) / 1e6,
      full_old_bundle ? "a full-size" : "a small", rounds.size());
  print_figures_head("figure (ratio per round)");
  bool all_met =
      print_ratio_row("Update::install / (tar -xzf + mv)", spread_of(ratios(ours, tar)), 0.70);
  all_met &= print_ratio_row("Update::install / (igzip -d + tar -xf)",
                             spread_of(ratios(ours, floor)), 1.2);
  all_met &= print_memory_row("peak resident memory (VmHWM, max)", peak, package_bytes);
  std::printf("\ntimes (min, median, max):\n");
  print_seconds_row("Update::install", ours);
  print_seconds_row("its child process, start to exit", process);
  print_seconds_row("tar -xzf + mv", tar);
  print_seconds_row("igzip -d to /dev/null + tar -xf", floor);
  return all_met;
}

struct Options {
  int rounds = MIN_PAIRS;
  double scale = 1.0;
  bool full_old_bundle = false;
};

std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view word = argv[i];
    if (word == "--rounds")
      options.rounds = std::atoi(argv[i + 1]);
    else if (word == "--scale")
      options.scale = std::atof(argv[i + 1]);
    else if (word == "--old-bundle" &&
             (argv[i + 1] == std::string_view("small") || argv[i + 1] == std::string_view("full")))
      options.full_old_bundle = argv[i + 1] == std::string_view("full");
    else
      return std::nullopt;
  }
  if (argc % 2 == 0 || options.rounds < MIN_PAIRS || options.scale <= 0) return std::nullopt;
  return options;
}

int fail(const MessageFailure& failure) {
  std::fprintf(stderr, "install_bench: %s\n", failure.message().c_str());
  return 1;
}

int run(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == INSTALL_ONCE) return install_once(argv[2], argv[3]);
  const std::optional<Options> options = parse_options(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: install_bench [--rounds N (at least %d)] [--scale X] "
                 "[--old-bundle small|full]\n",
                 MIN_PAIRS);
    return 2;
  }
  auto scratch = ScratchFolder::create("install-bench");
  if (!scratch) return fail(scratch.error());
  Scene scene;
  auto bundle = make_scene((*scratch)->path(), options->scale, options->full_old_bundle, &scene);
  if (!bundle) return fail(bundle.error());
  setenv("TMPDIR", scene.tmp.c_str(), 1);  // the working folders beside the Applications folder

  const std::string self = self_path(argv[0]);
  std::vector<Round> rounds;
  for (int i = 0; i <= options->rounds; ++i) {
    auto round = run_round(scene, self, i % 2 == 0);
    if (!round) return fail(round.error());
    if (i > 0) rounds.push_back(*round);  // the first is the warm-up
  }
  return report(rounds, *bundle, fs::file_size(scene.package), options->full_old_bundle) ? 0 : 1;
}

}  // namespace
}  // namespace vanto_bench

int main(int argc, char** argv) { return vanto_bench::run(argc, argv); }
