/*
 * Checks what build() derives, which failure it reports first and how headers are held. Most tests
 * pass an executable path, so the result does not depend on where the test binary lies. The last
 * test needs the real start-up record, so it runs a separate probe program, copied into a scratch
 * folder, and compares the line it prints.
 */
#include "config/updater_builder.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "testing/process.hpp"
#include "testing/scratch_dir.hpp"

namespace vanto_updater {
namespace {

namespace fs = std::filesystem;
using vanto::semver::Version;

// The placeholders stay in the URL as written, because building does not replace them. Tests also
// compare a fresh copy with the updater's config to show that it arrives unchanged.
Config one_endpoint() {
  Config config;
  config.endpoints.push_back(
      *vanto::url::Url::parse("https://example.com/update/{{target}}-{{arch}}"));
  config.pubkey = "key";
  return config;
}

TEST(UpdaterBuilder, DerivesTheMachineValues) {
  struct Case {
    const char* executable;
    std::optional<std::string> target;
    std::optional<const char*> extract_path;  // absent: FailedToDetermineExtractPath
    const char* target_text = "macos";
    const char* platform_key = "macos-x86_64";
  };
  // Rows that omit the last two fields expect the defaults "macos" and "macos-x86_64".
  // "/Contents/MacOS/tool" climbs from /Contents/MacOS through /Contents to "/", and its relative
  // twin ends at the empty path. "/" and "" have no parent folder at all, which is a failure,
  // unlike the empty folder of "tool".
  const Case cases[] = {
      {"/Applications/quillo.app/Contents/MacOS/quillo", {}, "/Applications/quillo.app"},
      {"/usr/local/bin/tool", {}, "/usr/local/bin"},
      {"/opt/Contents/MacOSX/bin/tool", {}, "/opt/Contents"},
      {"/Contents/MacOS/tool", {}, "/"},
      {"Contents/MacOS/tool", {}, ""},
      {"tool", {}, ""},
      {"/", {}, std::nullopt},
      {"", {}, std::nullopt},
      {"/usr/bin/tool", "custom", "/usr/bin", "custom", "custom"},
  };
  for (const Case& c : cases) {
    UpdaterBuilder builder =
        UpdaterBuilder(Version(1, 2, 3), one_endpoint()).with_executable_path(c.executable);
    // The setters can be called only on an expiring builder, so a named one is moved in and
    // assigned the result.
    if (c.target) builder = std::move(builder).with_target(*c.target);
    auto updater = std::move(builder).build();
    if (!c.extract_path) {
      ASSERT_FALSE(updater) << c.executable;
      EXPECT_EQ(updater.error().kind(), Error::Kind::FailedToDetermineExtractPath);
      EXPECT_EQ(updater.error().message(), "Failed to determine updater package extract path.");
      continue;
    }
    ASSERT_TRUE(updater) << c.executable << ": " << updater.error().message();
    EXPECT_EQ(updater->extract_path, fs::path(*c.extract_path)) << c.executable;
    EXPECT_EQ(updater->target, c.target_text) << c.executable;
    EXPECT_EQ(updater->platform_key, c.platform_key) << c.executable;
    EXPECT_EQ(updater->arch, "x86_64");
    EXPECT_EQ(updater->current_version, Version(1, 2, 3));
    EXPECT_EQ(updater->config, one_endpoint());
  }
}

TEST(UpdaterBuilder, EmptyEndpointsComeFirst) {
  Config config = one_endpoint();
  config.endpoints.clear();
  // Three things are wrong at once: no endpoints, a space in the header name, and "/" with no
  // parent folder. Only the first may be reported.
  auto updater =
      UpdaterBuilder(Version(), config).header("bad name", "x").with_executable_path("/").build();
  ASSERT_FALSE(updater);
  EXPECT_EQ(updater.error().kind(), Error::Kind::EmptyEndpoints);
}

TEST(UpdaterBuilder, HeadersAreHeldUnderTheirLowerCaseNames) {
  auto updater = UpdaterBuilder(Version(), one_endpoint())
                     .header("User-Agent", "first/1.0")
                     .header("user-agent", "quillo-installer/1.0.0")
                     .with_executable_path("/usr/bin/tool")
                     .with_timeout(vanto::Duration::from_seconds(5))
                     .build();
  ASSERT_TRUE(updater);
  // Both spellings fall under one lower-case name, so the second call replaces the first value
  // instead of adding an entry.
  ASSERT_EQ(updater->headers.size(), 1u);
  EXPECT_EQ(updater->headers.begin()->first, "user-agent");
  EXPECT_EQ(updater->headers.begin()->second, "quillo-installer/1.0.0");
  EXPECT_EQ(updater->timeout, vanto::Duration::from_seconds(5));
}

TEST(UpdaterBuilder, AHeaderThatHttpCannotCarryFailsTheBuild) {
  // A line break in a value would let it add headers of its own to every request.
  const std::pair<const char*, const char*> headers[] = {
      {"user agent", "x"}, {"", "x"}, {"x-note", "a\r\nInjected: 1"}, {"x-note", "a\nb"}};
  for (const auto& [name, value] : headers) {
    auto updater = UpdaterBuilder(Version(), one_endpoint())
                       .header(name, value)
                       .with_executable_path("/usr/bin/tool")
                       .build();
    // The path is valid here, so the header alone can make the build fail.
    ASSERT_FALSE(updater) << name;
    EXPECT_EQ(updater.error().kind(), Error::Kind::Http) << name;
  }
}

TEST(UpdaterBuilder, ReadsTheStartUpRecordWhenNoPathIsGiven) {
  vanto::testing::ScratchDir scratch;
  // The scratch path may itself run through a symlink, which the probe would report as an error,
  // so it is resolved first.
  const fs::path base = fs::canonical(scratch.path());
  fs::create_directories(base / "real");
  fs::copy_file(UPDATER_BUILD_PROBE, base / "real/probe");
  // The relative target "real" is resolved from the folder that holds the link, so linked/probe
  // and real/probe are the same file.
  fs::create_directory_symlink("real", base / "linked");

  auto plain = vanto::testing::run_program("/", (base / "real/probe").string());
  EXPECT_EQ(plain.out, "extract_path\t" + (base / "real").string() + "\n");

  auto linked = vanto::testing::run_program("/", (base / "linked/probe").string());
  // The message names the linked folder, the path component that is the symlink, and not the probe
  // file below it.
  EXPECT_EQ(linked.out,
            "error\tIo\tStartingBinary found current_exe() that contains a symlink on a "
            "non-allowed platform: " +
                (base / "linked").string() + "\n");
}

}  // namespace
}  // namespace vanto_updater
