// The release server's command line: the values it takes, and the first fault it names.

#include "release_testing/server_options.hpp"

#include <gtest/gtest.h>

namespace release_testing {
namespace {

// The required options alone, enough for parsing to succeed. The files need not exist, since the
// parser only stores their paths.
const std::vector<std::string> REQUIRED = {"--cert",    "c.pem",    "--key",       "k.pem",
                                           "--package", "p.tar.gz", "--signature", "p.minisig",
                                           "--version", "2.0.0"};

// Appends `more` after the required options, so a fault in it is met only once those have been
// read.
std::vector<std::string> with(std::vector<std::string> more) {
  std::vector<std::string> args = REQUIRED;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(ServerOptions, TakesEveryOption) {
  auto options = parse_server_options(with({"--port", "8443", "--port-file", "port", "--log", "log",
                                            "--slow", "60", "--gate", "gates"}));
  // Stops the test here on failure, since the lines below dereference the result.
  ASSERT_TRUE(options) << options.error().message();
  EXPECT_EQ(options->cert, "c.pem");
  EXPECT_EQ(options->key, "k.pem");
  EXPECT_EQ(options->package, "p.tar.gz");
  EXPECT_EQ(options->signature, "p.minisig");
  EXPECT_EQ(options->version, "2.0.0");
  EXPECT_EQ(options->port, 8443);
  EXPECT_EQ(options->port_file, "port");
  EXPECT_EQ(options->log, "log");
  EXPECT_EQ(options->slow_ms, 60u);
  EXPECT_EQ(options->gate, "gates");
}

TEST(ServerOptions, DefaultsToAFreePortAtFullSpeedUngated) {
  auto options = parse_server_options(REQUIRED);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->port, 0);
  EXPECT_EQ(options->slow_ms, 0u);
  EXPECT_FALSE(options->gate || options->log || options->port_file);
}

// Compares whole messages. The cases built by `with` have every required option, so only the added
// pair can fail; the last two cases reach the check for missing options.
TEST(ServerOptions, NamesTheFirstFault) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // 65536 is one past the largest 16-bit port, "80x" has text left after its number, and "-1" has
  // a sign that an unsigned type does not take. With only --cert given, --key is the first one
  // missing.
  const Case cases[] = {
      {with({"--colour", "red"}), "unknown option --colour"},
      {with({"--port"}), "--port needs a value"},
      {with({"--port", "65536"}), "bad value for --port: 65536"},
      {with({"--port", "80x"}), "bad value for --port: 80x"},
      {with({"--slow", "-1"}), "bad value for --slow: -1"},
      {{"--cert", "c.pem"}, "--key is required"},
      {{}, "--cert is required"},
  };
  for (const Case& c : cases) {
    auto options = parse_server_options(c.args);
    ASSERT_FALSE(options) << c.message;
    EXPECT_EQ(options.error().message(), c.message);
  }
}

}  // namespace
}  // namespace release_testing
