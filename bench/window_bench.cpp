// The installer window's frame behaviour, under Xvfb with the real shell and application object
// and a scripted worker per scenario, each run in a child process of its own:
//   idle    the installing and the failure screen wait: frames drawn and CPU used (target none)
//   motion  the animated finding screen: frames per second with the frame cap and without it
//   lock    a download that publishes after every 64 KiB read, the reads copied at memory speed
//           (far faster than a network delivers): how long the UI thread's phase copy (lock,
//           copy, unlock) takes, against the same copy with no publisher; and, for the worst
//           case, a flood of publications with no read between them
// Each figure over --runs runs (11 by default, and no fewer, after a warm-up), paired runs
// alternating, shown as min / median / max. Exits non-zero when a target is missed.

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/run_installer.hpp"
#include "exit/exit_process.hpp"
#include "paired_runs.hpp"
#include "scratch_folder.hpp"
#include "shell/run_native.hpp"
#include "window_testing/child_process.hpp"
#include "window_testing/xvfb_display.hpp"

namespace vanto_bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto SETTLE = 300ms;  // frames that follow a publication settle within this
constexpr auto MEASURE = 1000ms;

// Counted by the UI thread, read by the scenario's worker.
std::atomic<std::uint64_t> frames{0};
std::atomic<std::uint64_t> copies{0};
std::atomic<std::uint64_t> copy_max_ns{0};
std::atomic<std::uint64_t> copy_slow{0};  // copies over 100 microseconds

double cpu_seconds() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The installer's app with the UI thread's phase copy timed once more before each frame.
class MeasuredApp final : public vanto::shell::App {
 public:
  explicit MeasuredApp(std::unique_ptr<installer::InstallerApp> inner) : inner_(std::move(inner)) {}
  void update(vanto::shell::Ui& ui, vanto::shell::Frame& frame) override {
    const Clock::time_point start = Clock::now();
    const install::Phase copy = inner_->phase()->copy();
    const auto ns = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
    ++copies;
    copy_slow += ns > 100'000;
    for (std::uint64_t seen = copy_max_ns;
         ns > seen && !copy_max_ns.compare_exchange_weak(seen, ns);) {
    }
    ++frames;
    inner_->update(ui, frame);
  }

 private:
  std::unique_ptr<installer::InstallerApp> inner_;
};

// Prints the figures of the measured interval and ends the process.
[[noreturn]] void report(std::uint64_t frames_before, double cpu_before, Clock::time_point since,
                         std::uint64_t publications) {
  const double seconds = std::chrono::duration<double>(Clock::now() - since).count();
  std::printf(
      "fps=%.2f cpu=%.4f copy_max_us=%.2f copy_slow=%llu copies=%llu publications=%.0f\n",
      static_cast<double>(frames - frames_before) / seconds, (cpu_seconds() - cpu_before) / seconds,
      static_cast<double>(copy_max_ns) / 1000.0, static_cast<unsigned long long>(copy_slow.load()),
      static_cast<unsigned long long>(copies.load()), static_cast<double>(publications) / seconds);
  installer::exit_process(0);
}

// The worker of scenario `name`: it publishes, lets the frames settle, then measures.
installer::Worker scenario(const std::string& name) {
  return [name](install::SetPhase& set_phase) {
    if (name == "installing") set_phase(install::Installing{});
    if (name == "failed") set_phase(install::Failed{"Could not reach the update server."});
    if (name == "finding") set_phase(install::FindingLatest{});
    if (name == "download" || name == "flood")
      set_phase(install::Downloading{"1.2.3", 0, 512u << 20});
    std::this_thread::sleep_for(SETTLE);
    copy_max_ns = 0;
    copy_slow = 0;
    copies = 0;
    const std::uint64_t frames_before = frames;
    const double cpu_before = cpu_seconds();
    const Clock::time_point since = Clock::now();
    if (name != "download" && name != "flood") {
      std::this_thread::sleep_for(MEASURE);
      report(frames_before, cpu_before, since, 0);
    }
    // 64 KiB reads into a 64 MiB package buffer, over and over; the flood skips the reads.
    constexpr std::size_t READ = 65'536;
    const std::vector<char> network(READ, 'q');
    std::vector<char> package(name == "download" ? 64u << 20 : 0);
    std::uint64_t publications = 0;
    for (std::uint64_t downloaded = 0; Clock::now() - since < MEASURE; ++publications) {
      if (!package.empty())
        std::memcpy(&package[downloaded % package.size()], network.data(), READ);
      downloaded += READ;
      set_phase(install::Downloading{"1.2.3", downloaded, 512u << 20});
    }
    report(frames_before, cpu_before, since, publications);
  };
}

int run_scenario(const std::string& name, int max_fps) {
  vanto::shell::WindowOptions options = installer::window_options();
  options.max_frame_rate = max_fps;
  const installer::Worker worker = scenario(name);
  auto result = vanto::shell::run_native(
      installer::APP_NAME, options, [&](const vanto::shell::CreationContext& context) {
        return std::make_unique<MeasuredApp>(installer::create_installer_app(context, worker));
      });
  std::fprintf(stderr, "Error: %s\n", result ? "window closed" : result.error().debug().c_str());
  installer::exit_process(1);
}

// One child run of `name`: its figures by key.
std::map<std::string, double> run_child(const char* self, const std::string& name, int max_fps) {
  vanto::window_testing::ChildProcess child({self, "--scenario", name, std::to_string(max_fps)});
  child.close_input();
  const std::string line = child.read_rest(30s);
  child.wait(10s);
  std::map<std::string, double> figures;
  std::istringstream words(line);
  for (std::string word; words >> word;) {
    const std::size_t equals = word.find('=');
    if (equals != std::string::npos)
      figures[word.substr(0, equals)] = std::strtod(word.c_str() + equals + 1, nullptr);
  }
  if (figures.empty()) {
    std::fprintf(stderr, "window_bench: scenario %s gave no figures: %s\n", name.c_str(),
                 line.c_str());
    std::exit(2);
  }
  return figures;
}

bool all_met = true;

void row(const char* figure, const Spread& s, const char* unit, const char* target, bool met) {
  std::printf("%-46s %10.3f %10.3f %10.3f %-5s %-12s %s\n", figure, s.min, s.median, s.max, unit,
              target, met ? "PASS" : "MISS");
  all_met = all_met && met;
}

int run(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--scenario") == 0)
    return run_scenario(argv[2], std::atoi(argv[3]));
  const bool runs_given = argc == 3 && std::strcmp(argv[1], "--runs") == 0;
  const int runs = runs_given ? std::atoi(argv[2]) : MIN_PAIRS;
  if ((argc != 1 && !runs_given) || runs < MIN_PAIRS) {
    std::fprintf(stderr, "usage: window_bench [--runs N (at least %d)]\n", MIN_PAIRS);
    return 2;
  }

  auto scratch = ScratchFolder::create("window-bench");
  if (!scratch) {
    std::fprintf(stderr, "window_bench: %s\n", scratch.error().message().c_str());
    return 2;
  }
  const vanto::window_testing::XvfbDisplay display;
  setenv("DISPLAY", display.name().c_str(), 1);
  setenv("HOME", (**scratch / "home").c_str(), 1);
  setenv("XDG_DATA_HOME", (**scratch / "data").c_str(), 1);

  std::map<std::string, std::vector<double>> f;
  for (int run = -1; run < runs; ++run) {  // run -1 is the warm-up
    const auto installing = run_child(argv[0], "installing", 60);
    const auto failed = run_child(argv[0], "failed", 60);
    const auto capped = run_child(argv[0], "finding", 60);
    const auto uncapped = run_child(argv[0], "finding", 0);
    const auto idle_copy = run_child(argv[0], "finding", 60);
    const auto download = run_child(argv[0], "download", 60);
    const auto flooded = run_child(argv[0], "flood", 60);
    if (run < 0) continue;
    f["installing fps"].push_back(installing.at("fps"));
    f["installing cpu"].push_back(installing.at("cpu") * 100);
    f["failed fps"].push_back(failed.at("fps"));
    f["failed cpu"].push_back(failed.at("cpu") * 100);
    f["capped fps"].push_back(capped.at("fps"));
    f["capped cpu"].push_back(capped.at("cpu") * 100);
    f["uncapped fps"].push_back(uncapped.at("fps"));
    f["uncapped cpu"].push_back(uncapped.at("cpu") * 100);
    f["cap ratio"].push_back(uncapped.at("fps") / capped.at("fps"));
    f["idle copy max"].push_back(idle_copy.at("copy_max_us"));
    f["download copy max"].push_back(download.at("copy_max_us"));
    f["download copy ratio"].push_back(download.at("copy_max_us") / idle_copy.at("copy_max_us"));
    f["download slow share"].push_back(100.0 * download.at("copy_slow") /
                                       std::max(1.0, download.at("copies")));
    f["download fps"].push_back(download.at("fps"));
    f["download publications"].push_back(download.at("publications") / 1000.0);
    f["flood copy max"].push_back(flooded.at("copy_max_us"));
    f["flood publications"].push_back(flooded.at("publications") / 1000.0);
  }

  std::printf("window benchmark: %d runs of 1 s each per figure, after a warm-up\n", runs);
  std::printf("%-46s %10s %10s %10s %-5s %-12s\n", "figure", "min", "median", "max", "unit",
              "target");
  const Spread installing_fps = spread_of(f["installing fps"]);
  row("installing screen: frames while it waits", installing_fps, "fps", "0",
      installing_fps.max == 0);
  const Spread installing_cpu = spread_of(f["installing cpu"]);
  row("installing screen: CPU while it waits", installing_cpu, "%", "< 1",
      installing_cpu.median < 1);
  const Spread failed_fps = spread_of(f["failed fps"]);
  row("failure screen: frames while it waits", failed_fps, "fps", "0", failed_fps.max == 0);
  const Spread failed_cpu = spread_of(f["failed cpu"]);
  row("failure screen: CPU while it waits", failed_cpu, "%", "< 1", failed_cpu.median < 1);
  const Spread capped_fps = spread_of(f["capped fps"]);
  row("animated bar, capped at 60: frame rate", capped_fps, "fps", "50 to 61",
      capped_fps.median >= 50 && capped_fps.median <= 61);
  row("animated bar, capped at 60: CPU", spread_of(f["capped cpu"]), "%", "-", true);
  const Spread uncapped_fps = spread_of(f["uncapped fps"]);
  row("animated bar, no cap (Xvfb ignores vsync)", uncapped_fps, "fps", "> 60",
      uncapped_fps.median > 60);
  row("animated bar, no cap: CPU", spread_of(f["uncapped cpu"]), "%", "-", true);
  row("frame rate no cap / capped (paired)", spread_of(f["cap ratio"]), "x", "-", true);
  row("UI phase copy, no publisher: longest", spread_of(f["idle copy max"]), "us", "-", true);
  const Spread download_max = spread_of(f["download copy max"]);
  row("UI phase copy during a download: longest", download_max, "us", "< 1000",
      download_max.median < 1000);
  row("longest copy download / none (paired)", spread_of(f["download copy ratio"]), "x", "-", true);
  const Spread slow = spread_of(f["download slow share"]);
  row("UI phase copies over 100 us, download", slow, "%", "< 1", slow.median < 1);
  const Spread download_fps = spread_of(f["download fps"]);
  row("frames during the download", download_fps, "fps", "<= 61", download_fps.median <= 61);
  row("publications during the download", spread_of(f["download publications"]), "k/s", "-", true);
  row("UI phase copy under a flood: longest", spread_of(f["flood copy max"]), "us", "-", true);
  row("publications during the flood", spread_of(f["flood publications"]), "k/s", "-", true);
  return all_met ? 0 : 1;
}

}  // namespace
}  // namespace vanto_bench

int main(int argc, char** argv) { return vanto_bench::run(argc, argv); }
