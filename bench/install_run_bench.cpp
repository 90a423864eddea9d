// The whole-run benchmark: one install run of the installer (release check, download,
// verification, install, relaunch through the `open` stand-in) of a generated bundle's package
// from the release server on 127.0.0.1, against bench/install-run-pipeline, which does the same
// with curl, minisign -V, tar -xzf and mv, from the same server and package. Each side starts
// from the same small old bundle in a scratch Applications folder. After a warm-up of each,
// the two run in turns; printed are the min, median and max of the per-pair time ratios and
// the installer's peak resident memory, with their targets. Exits 1 when a target is missed or
// a step fails.
//
//   install_run_bench [--pairs N] [--scale X]
//
// The installer runs without its window, as the install sequence's test program, which takes
// the endpoint and the public key on its command line; its peak memory is its own VmHWM as the
// `open` stand-in reads it when called, the run's last act.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_result.hpp"
#include "bundle_generator.hpp"
#include "paired_runs.hpp"
#include "program_run.hpp"
#include "report_rows.hpp"
#include "scratch_folder.hpp"
#include "testing/scoped_env.hpp"
#include "window_testing/child_process.hpp"
#include "write_back.hpp"

namespace vanto_bench {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vanto::Err;
using vanto::MessageFailure;

constexpr const char* VERSION = "2.0.0";

// The files and folders of one benchmark run, all in one scratch folder on one volume.
struct Scene {
  fs::path package;            // release/quillo-2.0.0.tar.gz, made by GNU tar and gzip
  fs::path pki;                // the test certificate authority and the server's certificate
  fs::path applications;       // holds the bundle
  fs::path bundle;             // applications/quillo.app
  fs::path old_bundle;         // copied to the bundle path before each run: the installer's bundle
  fs::path work;               // the pipeline's folder
  fs::path tmp;                // TMPDIR of the installer
  fs::path peak;               // where the `open` stand-in writes the installer's peak memory
  std::string public_key{};    // the base64 text of the key file
  std::string key_line{};      // its key line, for minisign -P
  std::string endpoint{};      // the installer's endpoint template, once the server listens
  std::string manifest_url{};  // what the installer makes of it, for the pipeline
};

Result<std::string> read_line(const fs::path& file, int line_number) {
  std::ifstream in(file);
  std::string line;
  for (int i = 0; i < line_number && std::getline(in, line); ++i) {
  }
  if (!in)
    return Err(
        MessageFailure("cannot read line " + std::to_string(line_number) + " of " + file.string()));
  return line;
}

// The old bundle: the installer's own program in a quillo.app beside an Info.plist.
Result<void> make_old_bundle(const fs::path& bundle) {
  std::error_code error;
  fs::create_directories(bundle / "Contents" / "MacOS", error);
  fs::copy_file(INSTALL_RUN_PROGRAM, bundle / "Contents" / "MacOS" / "quillo", error);
  std::ofstream(bundle / "Contents" / "Info.plist") << "<plist>installer</plist>\n";
  if (error) return Err(MessageFailure("cannot make the old bundle: " + error.message()));
  return {};
}

Result<BundleFigures> make_scene(const fs::path& root, double scale, Scene* scene) {
  *scene = Scene{
      .package = root / "release" / (std::string("quillo-") + VERSION + ".tar.gz"),
      .pki = root / "pki",
      .applications = root / "Applications",
      .bundle = root / "Applications" / "quillo.app",
      .old_bundle = root / "old" / "quillo.app",
      .work = root / "work",
      .tmp = root / "tmp",
      .peak = root / "peak",
  };
  auto figures = generate_bundle(root / "source" / "quillo.app", scale);
  if (!figures) return figures;
  std::error_code error;
  for (const fs::path& folder : {scene->applications, scene->work, scene->tmp, root / "release"})
    fs::create_directories(folder, error);
  const fs::path keys = root / "keys";
  auto made = run_all_checked({
      {"tar", "-czf", scene->package, "-C", root / "source", "quillo.app"},
      {"minisign", "-G", "-W", "-p", keys.string() + ".pub", "-s", keys.string() + ".key"},
      {"minisign", "-S", "-s", keys.string() + ".key", "-m", scene->package},
      {MAKE_TEST_CERTIFICATES, scene->pki},
  });
  if (!made) return Err(std::move(made).error());
  fs::remove_all(root / "source", error);
  auto key_line = read_line(keys.string() + ".pub", 2);
  if (!key_line) return Err(std::move(key_line).error());
  scene->key_line = *key_line;
  auto key_file = run_checked({"base64", "-w0", keys.string() + ".pub"});
  if (!key_file) return Err(std::move(key_file).error());
  scene->public_key = key_file->out;
  if (auto old = make_old_bundle(scene->old_bundle); !old) return Err(std::move(old).error());
  return figures;
}

// The release server at full speed, until the value ends.
class ReleaseServer {
 public:
  static Result<std::unique_ptr<ReleaseServer>> start(const Scene& scene, const fs::path& root) {
    const fs::path port_file = root / "port";
    auto server = std::unique_ptr<ReleaseServer>(new ReleaseServer);
    server->process_ =
        std::make_unique<vanto::window_testing::ChildProcess>(std::vector<std::string>{
            RELEASE_SERVER, "--cert", scene.pki / "server.pem", "--key", scene.pki / "server.key",
            "--package", scene.package, "--signature", scene.package.string() + ".minisig",
            "--version", VERSION, "--port-file", port_file});
    for (int i = 0; i < 500 && !fs::exists(port_file); ++i) {
      if (server->process_->wait(0ms)) break;
      std::this_thread::sleep_for(10ms);
    }
    auto port = read_line(port_file, 1);
    if (!port) return Err(MessageFailure("the release server did not start"));
    server->port_ = *port;
    return server;
  }

  const std::string& port() const { return port_; }

 private:
  ReleaseServer() = default;
  std::unique_ptr<vanto::window_testing::ChildProcess> process_;  // killed when dropped
  std::string port_;
};

// Removes what the step before left and puts a fresh old bundle in place.
Result<void> reset(const Scene& scene) {
  std::error_code ignored;
  for (const fs::path& folder : {scene.bundle, scene.work, scene.tmp})
    fs::remove_all(folder, ignored);
  fs::create_directory(scene.work, ignored);
  fs::create_directory(scene.tmp, ignored);
  fs::remove(scene.peak, ignored);
  if (auto copied = run_checked({"cp", "-R", scene.old_bundle, scene.bundle}); !copied)
    return Err(std::move(copied).error());
  write_back(scene.applications);
  return {};
}

Result<void> check_installed(const Scene& scene) {
  if (!fs::exists(scene.bundle / "Contents" / "Frameworks"))
    return Err(MessageFailure("the run left no new bundle at " + scene.bundle.string()));
  return {};
}

// One installer run: its seconds, start to exit; its peak memory is added to `peaks`.
Result<double> run_ours(const Scene& scene, std::vector<std::uint64_t>* peaks) {
  if (auto ready = reset(scene); !ready) return Err(std::move(ready).error());
  auto run = run_checked({(scene.bundle / "Contents" / "MacOS" / "quillo").string(), scene.endpoint,
                          scene.public_key});
  if (!run) return Err(std::move(run).error());
  if (auto installed = check_installed(scene); !installed) return Err(std::move(installed).error());
  std::uint64_t bytes = 0;
  std::ifstream(scene.peak) >> bytes;
  if (bytes == 0) return Err(MessageFailure("the open stand-in wrote no peak memory"));
  peaks->push_back(bytes);
  return run->seconds;
}

Result<double> run_pipeline(const Scene& scene) {
  if (auto ready = reset(scene); !ready) return Err(std::move(ready).error());
  auto run = run_checked({INSTALL_RUN_PIPELINE, scene.manifest_url, scene.key_line,
                          scene.pki / "ca.pem", scene.bundle, scene.work});
  if (!run) return Err(std::move(run).error());
  if (auto installed = check_installed(scene); !installed) return Err(std::move(installed).error());
  return run->seconds;
}

bool report(const Pairs& pairs, std::uint64_t peak, const BundleFigures& bundle,
            std::uint64_t package_bytes) {
  std::printf(
      "whole install run of a %.1f MB bundle (%llu files, %llu folders, %llu links) from a "
      "%.1f MB package over HTTPS on 127.0.0.1, %zu pairs after a warm-up of each\n\n",
      static_cast<double>(bundle.bytes) / 1e6, static_cast<unsigned long long>(bundle.files),
      static_cast<unsigned long long>(bundle.folders),
      static_cast<unsigned long long>(bundle.links), static_cast<double>(package_bytes) / 1e6,
      pairs.ours.size());
  print_figures_head("figure (ratio per pair)");
  const bool time_met = print_ratio_row("installer run / pipeline",
                                        spread_of(ratios(pairs.ours, pairs.reference)), 0.75);
  const bool memory_met =
      print_memory_row("installer's peak resident memory (VmHWM, max)", peak, package_bytes);
  std::printf("\ntimes (min, median, max):\n");
  print_seconds_row("installer run, start to exit", pairs.ours);
  print_seconds_row("curl, minisign -V, tar -xzf, mv, open", pairs.reference);
  return time_met && memory_met;
}

struct Options {
  int pairs = MIN_PAIRS;
  double scale = 1.0;
};

std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view word = argv[i];
    if (word == "--pairs")
      options.pairs = std::atoi(argv[i + 1]);
    else if (word == "--scale")
      options.scale = std::atof(argv[i + 1]);
    else
      return std::nullopt;
  }
  if (argc % 2 == 0 || options.pairs < MIN_PAIRS || options.scale <= 0) return std::nullopt;
  return options;
}

int fail(const MessageFailure& failure) {
  std::fprintf(stderr, "install_run_bench: %s\n", failure.message().c_str());
  return 1;
}

int run(int argc, char** argv) {
  const std::optional<Options> options = parse_options(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: install_run_bench [--pairs N (at least %d)] [--scale X]\n",
                 MIN_PAIRS);
    return 2;
  }
  auto scratch = ScratchFolder::create("install-run-bench");
  if (!scratch) return fail(scratch.error());
  const fs::path& root = (*scratch)->path();
  Scene scene;
  auto bundle = make_scene(root, options->scale, &scene);
  if (!bundle) return fail(bundle.error());
  auto server = ReleaseServer::start(scene, root);
  if (!server) return fail(server.error());
  const std::string origin = "https://127.0.0.1:" + (*server)->port();
  scene.endpoint = origin + "/update/{{target}}-{{arch}}/{{current_version}}";
  scene.manifest_url = origin + "/update/macos-x86_64/0.0.0";

  // The installer's environment: the test authority trusted, its working folders beside the
  // Applications folder, the `open` stand-in first on PATH, no proxy (the proxy variables that
  // the tests clear).
  setenv("SSL_CERT_FILE", (scene.pki / "ca.pem").c_str(), 1);
  setenv("SSL_CERT_DIR", (scene.pki / "ca-dir").c_str(), 1);
  setenv("TMPDIR", scene.tmp.c_str(), 1);
  setenv("PATH", (std::string(OPEN_STAND_IN_DIR) + ":" + std::getenv("PATH")).c_str(), 1);
  setenv("VANTO_OPEN_PARENT_PEAK", scene.peak.c_str(), 1);
  for (const char* proxy : vanto::testing::PROXY_VARIABLES) unsetenv(proxy);

  std::vector<std::uint64_t> peaks;
  auto pairs = run_pairs(
      options->pairs, [&] { return run_pipeline(scene); }, [&] { return run_ours(scene, &peaks); });
  if (!pairs) return fail(pairs.error());
  // The warm-up's peak is not counted.
  const std::uint64_t peak = *std::max_element(peaks.begin() + 1, peaks.end());
  return report(*pairs, peak, *bundle, fs::file_size(scene.package)) ? 0 : 1;
}

}  // namespace
}  // namespace vanto_bench

int main(int argc, char** argv) { return vanto_bench::run(argc, argv); }
