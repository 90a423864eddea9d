// The download-and-verify benchmark: a random package served from 127.0.0.1, fetched by curl
// and by the update engine's download, verified by minisign and by the engine's verifier, with
// the peak memory of one download. Prints each figure beside its target; exits 1 when a target
// is missed or a step fails.
//
//   download_bench [--size-mib N] [--runs N]

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base64/encode.hpp"
#include "bench_result.hpp"
#include "check/update.hpp"
#include "loopback_server.hpp"
#include "minisign/public_key.hpp"
#include "minisign/signature.hpp"
#include "program_run.hpp"
#include "scratch_folder.hpp"
#include "signature/verify_signature.hpp"
#include "update_record.hpp"

namespace download_bench {
namespace {

using Clock = std::chrono::steady_clock;
using vanto::Err;
using vanto::MessageFailure;
using vanto_bench::MIB;
using vanto_bench::Result;
using vanto_bench::run_checked;
using vanto_bench::ScratchFolder;
using vanto_bench::self_path;
constexpr const char* DOWNLOAD_ONCE = "--download-once";

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One figure: a step that returns the time it took, or a failure, and the best time so far.
struct Timing {
  double* best;
  std::function<Result<double>()> timed;
};

// Runs every step `runs` times and keeps the smallest time of each. The steps take turns, in
// their order and then backwards, so that a slow spell of the machine or the wake of the step
// before weighs on the two sides of a comparison (neighbours in the list) alike.
Result<void> best_in_turns(int runs, const std::vector<Timing>& timings) {
  for (const Timing& timing : timings) *timing.best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < runs; ++i) {
    for (std::size_t k = 0; k < timings.size(); ++k) {
      const Timing& timing = timings[i % 2 == 0 ? k : timings.size() - 1 - k];
      auto seconds = timing.timed();
      if (!seconds) return Err(std::move(seconds).error());
      *timing.best = std::min(*timing.best, *seconds);
    }
  }
  return {};
}

Result<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return Err(MessageFailure("cannot read " + path.string()));
  return text;
}

Result<void> write_random_file(const std::filesystem::path& path, std::uint64_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return Err(MessageFailure("cannot create " + path.string()));
  std::vector<unsigned char> block(8 * MIB);
  bool written = true;
  for (std::uint64_t left = size; left > 0 && written;) {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
    randombytes_buf(block.data(), n);
    written = std::fwrite(block.data(), 1, n, file) == n;
    left -= n;
  }
  if (std::fclose(file) != 0 || !written)
    return Err(MessageFailure("cannot write " + path.string()));
  return {};
}

// The key pair and the two signatures of the package, made by the minisign tool.
struct SignedPackage {
  std::filesystem::path package;
  std::filesystem::path public_key_file;
  std::filesystem::path prehashed_file;
  std::filesystem::path legacy_file;
  // Their base64 texts, as the manifest and the configuration carry them.
  std::string public_key;
  std::string prehashed;
  std::string legacy;
};

Result<SignedPackage> make_signed_package(const ScratchFolder& scratch, std::uint64_t size) {
  SignedPackage made{
      .package = scratch / "package.bin",
      .public_key_file = scratch / "key.pub",
      .prehashed_file = scratch / "package.prehashed.minisig",
      .legacy_file = scratch / "package.legacy.minisig",
      .public_key = {},
      .prehashed = {},
      .legacy = {},
  };
  const std::string secret_key_file = scratch / "key.sec";
  if (auto r = write_random_file(made.package, size); !r) return Err(std::move(r).error());
  const std::vector<std::vector<std::string>> commands = {
      {"minisign", "-G", "-W", "-p", made.public_key_file, "-s", secret_key_file},
      {"minisign", "-S", "-s", secret_key_file, "-m", made.package, "-x", made.prehashed_file},
      {"minisign", "-S", "-l", "-s", secret_key_file, "-m", made.package, "-x", made.legacy_file},
  };
  for (const auto& command : commands)
    if (auto r = run_checked(command); !r) return Err(std::move(r).error());
  for (auto [file, text] : {std::pair{&made.public_key_file, &made.public_key},
                            {&made.prehashed_file, &made.prehashed},
                            {&made.legacy_file, &made.legacy}}) {
    auto contents = read_file(*file);
    if (!contents) return Err(std::move(contents).error());
    *text = vanto::base64::encode(*contents);
  }
  return made;
}

vanto_updater::Update update_of(const std::string& url, const SignedPackage& made) {
  return vanto_bench::update_record(url, made.public_key, made.prehashed,
                                    "/Applications/quillo.app");
}

// One download's times: until the report of the read that found the end, and to the return
// of the call (with the verification).
struct DownloadTimes {
  double body = 0;
  double whole = 0;
};

Result<vanto_updater::PackageBuffer> download(const vanto_updater::Update& update,
                                              std::uint64_t size, DownloadTimes* times) {
  Clock::time_point start = Clock::now();
  Clock::time_point body_end;
  auto package =
      update.download_extended_inner([&body_end](std::size_t length, std::optional<std::uint64_t>) {
        if (length == 0) body_end = Clock::now();
      });
  Clock::time_point end = Clock::now();
  if (!package)
    return Err(MessageFailure("download failed: " + vanto::render_chain(package.error())));
  if (package->size() != size) return Err(MessageFailure("download returned a wrong size"));
  if (times != nullptr) {
    times->body = std::chrono::duration<double>(body_end - start).count();
    times->whole = std::chrono::duration<double>(end - start).count();
  }
  return std::move(*package);
}

// The child's part of the peak-memory figure: one download, nothing else.
int download_once(const std::string& url, const std::string& signature,
                  const std::string& public_key) {
  SignedPackage made;
  made.prehashed = signature;
  made.public_key = public_key;
  auto update = update_of(url, made);
  auto package = update.download_extended_inner();
  if (!package) {
    std::fprintf(stderr, "download failed: %s\n", vanto::render_chain(package.error()).c_str());
    return 1;
  }
  return 0;
}

struct Figures {
  double curl_body = 0;     // curl's own transfer time
  double curl_process = 0;  // curl's run, start to exit
  double ours_body = 0;     // to the last report
  double ours_whole = 0;    // with the verification
  double minisign_prehashed = 0;
  double minisign_legacy = 0;
  double ours_prehashed = 0;
  double ours_legacy = 0;
  double ed25519 = 0;          // crypto_sign_verify_detached over the package
  std::uint64_t peak_rss = 0;  // of a process that makes one download
};

Result<double> time_curl(const std::string& url, double* process_seconds) {
  auto run = run_checked({"curl", "-s", "-o", "/dev/null", "-w", "%{time_total}", url});
  if (!run) return Err(std::move(run).error());
  *process_seconds = std::min(*process_seconds, run->seconds);
  return std::strtod(run->out.c_str(), nullptr);
}

Result<double> time_our_verify(std::string_view package, const std::string& signature,
                               const std::string& public_key) {
  Clock::time_point start = Clock::now();
  auto verified = vanto_updater::verify_signature(package, signature, public_key);
  double seconds = seconds_since(start);
  if (!verified)
    return Err(MessageFailure("verification failed: " + vanto::render_chain(verified.error())));
  return seconds;
}

Result<double> time_ed25519(std::string_view package, const std::filesystem::path& signature_file,
                            const std::filesystem::path& public_key_file) {
  auto signature_text = read_file(signature_file);
  auto key_text = read_file(public_key_file);
  if (!signature_text || !key_text) return Err(MessageFailure("cannot read the key files"));
  auto signature = vanto::minisign::Signature::decode(*signature_text);
  auto key = vanto::minisign::PublicKey::decode(*key_text);
  if (!signature || !key) return Err(MessageFailure("cannot decode the key files"));
  Clock::time_point start = Clock::now();
  int verified = crypto_sign_verify_detached(signature->signature().data(),
                                             reinterpret_cast<const unsigned char*>(package.data()),
                                             package.size(), key->key().data());
  double seconds = seconds_since(start);
  if (verified != 0) return Err(MessageFailure("plain Ed25519 verification failed"));
  return seconds;
}

Result<Figures> measure(const SignedPackage& made, std::uint64_t size, int runs,
                        const std::string& self) {
  auto server = LoopbackServer::start(made.package);
  if (!server) return Err(std::move(server).error());
  const std::string url = (*server)->url();
  const vanto_updater::Update update = update_of(url, made);
  Figures figures;
  figures.curl_process = figures.ours_whole = std::numeric_limits<double>::infinity();
  auto downloaded = best_in_turns(
      runs, {
                {&figures.curl_body, [&] { return time_curl(url, &figures.curl_process); }},
                {&figures.ours_body,
                 [&]() -> Result<double> {
                   DownloadTimes times;
                   if (auto package = download(update, size, &times); !package)
                     return Err(std::move(package).error());
                   figures.ours_whole = std::min(figures.ours_whole, times.whole);
                   return times.body;
                 }},
            });
  if (!downloaded) return Err(std::move(downloaded).error());

  {
    auto package = download(update, size, nullptr);
    if (!package) return Err(std::move(package).error());
    const std::string_view bytes = package->view();
    auto minisign = [&made](const std::filesystem::path& signature) {
      return [&made, signature]() -> Result<double> {
        auto run = run_checked({"minisign", "-V", "-q", "-p", made.public_key_file, "-m",
                                made.package, "-x", signature});
        if (!run) return Err(std::move(run).error());
        return run->seconds;
      };
    };
    auto verified = best_in_turns(
        runs, {
                  {&figures.minisign_prehashed, minisign(made.prehashed_file)},
                  {&figures.ours_prehashed,
                   [&] { return time_our_verify(bytes, made.prehashed, made.public_key); }},
                  {&figures.ours_legacy,
                   [&] { return time_our_verify(bytes, made.legacy, made.public_key); }},
                  {&figures.ed25519,
                   [&] { return time_ed25519(bytes, made.legacy_file, made.public_key_file); }},
                  {&figures.minisign_legacy, minisign(made.legacy_file)},
              });
    if (!verified) return Err(std::move(verified).error());
  }

  // In a process of its own, so that nothing of this one counts.
  auto child = run_checked({self, DOWNLOAD_ONCE, url, made.prehashed, made.public_key});
  if (!child) return Err(std::move(child).error());
  figures.peak_rss = child->peak_rss_bytes;
  return figures;
}

bool print_table(const Figures& f, std::uint64_t size, int runs) {
  const double mib = static_cast<double>(size) / MIB;
  const double memory_limit = static_cast<double>(size + 64 * MIB);
  std::printf(
      "download and verification of a %.0f MiB package from 127.0.0.1, best of %d runs, "
      "%u cores\n\n",
      mib, runs, std::thread::hardware_concurrency());
  std::printf("%-42s %14s %14s %7s %8s  %s\n", "figure", "ours", "reference", "ratio", "target",
              "result");
  bool all_met = true;
  auto row = [&all_met](const char* name, const std::string& ours, const std::string& reference,
                        double ratio, const char* target, bool met) {
    all_met = all_met && met;
    std::printf("%-42s %14s %14s %7.3f %8s  %s\n", name, ours.c_str(), reference.c_str(), ratio,
                target, met ? "PASS" : "MISS");
  };
  auto rate = [mib](double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f MiB/s", mib / seconds);
    return std::string(text);
  };
  auto time = [](double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", seconds);
    return std::string(text);
  };
  auto megabytes = [](double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", bytes / MIB);
    return std::string(text);
  };
  const double download_ratio = f.curl_body / f.ours_body;
  row("download throughput (ours / curl)", rate(f.ours_body), rate(f.curl_body), download_ratio,
      ">= 0.95", download_ratio >= 0.95);
  const double prehashed_ratio = f.ours_prehashed / f.minisign_prehashed;
  row("pre-hashed verification (ours / minisign)", time(f.ours_prehashed),
      time(f.minisign_prehashed), prehashed_ratio, "<= 1.05", prehashed_ratio <= 1.05);
  const double legacy_ratio = f.ours_legacy / f.ed25519;
  row("legacy verification (ours / Ed25519)", time(f.ours_legacy), time(f.ed25519), legacy_ratio,
      "<= 1.05", legacy_ratio <= 1.05);
  const double memory_ratio = static_cast<double>(f.peak_rss) / memory_limit;
  row("download peak memory (ours / size+64 MiB)", megabytes(static_cast<double>(f.peak_rss)),
      megabytes(memory_limit), memory_ratio, "<= 1.00", memory_ratio <= 1.0);

  std::printf("\nalso measured:\n");
  std::printf("  curl, whole process run:                 %s (%s)\n", time(f.curl_process).c_str(),
              rate(f.curl_process).c_str());
  std::printf("  curl, its own transfer time:             %s\n", time(f.curl_body).c_str());
  std::printf("  our download, to the last report:        %s\n", time(f.ours_body).c_str());
  std::printf("  our download, with the verification:     %s\n", time(f.ours_whole).c_str());
  std::printf("  minisign -V of the legacy signature:     %s\n", time(f.minisign_legacy).c_str());
  return all_met;
}

struct Options {
  std::uint64_t size_mib = 512;
  int runs = 5;
};

std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    long value = std::strtol(argv[++i], nullptr, 10);
    if (value <= 0) return std::nullopt;
    if (word == "--size-mib") {
      options.size_mib = static_cast<std::uint64_t>(value);
    } else if (word == "--runs") {
      options.runs = static_cast<int>(value);
    } else {
      return std::nullopt;
    }
  }
  return options;
}

int run(int argc, char** argv) {
  // A client that goes away must not end the server.
  std::signal(SIGPIPE, SIG_IGN);
  if (sodium_init() < 0) {
    std::fprintf(stderr, "download_bench: libsodium cannot start\n");
    return 1;
  }
  if (argc == 5 && std::string_view(argv[1]) == DOWNLOAD_ONCE)
    return download_once(argv[2], argv[3], argv[4]);
  auto options = parse_options(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: download_bench [--size-mib N] [--runs N]\n");
    return 2;
  }
  const std::uint64_t size = options->size_mib * MIB;
  auto scratch = ScratchFolder::create("download-bench");
  if (!scratch) {
    std::fprintf(stderr, "download_bench: %s\n", scratch.error().message().c_str());
    return 1;
  }
  auto made = make_signed_package(**scratch, size);
  if (!made) {
    std::fprintf(stderr, "download_bench: %s\n", made.error().message().c_str());
    return 1;
  }
  auto figures = measure(*made, size, options->runs, self_path(argv[0]));
  if (!figures) {
    std::fprintf(stderr, "download_bench: %s\n", figures.error().message().c_str());
    return 1;
  }
  return print_table(*figures, size, options->runs) ? 0 : 1;
}

}  // namespace
}  // namespace download_bench

int main(int argc, char** argv) { return download_bench::run(argc, argv); }
