// The install sequence run for real: the test program (probe/install_sequence_probe.cpp) copied
// into a scratch quillo.app, so that the start-up record points there, started against a
// release server on 127.0.0.1 that offers a package made by GNU tar and gzip and signed by
// minisign, with the `open` and `osascript` stand-ins first on PATH.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base64/encode.hpp"
#include "testing/argument_log.hpp"
#include "testing/files.hpp"
#include "testing/inode_flag.hpp"
#include "testing/local_http_server.hpp"
#include "testing/process.hpp"
#include "testing/scoped_env.hpp"
#include "testing/scratch_dir.hpp"

namespace install {
namespace {

namespace fs = std::filesystem;
using vanto::testing::ArgumentRecord;
using vanto::testing::InodeFlag;
using vanto::testing::names_in;
using vanto::testing::read_file;
using vanto::testing::ScopedInodeFlag;
using vanto::testing::ScratchDir;
using vanto::testing::write_file;

const std::string OLD_VERSION = "1.0.0";
const std::string RELEASE_VERSION = "2.0.0";
const std::string MANIFEST = "/update/macos-x86_64/0.0.0";
const std::string PACKAGE = "/quillo-2.0.0.tar.gz";
// The probe's exit status when its last run returned, that is failed.
constexpr int RUN_RETURNED = 3;

// Runs the system's `tool` in `cwd`; throws unless it exits with status 0.
void run_tool(const fs::path& cwd, const std::string& tool, const std::vector<std::string>& args) {
  const std::string program = vanto::testing::find_program(tool);
  if (program.empty()) throw std::runtime_error(tool + " is not on PATH");
  if (vanto::testing::run_program(cwd, program, args).status != 0)
    throw std::runtime_error(tool + " failed in " + cwd.string());
}

// The release that the server offers: quillo 2.0.0 packed by GNU tar and gzip, and signed by
// minisign under a key made for the tests.
struct Release {
  std::string package;
  std::string signature;   // the base64 text of the signature file
  std::string public_key;  // the base64 text of the public-key file
};

const Release& release() {
  static const Release made = [] {
    const ScratchDir dir("quillo-release");
    const fs::path contents = dir / "quillo.app" / "Contents";
    write_file(contents / "version", RELEASE_VERSION);
    write_file(contents / "MacOS" / "quillo", "#!/bin/sh\n");
    // Incompressible, so that the package takes many reads.
    std::mt19937 random(2024);
    std::string noise(256 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    write_file(contents / "Resources" / "noise", noise);
    run_tool(dir.path(), "tar", {"-czf", "package.tar.gz", "quillo.app"});
    run_tool(dir.path(), "minisign", {"-G", "-W", "-p", "key.pub", "-s", "key.sec"});
    run_tool(dir.path(), "minisign", {"-S", "-s", "key.sec", "-m", "package.tar.gz"});
    return Release{.package = read_file(dir / "package.tar.gz"),
                   .signature = vanto::base64::encode(read_file(dir / "package.tar.gz.minisig")),
                   .public_key = vanto::base64::encode(read_file(dir / "key.pub"))};
  }();
  return made;
}

// How the server answers a package request.
enum class PackageAnswer {
  Signed,       // the package, its length announced
  Unannounced,  // the package in chunks, no length announced
  Tampered,     // the package with one byte changed, so that its signature does not verify
  Missing,      // 404 Not Found
};

struct Answers {
  int manifest_status = 200;
  std::string version = RELEASE_VERSION;  // of the release that the manifest names
  // One for each package request in turn; the last one answers every later request too.
  std::vector<PackageAnswer> packages = {PackageAnswer::Signed};
};

// The update server on 127.0.0.1: the manifest at MANIFEST, the package at PACKAGE. It
// remembers every request it receives, before it answers.
class ReleaseServer {
 public:
  explicit ReleaseServer(Answers answers)
      : answers_(std::move(answers)), server_([this](httplib::Server& server) { route(server); }) {}

  std::string endpoint_template() const {
    return server_.url("/update/{{target}}-{{arch}}/{{current_version}}");
  }
  // The paths asked for, in order.
  std::vector<std::string> requests() const {
    const std::lock_guard lock(mutex_);
    return paths_;
  }
  // The user agent of each request, in order.
  std::vector<std::string> user_agents() const {
    const std::lock_guard lock(mutex_);
    return user_agents_;
  }

 private:
  void route(httplib::Server& server) {
    server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
      const std::lock_guard lock(mutex_);
      paths_.push_back(request.path);
      user_agents_.push_back(request.get_header_value("User-Agent"));
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Get(MANIFEST, [this](const httplib::Request&, httplib::Response& response) {
      response.status = answers_.manifest_status;
      if (response.status == 200) response.set_content(manifest(), "application/json");
    });
    server.Get(PACKAGE, [this](const httplib::Request&, httplib::Response& response) {
      answer_package(next_package_answer(), response);
    });
  }

  std::string manifest() const {
    return R"({"version":")" + answers_.version +
           R"(","notes":"Faster.","pub_date":"2024-05-01T12:00:00Z",)"
           R"("platforms":{"macos-x86_64":{"url":")" +
           server_.url(PACKAGE) + R"(","signature":")" + release().signature +
           R"(","format":"app"}}})";
  }

  PackageAnswer next_package_answer() {
    const std::lock_guard lock(mutex_);
    const std::size_t turn = std::min(package_requests_++, answers_.packages.size() - 1);
    return answers_.packages[turn];
  }

  static void answer_package(PackageAnswer answer, httplib::Response& response) {
    const std::string& package = release().package;
    switch (answer) {
      case PackageAnswer::Signed:
        response.set_content(package, "application/octet-stream");
        return;
      case PackageAnswer::Unannounced:
        response.set_chunked_content_provider(
            "application/octet-stream", [&package](std::size_t offset, httplib::DataSink& sink) {
              const std::size_t n = std::min<std::size_t>(16 * 1024, package.size() - offset);
              sink.write(package.data() + offset, n);
              if (offset + n == package.size()) sink.done();
              return true;
            });
        return;
      case PackageAnswer::Tampered: {
        std::string tampered = package;
        tampered[tampered.size() / 2] ^= 1;
        response.set_content(tampered, "application/octet-stream");
        return;
      }
      case PackageAnswer::Missing:
        response.status = 404;
        return;
    }
  }

  const Answers answers_;
  mutable std::mutex mutex_;
  std::vector<std::string> paths_;
  std::vector<std::string> user_agents_;
  std::size_t package_requests_ = 0;
  vanto::testing::LocalHttpServer server_;  // last: it stops before the rest goes
};

// A scratch Applications folder holding the old bundle (quillo 1.0.0), whose program is a copy
// of the probe; the `open` stand-in (logging its calls) and the `osascript` stand-in first on
// PATH, every other control of theirs unset; the working folders in a folder of the scene's.
struct Scene {
  explicit Scene(const std::string& bundle_name = "quillo.app")
      : applications(scratch / "Applications"),
        bundle(applications / bundle_name),
        program(bundle / "Contents" / "MacOS" / "quillo"),
        tmp(scratch / "tmp"),
        open_log(scratch / "open.log"),
        env{{"PATH", std::string(OPEN_STAND_IN_DIR) + ":" + OSASCRIPT_STAND_IN_DIR + ":" +
                         std::getenv("PATH")},
            {"TMPDIR", tmp.string()},
            {"VANTO_OPEN_LOG", open_log.string()},
            {"VANTO_OPEN_WAIT_FOR", std::nullopt},
            {"VANTO_OPEN_START", std::nullopt},
            {"VANTO_OPEN_SIGNAL", std::nullopt},
            {"VANTO_OPEN_EXIT", std::nullopt},
            {"VANTO_OSASCRIPT_LOG", std::nullopt},
            {"VANTO_OSASCRIPT_CANCEL", std::nullopt}} {
    vanto::testing::clear_proxies(env);
    write_file(bundle / "Contents" / "version", OLD_VERSION);
    fs::create_directories(program.parent_path());
    fs::copy_file(INSTALL_SEQUENCE_PROBE, program);
    fs::create_directories(tmp);
  }

  // What the bundle's Contents/version reads: which release is installed.
  std::string installed_version() const { return read_file(bundle / "Contents" / "version"); }
  std::vector<ArgumentRecord> open_calls() const {
    return vanto::testing::read_argument_records(open_log);
  }

  ScratchDir scratch{"quillo-sequence"};
  const fs::path applications;
  const fs::path bundle;
  const fs::path program;
  const fs::path tmp;
  const fs::path open_log;
  vanto::testing::ScopedEnv env;
};

// How the probe is started, and the flags set for its run (cleared before the scene goes).
struct Launch {
  fs::path program;
  std::string endpoint_template;
  int runs = 1;
  std::vector<std::unique_ptr<ScopedInodeFlag>> flags{};
};

// Counts the probe files made in a folder: names ".tmp" and six letters or digits.
class ProbeWatch {
 public:
  explicit ProbeWatch(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0 || inotify_add_watch(fd_, folder.c_str(), IN_CREATE) < 0)
      throw std::system_error(errno, std::generic_category(), "inotify");
  }
  ~ProbeWatch() { close(fd_); }
  ProbeWatch(const ProbeWatch&) = delete;
  ProbeWatch& operator=(const ProbeWatch&) = delete;

  // How many were created since the watch began.
  int made() const {
    int count = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && std::regex_match(event->name, std::regex(R"(\.tmp[A-Za-z0-9]{6})")))
          ++count;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return count;
  }

 private:
  int fd_;
};

// One Downloading phase as the probe prints it.
struct Report {
  std::string version;
  std::uint64_t downloaded = 0;
  std::optional<std::uint64_t> total;
};

std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// "Downloading" when `reports` tell of one whole download of the release from its start: a
// running total that each read makes larger up to the package's size, then repeats for the
// final empty read, and the same total each time: the package's size ("Downloading") or none
// ("Downloading without a total"). Empty when they tell anything else.
std::string whole_download(const std::vector<Report>& reports) {
  const std::uint64_t size = release().package.size();
  const std::optional<std::uint64_t> total = reports.front().total;
  bool whole = reports.size() >= 2 && (total == size || !total) &&
               reports.back().downloaded == size && reports[reports.size() - 2].downloaded == size;
  std::uint64_t before = 0;
  for (std::size_t i = 0; whole && i < reports.size(); ++i) {
    whole = reports[i].version == RELEASE_VERSION && reports[i].total == total &&
            (i + 1 == reports.size() || reports[i].downloaded > before);
    before = reports[i].downloaded;
  }
  if (!whole) return {};
  return total ? "Downloading" : "Downloading without a total";
}

// The phases that the probe printed, in order, each series of Downloading phases that tells
// of a whole download folded into one line (see whole_download), any other kept line by line.
std::vector<std::string> summarise(const std::string& output) {
  std::vector<std::string> phases;
  std::vector<Report> reports;
  std::vector<std::string> report_lines;
  const auto fold = [&] {
    if (reports.empty()) return;
    if (std::string whole = whole_download(reports); !whole.empty())
      phases.push_back(whole);
    else
      phases.insert(phases.end(), report_lines.begin(), report_lines.end());
    reports.clear();
    report_lines.clear();
  };
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> fields = split_tabs(line);
    if (fields.size() == 4 && fields[0] == "Downloading") {
      reports.push_back({fields[1], std::stoull(fields[2]),
                         fields[3] == "none"
                             ? std::nullopt
                             : std::optional<std::uint64_t>(std::stoull(fields[3]))});
      report_lines.push_back(line);
      continue;
    }
    fold();
    phases.push_back(fields.size() == 2 && fields[0] == "Failed" ? "Failed: " + fields[1] : line);
  }
  fold();
  return phases;
}

// What a started probe did.
struct Outcome {
  std::vector<std::string> phases;  // summarised
  int exit_status = -1;             // -1 when it did not exit
  std::vector<std::string> requests;
  int probes = 0;  // probe files made in the Applications folder
};

Outcome run_probe(const Scene& scene, const ReleaseServer& server, const Launch& launch) {
  const ProbeWatch watch(scene.applications);
  const vanto::testing::ProgramOutput output = vanto::testing::run_program(
      scene.scratch.path(), launch.program.string(),
      {launch.endpoint_template, release().public_key, std::to_string(launch.runs)});
  return Outcome{.phases = summarise(output.out),
                 .exit_status = WIFEXITED(output.status) ? WEXITSTATUS(output.status) : -1,
                 .requests = server.requests(),
                 .probes = watch.made()};
}

TEST(InstallSequence, InstallsTheReleaseStartsItAndEnds) {
  const struct {
    PackageAnswer answer;
    std::string downloading;
  } cases[] = {{PackageAnswer::Signed, "Downloading"},
               {PackageAnswer::Unannounced, "Downloading without a total"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.downloading);
    const Scene scene;
    const ReleaseServer server({.packages = {c.answer}});
    const Outcome outcome = run_probe(scene, server, {scene.program, server.endpoint_template()});
    EXPECT_EQ(outcome.phases,
              (std::vector<std::string>{"FindingLatest", c.downloading, "Installing"}));
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.requests, (std::vector<std::string>{MANIFEST, PACKAGE}));
    EXPECT_EQ(server.user_agents(), std::vector<std::string>(2, "quillo-installer/1.0.0"));
    EXPECT_EQ(outcome.probes, 1);
    EXPECT_EQ(scene.installed_version(), RELEASE_VERSION);
    EXPECT_EQ(scene.open_calls(),
              (std::vector<ArgumentRecord>{{"-n", scene.bundle.string(), "--args"}}));
    EXPECT_EQ(names_in(scene.applications), std::vector<std::string>{"quillo.app"});
    EXPECT_TRUE(fs::is_empty(scene.tmp));
  }
}

// A row of the failure table: the scene and answers that make a run fail at one step, and
// what the run did up to there.
struct FailureRow {
  const char* name;
  Answers answers{};
  std::string bundle_name = "quillo.app";
  std::function<void(Scene&, Launch&)> arrange = nullptr;
  // Summarised phases; "{scratch}" stands for the scene's scratch folder.
  std::vector<std::string> phases{};
  std::vector<std::string> requests{};
  int probes = 0;
  std::string installed = OLD_VERSION;
  std::size_t opens = 0;
};

void PrintTo(const FailureRow& row, std::ostream* out) { *out << row.name; }

const std::string FINDING = "FindingLatest";
const std::string DOWNLOADING = "Downloading";
const std::string INSTALLING = "Installing";
const std::string NO_RELEASE = "Failed: No release found.";
const std::string ONLY_BUNDLED = "Failed: Only works from the bundled quillo.app.";

const FailureRow FAILURE_ROWS[] = {
    {.name = "EndpointTemplateIsNotAUrl",
     .arrange =
         [](Scene&, Launch& launch) {
           launch.endpoint_template =
               "http://127.0.0.1:99999/update/{{target}}-{{arch}}/{{current_version}}";
         },
     .phases = {FINDING, "Failed: invalid port number"}},
    {.name = "BuildFailsThroughALinkedFolder",
     .arrange =
         [](Scene& scene, Launch& launch) {
           fs::create_directory_symlink(scene.applications, scene.scratch / "linked");
           launch.program =
               scene.scratch / "linked" / "quillo.app" / "Contents" / "MacOS" / "quillo";
         },
     .phases = {FINDING,
                "Failed: StartingBinary found current_exe() that contains a symlink on a "
                "non-allowed platform: {scratch}/linked"}},
    {.name = "CheckFailsOnStatus500",
     .answers = {.manifest_status = 500},
     .phases = {FINDING, "Failed: Could not fetch a valid release JSON from the remote"},
     .requests = {MANIFEST}},
    {.name = "NoUpdateOnStatus204",
     .answers = {.manifest_status = 204},
     .phases = {FINDING, NO_RELEASE},
     .requests = {MANIFEST}},
    {.name = "ReleaseNotNewerThan000",
     .answers = {.version = "0.0.0"},
     .phases = {FINDING, NO_RELEASE},
     .requests = {MANIFEST}},
    {.name = "ReleaseIsAPreReleaseOf000",
     .answers = {.version = "0.0.0-rc.1"},
     .phases = {FINDING, NO_RELEASE},
     .requests = {MANIFEST}},
    {.name = "BundleNameEndsInUpperCaseAPP",
     .bundle_name = "quillo.APP",
     .phases = {FINDING, ONLY_BUNDLED},
     .requests = {MANIFEST}},
    {.name = "BundleNameWithoutExtension",
     .bundle_name = "quillo",
     .phases = {FINDING, ONLY_BUNDLED},
     .requests = {MANIFEST}},
    {.name = "BundleNamedDotAppAlone",
     .bundle_name = ".app",
     .phases = {FINDING, ONLY_BUNDLED},
     .requests = {MANIFEST}},
    {.name = "FolderRefusesNewFiles",
     .arrange =
         [](Scene& scene, Launch& launch) {
           launch.flags.push_back(
               std::make_unique<ScopedInodeFlag>(scene.applications, InodeFlag::Immutable));
         },
     .phases = {FINDING,
                "Failed: Can't install from here. Move quillo to Applications, then open it "
                "again."},
     .requests = {MANIFEST}},
    {.name = "PackageMissing",
     .answers = {.packages = {PackageAnswer::Missing}},
     .phases = {FINDING, "Failed: `Download request failed with status: 404 Not Found`"},
     .requests = {MANIFEST, PACKAGE},
     .probes = 1},
    {.name = "SignatureDoesNotVerify",
     .answers = {.packages = {PackageAnswer::Tampered}},
     .phases = {FINDING, DOWNLOADING, "Failed: The signature verification failed"},
     .requests = {MANIFEST, PACKAGE},
     .probes = 1},
    {.name = "AdministratorPromptCancelled",
     .arrange =
         [](Scene& scene, Launch& launch) {
           // The plain rename is refused, so the swap asks for administrator rights.
           launch.flags.push_back(
               std::make_unique<ScopedInodeFlag>(scene.bundle, InodeFlag::Immutable));
           scene.env.set("VANTO_OSASCRIPT_CANCEL", "1");
         },
     .phases = {FINDING, DOWNLOADING, INSTALLING, "Failed: Failed to move the new app into place"},
     .requests = {MANIFEST, PACKAGE},
     .probes = 1},
    {.name = "LaunchFailsAfterTheInstall",
     .arrange = [](Scene& scene, Launch&) { scene.env.set("VANTO_OPEN_EXIT", "1"); },
     .phases = {FINDING, DOWNLOADING, INSTALLING,
                "Failed: quillo was installed but didn't start. Open it from Applications.: "
                "`open` failed: exit status: 1"},
     .requests = {MANIFEST, PACKAGE},
     .probes = 1,
     .installed = RELEASE_VERSION,
     .opens = 1},
};

std::string with_scratch(std::string text, const Scene& scene) {
  const std::string placeholder = "{scratch}";
  if (const std::size_t at = text.find(placeholder); at != std::string::npos)
    text.replace(at, placeholder.size(), scene.scratch.path().string());
  return text;
}

class FailedRun : public ::testing::TestWithParam<FailureRow> {};

// Each failure ends the run with Failed and its message, after exactly the steps before it:
// the requests show that the location checks follow the release check and that nothing
// follows a failure, the probe count that no step after the failing one ran.
TEST_P(FailedRun, EndsWithFailedAfterTheStepsBeforeIt) {
  const FailureRow& row = GetParam();
  Scene scene(row.bundle_name);
  const ReleaseServer server(row.answers);
  Launch launch{scene.program, server.endpoint_template()};
  if (row.arrange) row.arrange(scene, launch);
  const Outcome outcome = run_probe(scene, server, launch);
  launch.flags.clear();

  std::vector<std::string> phases;
  for (const std::string& phase : row.phases) phases.push_back(with_scratch(phase, scene));
  EXPECT_EQ(outcome.phases, phases);
  EXPECT_EQ(outcome.exit_status, RUN_RETURNED);
  EXPECT_EQ(outcome.requests, row.requests);
  EXPECT_EQ(outcome.probes, row.probes);
  EXPECT_EQ(scene.installed_version(), row.installed);
  EXPECT_EQ(scene.open_calls().size(), row.opens);
  EXPECT_EQ(names_in(scene.applications), std::vector<std::string>{row.bundle_name});
  EXPECT_TRUE(fs::is_empty(scene.tmp));
}

INSTANTIATE_TEST_SUITE_P(EveryStep, FailedRun, ::testing::ValuesIn(FAILURE_ROWS),
                         [](const auto& info) { return std::string(info.param.name); });

// A run after a failure, as Retry starts it, begins again from nothing: a new release check,
// a new probe and a new download whose running total starts again from 0.
TEST(InstallSequence, ARunAfterAFailureStartsFromNothing) {
  const Scene scene;
  const ReleaseServer server({.packages = {PackageAnswer::Tampered, PackageAnswer::Signed}});
  const Outcome outcome = run_probe(scene, server, {scene.program, server.endpoint_template(), 2});
  EXPECT_EQ(outcome.phases, (std::vector<std::string>{FINDING, DOWNLOADING,
                                                      "Failed: The signature verification failed",
                                                      FINDING, DOWNLOADING, INSTALLING}));
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(outcome.requests, (std::vector<std::string>{MANIFEST, PACKAGE, MANIFEST, PACKAGE}));
  EXPECT_EQ(outcome.probes, 2);
  EXPECT_EQ(scene.installed_version(), RELEASE_VERSION);
  EXPECT_EQ(scene.open_calls().size(), 1u);
}

}  // namespace
}  // namespace install
