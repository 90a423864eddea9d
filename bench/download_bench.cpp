// The download-and-verify benchmark: a random package served from 127.0.0.1, fetched by curl
// and by the update engine's download, verified by minisign, by the engine's verifier and by
// libsodium alone, with the peak memory of a download. Every comparison is a series of pairs,
// one warm-up each and then the two sides in turns, and shows the median of the per-pair
// ratios with their minimum and maximum beside its target. Exits 1 when a target is missed or
// a step fails.
//
//   download_bench [--size-mib N] [--pairs N]

#include <fcntl.h>
#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "base64/encode.hpp"
#include "bench_result.hpp"
#include "check/update.hpp"
#include "loopback_server.hpp"
#include "minisign/public_key.hpp"
#include "minisign/signature.hpp"
#include "paired_runs.hpp"
#include "peak_memory.hpp"
#include "program_run.hpp"
#include "scratch_folder.hpp"
#include "signature/verify_signature.hpp"
#include "testing/scoped_env.hpp"
#include "update_record.hpp"

namespace vanto_bench {
namespace {

using Clock = std::chrono::steady_clock;
using vanto::Err;
using vanto::MessageFailure;

constexpr const char* DOWNLOAD_ONCE = "--download-once";
constexpr const char* VERIFY_ONCE = "--verify-once";

double seconds_between(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double>(end - start).count();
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
  auto signed_by_tool = run_all_checked({
      {"minisign", "-G", "-W", "-p", made.public_key_file, "-s", secret_key_file},
      {"minisign", "-S", "-s", secret_key_file, "-m", made.package, "-x", made.prehashed_file},
      {"minisign", "-S", "-l", "-s", secret_key_file, "-m", made.package, "-x", made.legacy_file},
  });
  if (!signed_by_tool) return Err(std::move(signed_by_tool).error());
  for (auto [file, text] : {std::pair{&made.public_key_file, &made.public_key},
                            {&made.prehashed_file, &made.prehashed},
                            {&made.legacy_file, &made.legacy}}) {
    auto contents = read_file(*file);
    if (!contents) return Err(std::move(contents).error());
    *text = vanto::base64::encode(*contents);
  }
  return made;
}

// The child's part of a download pair: one download in a fresh process, timed from the
// request to the report of the read that found the end (the verification after it is not
// counted); prints that time and the process's own peak memory.
int download_once(const std::string& url, const std::string& signature,
                  const std::string& public_key) {
  const vanto_updater::Update update =
      update_record(url, public_key, signature, "/Applications/quillo.app");
  const Clock::time_point start = Clock::now();
  Clock::time_point body_end = start;
  auto package =
      update.download_extended_inner([&body_end](std::size_t length, std::optional<std::uint64_t>) {
        if (length == 0) body_end = Clock::now();
      });
  if (!package) {
    std::fprintf(stderr, "download failed: %s\n", vanto::render_chain(package.error()).c_str());
    return 1;
  }
  const std::optional<std::uint64_t> peak = own_peak_memory();
  if (!peak) {
    std::fprintf(stderr, "the peak memory is not known here\n");
    return 1;
  }
  std::printf("%.9f %llu\n", seconds_between(start, body_end),
              static_cast<unsigned long long>(*peak));
  return 0;
}

// The child's part of a whole-process verification pair: the package file, mapped, verified
// as the engine verifies a downloaded package. Exits 0 when it verifies.
int verify_once(const std::string& package_file, const std::string& signature,
                const std::string& public_key) {
  const int fd = open(package_file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  const bool readable = fd >= 0 && fstat(fd, &info) == 0 && info.st_size > 0;
  const auto size = static_cast<std::size_t>(info.st_size);
  void* mapped = readable ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
  if (fd >= 0) close(fd);
  if (mapped == MAP_FAILED) {
    std::fprintf(stderr, "cannot map %s\n", package_file.c_str());
    return 1;
  }
  auto verified = vanto_updater::verify_signature(
      std::string_view(static_cast<const char*>(mapped), size), signature, public_key);
  munmap(mapped, size);
  if (!verified) {
    std::fprintf(stderr, "verification failed: %s\n",
                 vanto::render_chain(verified.error()).c_str());
    return 1;
  }
  return 0;
}

// Times `work`, which tells whether it succeeded.
template <class Work>
Result<double> timed(const char* what, Work work) {
  const Clock::time_point start = Clock::now();
  const bool ok = work();
  const double seconds = seconds_between(start, Clock::now());
  if (!ok) return Err(MessageFailure(std::string(what) + " failed"));
  return seconds;
}

std::string rate_text(double mib, double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f MiB/s", mib / seconds);
  return text;
}

std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", seconds);
  return text;
}

std::string mib_text(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", bytes / MIB);
  return text;
}

// One comparison as the table shows it.
struct Row {
  std::string figure;
  std::string ours;       // the median of our side
  std::string reference;  // the median of the other side
  Spread ratio;           // of the per-pair ratios, ours against the reference
  bool at_least;          // the target is a floor; otherwise a ceiling
  double target;          // for the median ratio

  bool met() const { return at_least ? ratio.median >= target : ratio.median <= target; }
};

struct Bench {
  SignedPackage made;
  std::uint64_t size = 0;
  int pairs = 0;
  std::string self;  // this program, for its child modes
  std::string url;
  std::vector<double> peaks;  // of every download child but the warm-ups

  double mib() const { return static_cast<double>(size) / MIB; }

  // Download pairs against curl writing its body to `output`: our throughput over curl's,
  // each side's own time for the transfer.
  Result<Row> download(const char* figure, const std::string& output, double target) {
    const Step curl = [&]() -> Result<double> {
      auto run = run_checked({"curl", "-s", "-o", output, "-w", "%{time_total}", url});
      if (!run) return Err(std::move(run).error());
      // Each run writes its file anew, into fresh memory.
      if (output != "/dev/null") std::filesystem::remove(output);
      return std::strtod(run->out.c_str(), nullptr);
    };
    std::vector<double> series_peaks;
    const Step ours = [&]() -> Result<double> {
      auto run = run_checked({self, DOWNLOAD_ONCE, url, made.prehashed, made.public_key});
      if (!run) return Err(std::move(run).error());
      char* end = nullptr;
      const double seconds = std::strtod(run->out.c_str(), &end);
      const double peak = std::strtod(end, nullptr);
      if (seconds <= 0 || peak <= 0)
        return Err(MessageFailure("the download child printed no figures"));
      series_peaks.push_back(peak);
      return seconds;
    };
    auto runs = run_pairs(pairs, curl, ours);
    if (!runs) return Err(std::move(runs).error());
    // The first of ours was the warm-up.
    peaks.insert(peaks.end(), series_peaks.begin() + 1, series_peaks.end());
    return Row{figure,
               rate_text(mib(), spread_of(runs->ours).median),
               rate_text(mib(), spread_of(runs->reference).median),
               spread_of(ratios(runs->reference, runs->ours)),
               true,
               target};
  }

  // Verification pairs: our time over the reference's.
  Result<Row> verification(const char* figure, const Step& reference, const Step& ours) const {
    auto runs = run_pairs(pairs, reference, ours);
    if (!runs) return Err(std::move(runs).error());
    return Row{figure,
               seconds_text(spread_of(runs->ours).median),
               seconds_text(spread_of(runs->reference).median),
               spread_of(ratios(runs->ours, runs->reference)),
               false,
               1.05};
  }

  // Whole process against whole process: minisign -V of the file against our verifier in a
  // child of its own, over the same file.
  Result<Row> verification_of_processes() const {
    const Step minisign = [&]() -> Result<double> {
      auto run = run_checked({"minisign", "-V", "-q", "-p", made.public_key_file, "-m",
                              made.package, "-x", made.prehashed_file});
      if (!run) return Err(std::move(run).error());
      return run->seconds;
    };
    const Step ours = [&]() -> Result<double> {
      auto run = run_checked({self, VERIFY_ONCE, made.package, made.prehashed, made.public_key});
      if (!run) return Err(std::move(run).error());
      return run->seconds;
    };
    return verification("pre-hashed, whole process (ours / minisign)", minisign, ours);
  }

  // In process against in process, over the package in memory: our verifier against the work
  // that no verifier can skip, libsodium's BLAKE2b-512 of the package (pre-hashed) or its
  // Ed25519 check of the package (legacy).
  Result<std::vector<Row>> verification_in_process() const {
    auto package = read_file(made.package);
    auto legacy_file = read_file(made.legacy_file);
    auto key_file = read_file(made.public_key_file);
    if (!package || !legacy_file || !key_file) return Err(MessageFailure("cannot read the files"));
    auto legacy = vanto::minisign::Signature::decode(*legacy_file);
    auto key = vanto::minisign::PublicKey::decode(*key_file);
    if (!legacy || !key) return Err(MessageFailure("cannot decode the key files"));
    const auto* bytes = reinterpret_cast<const unsigned char*>(package->data());
    const std::string_view view = *package;

    const Step blake2b = [&] {
      return timed("BLAKE2b-512", [&] {
        unsigned char hash[crypto_generichash_BYTES_MAX];
        return crypto_generichash(hash, sizeof hash, bytes, view.size(), nullptr, 0) == 0;
      });
    };
    const Step ed25519 = [&] {
      return timed("Ed25519", [&] {
        return crypto_sign_verify_detached(legacy->signature().data(), bytes, view.size(),
                                           key->key().data()) == 0;
      });
    };
    const auto ours = [&](const std::string& signature) -> Step {
      return [&, signature] {
        return timed("our verification", [&] {
          return bool(vanto_updater::verify_signature(view, signature, made.public_key));
        });
      };
    };
    std::vector<Row> rows;
    for (auto [figure, floor, signature] :
         {std::tuple{"pre-hashed, in process (ours / BLAKE2b-512)", &blake2b, &made.prehashed},
          std::tuple{"legacy, in process (ours / Ed25519)", &ed25519, &made.legacy}}) {
      auto row = verification(figure, *floor, ours(*signature));
      if (!row) return Err(std::move(row).error());
      rows.push_back(std::move(*row));
    }
    return rows;
  }

  // Our peak memory in every download against the package plus 64 MiB.
  Row peak_memory() const {
    const double limit = static_cast<double>(size + 64 * MIB);
    std::vector<double> shares;
    for (double peak : peaks) shares.push_back(peak / limit);
    return Row{"download peak memory (ours / size + 64 MiB)",
               mib_text(spread_of(peaks).median),
               mib_text(limit),
               spread_of(shares),
               false,
               1.0};
  }
};

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  if (!(in >> one >> five >> fifteen)) return "unknown";
  return one + " " + five + " " + fifteen;
}

bool print_table(const std::vector<Row>& rows) {
  std::printf("%-46s %12s %12s  %-25s %8s  %s\n", "figure", "ours", "reference",
              "ratio min / median / max", "target", "result");
  bool all_met = true;
  for (const Row& row : rows) {
    char spread[64], target[16];
    std::snprintf(spread, sizeof spread, "%.3f / %.3f / %.3f", row.ratio.min, row.ratio.median,
                  row.ratio.max);
    std::snprintf(target, sizeof target, "%s %.2f", row.at_least ? ">=" : "<=", row.target);
    std::printf("%-46s %12s %12s  %-25s %8s  %s\n", row.figure.c_str(), row.ours.c_str(),
                row.reference.c_str(), spread, target, row.met() ? "PASS" : "MISS");
    all_met = all_met && row.met();
  }
  return all_met;
}

Result<std::vector<Row>> measure(Bench& bench) {
  auto server = LoopbackServer::start(bench.made.package);
  if (!server) return Err(std::move(server).error());
  bench.url = (*server)->url();

  std::vector<Row> rows;
  auto to_null = bench.download("download, curl to /dev/null (ours / curl)", "/dev/null", 0.80);
  if (!to_null) return Err(std::move(to_null).error());
  rows.push_back(std::move(*to_null));
  auto memory = ScratchFolder::create_in_memory("download-bench");
  if (memory) {
    auto to_tmpfs = bench.download("download, curl to a tmpfs file (ours / curl)",
                                   **memory / "package.bin", 1.0);
    if (!to_tmpfs) return Err(std::move(to_tmpfs).error());
    rows.push_back(std::move(*to_tmpfs));
  } else {
    std::printf("not measured: curl to a tmpfs file (%s)\n", memory.error().message().c_str());
  }
  rows.push_back(bench.peak_memory());

  auto processes = bench.verification_of_processes();
  if (!processes) return Err(std::move(processes).error());
  rows.push_back(std::move(*processes));
  auto in_process = bench.verification_in_process();
  if (!in_process) return Err(std::move(in_process).error());
  for (Row& row : *in_process) rows.push_back(std::move(row));
  return rows;
}

struct Options {
  std::uint64_t size_mib = 512;
  int pairs = 15;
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
    } else if (word == "--pairs" && value >= MIN_PAIRS) {
      options.pairs = static_cast<int>(value);
    } else {
      return std::nullopt;
    }
  }
  return options;
}

int run(int argc, char** argv) {
  // A client that goes away must not end the server.
  std::signal(SIGPIPE, SIG_IGN);
  // Both sides, curl and ours (and the children that run them), go to 127.0.0.1 directly.
  for (const char* proxy : vanto::testing::PROXY_VARIABLES) unsetenv(proxy);
  if (sodium_init() < 0) {
    std::fprintf(stderr, "download_bench: libsodium cannot start\n");
    return 1;
  }
  if (argc == 5 && std::string_view(argv[1]) == DOWNLOAD_ONCE)
    return download_once(argv[2], argv[3], argv[4]);
  if (argc == 5 && std::string_view(argv[1]) == VERIFY_ONCE)
    return verify_once(argv[2], argv[3], argv[4]);
  auto options = parse_options(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: download_bench [--size-mib N] [--pairs N (%d or more)]\n",
                 MIN_PAIRS);
    return 2;
  }
  auto scratch = ScratchFolder::create("download-bench");
  if (!scratch) {
    std::fprintf(stderr, "download_bench: %s\n", scratch.error().message().c_str());
    return 1;
  }
  Bench bench;
  bench.size = options->size_mib * MIB;
  bench.pairs = options->pairs;
  bench.self = self_path(argv[0]);
  auto made = make_signed_package(**scratch, bench.size);
  if (!made) {
    std::fprintf(stderr, "download_bench: %s\n", made.error().message().c_str());
    return 1;
  }
  bench.made = std::move(*made);

  std::printf(
      "download and verification of a %.0f MiB package from 127.0.0.1: %d pairs after one "
      "warm-up each, %u cores, load average %s at the start\n\n",
      bench.mib(), bench.pairs, std::thread::hardware_concurrency(), load_average().c_str());
  auto rows = measure(bench);
  if (!rows) {
    std::fprintf(stderr, "download_bench: %s\n", rows.error().message().c_str());
    return 1;
  }
  const bool all_met = print_table(*rows);
  std::printf("\nload average %s at the end\n", load_average().c_str());
  return all_met ? 0 : 1;
}

}  // namespace
}  // namespace vanto_bench

int main(int argc, char** argv) { return vanto_bench::run(argc, argv); }
