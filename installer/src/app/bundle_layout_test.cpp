// The application bundle that the build lays out, and its program started with no display.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "window_testing/child_process.hpp"

namespace installer {
namespace {

// Both tests look at this one bundle, so it must be built before they run.
const std::filesystem::path BUNDLE = QUILLO_BUNDLE;

TEST(Bundle, HoldsTheProgramAndItsInfoPlist) {
  EXPECT_EQ(BUNDLE.filename(), "quillo.app");
  const std::filesystem::path program = BUNDLE / "Contents" / "MacOS" / "quillo";
  EXPECT_TRUE(std::filesystem::is_regular_file(program));
  EXPECT_EQ(access(program.c_str(), X_OK), 0);

  // A plist that cannot be opened reads as empty text, so each entry below then fails and is
  // printed.
  std::ifstream in(BUNDLE / "Contents" / "Info.plist");
  const std::string plist((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each entry joins a key to its value across a newline and one tab, so a change of indentation
  // fails the test just as a changed value does.
  for (const char* entry : {
           "<key>CFBundleExecutable</key>\n\t<string>quillo</string>",
           "<key>CFBundleName</key>\n\t<string>quillo</string>",
           "<key>CFBundlePackageType</key>\n\t<string>APPL</string>",
           "<key>CFBundleShortVersionString</key>\n\t<string>1.0.0</string>",
           "<key>CFBundleIdentifier</key>\n\t<string>app.quillo.installer</string>",
       })
    EXPECT_NE(plist.find(entry), std::string::npos) << entry;
}

TEST(Bundle, ItsProgramWithoutADisplayWritesTheErrorAndEndsWithStatus1) {
  vanto::window_testing::ChildProcess program({(BUNDLE / "Contents" / "MacOS" / "quillo").string()},
                                              {"DISPLAY", "WAYLAND_DISPLAY"},
                                              /*capture_errors=*/true);
  const std::string output = program.read_rest(std::chrono::seconds(20));
  // The whole output is compared, so one extra line, such as a library's warning, fails the test.
  EXPECT_EQ(output,
            "Error: Init { code: 65544, description: \"X11: The DISPLAY environment variable is "
            "missing\" }\n");
  const std::optional<int> status = program.wait(std::chrono::seconds(10));
  // Stops the test when there is no status, because the next line dereferences it.
  ASSERT_TRUE(status);
  // WEXITSTATUS means something only after a normal exit, so WIFEXITED comes first; death by a
  // signal fails here and prints the raw status.
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
}

}  // namespace
}  // namespace installer
