// The whole road of one install, end to end: the installer as shipped (built for the test's
// update host and key) under an Xvfb of its own, against the release server over HTTPS through
// a proxy that carries the test host to it. The server's gates and the `open` stand-in's wait
// hold each screen until its screenshot has been checked; the run ends with the bundle
// replaced, the new copy started and status 0.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "release_testing/package_pieces.hpp"
#include "testing/argument_log.hpp"
#include "testing/files.hpp"
#include "testing/forward_proxy.hpp"
#include "testing/process.hpp"
#include "testing/scoped_env.hpp"
#include "testing/scratch_dir.hpp"
#include "testing/test_certificates.hpp"
#include "window_testing/child_process.hpp"
#include "window_testing/screen_kind.hpp"
#include "window_testing/x_window.hpp"
#include "window_testing/xvfb_display.hpp"

namespace installer {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vanto::window_testing::await_screen;
using vanto::window_testing::Box;
using vanto::window_testing::ChildProcess;
using vanto::window_testing::Paint;
using vanto::window_testing::Screen;
using vanto::window_testing::ScreenKind;

constexpr int WIDTH = 360;
constexpr int GLYPH = 7;  // the default font's advance at 13 pixels
constexpr const char* VERSION = "2.0.0";

// The lines of `file` once it holds `count` of them, or what it holds after ten seconds.
std::vector<std::string> await_lines(const fs::path& file, std::size_t count) {
  std::vector<std::string> lines;
  for (int i = 0; i < 1000; ++i, std::this_thread::sleep_for(10ms)) {
    lines.clear();
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.size() >= count) break;
  }
  return lines;
}

// The label above the bar: its ink's width in glyphs of the default font, give or take one.
void expect_label(const Screen& screen, const Box& bar, int glyphs) {
  const std::optional<Box> label = screen.bounds(Paint::Text, {0, 0, WIDTH, bar.top});
  ASSERT_TRUE(label);
  EXPECT_NEAR(label->width(), glyphs * GLYPH, GLYPH);
  EXPECT_NEAR(label->left + label->right, WIDTH, 4);  // centred
}

class InstallRun : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"Applications", "home", "tmp", "gates", "release", "shots"})
      fs::create_directory(scratch_ / folder);
    fs::copy(TEST_HOST_BUNDLE, bundle_, fs::copy_options::recursive);
    const vanto::testing::ProgramOutput made = vanto::testing::run_program(
        scratch_.path(), MAKE_RELEASE, {(scratch_ / "release").string(), VERSION, TEST_SECRET_KEY});
    ASSERT_EQ(made.status, 0) << "make-release failed";
  }

  // The release server, gated and slow, and the installer in its environment.
  void start() {
    const fs::path port_file = scratch_ / "port";
    server_.emplace(std::vector<std::string>{
        RELEASE_SERVER, "--cert", pki_.cert_file(), "--key", pki_.key_file(), "--package", package_,
        "--signature", package_.string() + ".minisig", "--version", VERSION, "--port-file",
        port_file, "--log", scratch_ / "requests.log", "--slow", "5", "--gate",
        scratch_ / "gates"});
    std::vector<std::string> port = await_lines(port_file, 1);
    ASSERT_EQ(port.size(), 1u) << "the release server did not start";
    proxy_.emplace(std::map<std::string, std::uint16_t>{
        {std::string(TEST_HOST) + ":443", static_cast<std::uint16_t>(std::stoi(port[0]))}});

    const std::vector<std::string> environment = {
        "DISPLAY=" + display_.name(),
        "HOME=" + (scratch_ / "home").string(),
        "XDG_DATA_HOME=" + (scratch_ / "home" / "data").string(),
        "TMPDIR=" + (scratch_ / "tmp").string(),
        "SSL_CERT_FILE=" + pki_.ca_file().string(),
        "SSL_CERT_DIR=" + pki_.ca_dir().string(),
        "https_proxy=" + proxy_->url(),
        "HTTPS_PROXY",
        "all_proxy",
        "ALL_PROXY",
        "no_proxy",
        "NO_PROXY",
        "PATH=" + std::string(OPEN_STAND_IN_DIR) + ":" + std::getenv("PATH"),
        "VANTO_OPEN_START=1",
        "VANTO_OPEN_WAIT_FOR=" + (scratch_ / "gates" / "installing").string(),
        "VANTO_OPEN_LOG=" + (scratch_ / "open.log").string(),
    };
    installer_.emplace(
        std::vector<std::string>{(bundle_ / "Contents" / "MacOS" / "quillo").string()},
        environment);
    installer_->close_input();
    window_.emplace(vanto::window_testing::XWindow::find("Install quillo"));
  }

  // The screen `kind` once it is up and `ready` holds (or the last one of that kind after 20
  // seconds), for the caller to check; nullopt when it never came. Its gate opens either way.
  // Kept in $VANTO_SCREENSHOT_DIR too when that is set.
  std::optional<Screen> pass(ScreenKind kind, const std::function<bool(const Screen&)>& ready) {
    const std::string name(vanto::window_testing::screen_kind_name(kind));
    const fs::path file = scratch_ / "shots" / (name + ".png");
    const std::optional<Screen> screen = await_screen(*window_, kind, file, ready, 20s);
    if (const char* keep = std::getenv("VANTO_SCREENSHOT_DIR"))
      fs::copy_file(file, fs::path(keep) / ("install-run-" + name + ".png"),
                    fs::copy_options::overwrite_existing);
    std::ofstream(scratch_ / "gates" / name).flush();
    return screen;
  }

  vanto::testing::ScratchDir scratch_{"install-run"};
  vanto::testing::TestCertificates pki_{{TEST_HOST}};
  vanto::window_testing::XvfbDisplay display_;
  vanto::testing::ScopedEnv env_{{"DISPLAY", display_.name()}};  // for the X tools
  fs::path bundle_ = scratch_ / "Applications" / "quillo.app";
  fs::path package_ = scratch_ / "release" / (std::string("quillo-") + VERSION + ".tar.gz");
  std::optional<ChildProcess> server_;
  std::optional<vanto::testing::ForwardProxy> proxy_;
  std::optional<ChildProcess> installer_;
  std::optional<vanto::window_testing::XWindow> window_;
};

TEST_F(InstallRun, FindsDownloadsInstallsAndStartsTheNewCopy) {
  start();

  // Finding: held while the server keeps the manifest back.
  const std::optional<Screen> finding =
      pass(ScreenKind::Finding, [](const Screen&) { return true; });
  ASSERT_TRUE(finding) << "no finding screen";
  const Box finding_bar = *finding->bar();
  EXPECT_EQ(finding->bounds(Paint::Text, finding_bar), std::nullopt);
  EXPECT_EQ(finding->filled_fraction(finding_bar), 0.0);
  expect_label(*finding, finding_bar, 26);  // "Finding the latest version"

  // Downloading: held with the first half of the package received.
  const double half =
      static_cast<double>(release_testing::gate_offset({.size = fs::file_size(package_)})) /
      static_cast<double>(fs::file_size(package_));
  // To within two pixels of the bar, as the window tests read it.
  const auto at_half = [half](const Screen& s) {
    return std::abs(s.filled_fraction(*s.bar()) - half) <= 2.0 / s.bar()->width();
  };
  const std::optional<Screen> downloading = pass(ScreenKind::Downloading, at_half);
  ASSERT_TRUE(downloading) << "no downloading screen";
  const Box downloading_bar = *downloading->bar();
  EXPECT_TRUE(at_half(*downloading))
      << downloading->filled_fraction(downloading_bar) << " for " << half;
  EXPECT_TRUE(downloading->bounds(Paint::Text, downloading_bar));  // "2.0 / 4.0 MB"
  expect_label(*downloading, downloading_bar, 24);                 // "Downloading quillo 2.0.0"

  // Installing: held while the `open` stand-in waits, after the install.
  const std::optional<Screen> installing =
      pass(ScreenKind::Installing, [](const Screen&) { return true; });
  ASSERT_TRUE(installing) << "no installing screen";
  EXPECT_EQ(installing->bounds(Paint::Text, *installing->bar()), std::nullopt);
  expect_label(*installing, *installing->bar(), 10);  // "Installing"

  const std::optional<int> status = installer_->wait(20s);
  ASSERT_TRUE(status) << "the installer did not end";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;

  // The bundle is the release now, and the new copy was started from it.
  const fs::path release = scratch_ / "release" / "quillo.app";
  EXPECT_EQ(vanto::testing::read_file(bundle_ / "Contents" / "Info.plist"),
            vanto::testing::read_file(release / "Contents" / "Info.plist"));
  EXPECT_EQ(vanto::testing::read_file(bundle_ / "Contents" / "MacOS" / "quillo"),
            vanto::testing::read_file(release / "Contents" / "MacOS" / "quillo"));
  EXPECT_EQ(vanto::testing::read_file(bundle_ / "Contents" / "Resources" / "quillo.dat"),
            vanto::testing::read_file(release / "Contents" / "Resources" / "quillo.dat"));
  EXPECT_EQ(fs::read_symlink(bundle_ / "Contents" / "Resources" / "current.dat"), "quillo.dat");
  EXPECT_EQ(await_lines(scratch_ / "home" / "quillo-started.txt", 1),
            std::vector<std::string>{"quillo 2.0.0 started from " + bundle_.string()});
  EXPECT_EQ(vanto::testing::read_argument_records(scratch_ / "open.log"),
            (std::vector<vanto::testing::ArgumentRecord>{{"-n", bundle_.string(), "--args"}}));

  // One manifest request and one package request, both as the installer, through the proxy.
  EXPECT_EQ(
      await_lines(scratch_ / "requests.log", 2),
      (std::vector<std::string>{"GET /update/macos-x86_64/0.0.0 200 quillo-installer/1.0.0",
                                "GET /packages/quillo-2.0.0.tar.gz 200 quillo-installer/1.0.0"}));
  const std::string tunnel = std::string("CONNECT ") + TEST_HOST + ":443 HTTP/1.1";
  EXPECT_EQ(proxy_->request_lines(), (std::vector<std::string>{tunnel, tunnel}));
  // The working folders are gone.
  EXPECT_TRUE(fs::is_empty(scratch_ / "tmp"));
}

}  // namespace
}  // namespace installer
