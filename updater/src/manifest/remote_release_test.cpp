/*
 * Checks whole manifests from JSON to lookup: which forms are read, what the result holds, which
 * failure wins, and what a platform key finds. Valid manifests go through read, which yields the
 * release itself, and failure tables go through failure_of, which yields a message. The date tests
 * build the JSON value directly instead of parsing text, and the version cases call parse_version
 * on its own. The lookup tests at the end ask a release that has been read for its URL, signature
 * and format.
 */
#include "manifest/remote_release.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "json/parse.hpp"
#include "manifest/manifest_test_support.hpp"
#include "manifest/parse_version.hpp"

namespace vanto_updater {
namespace {

using vanto::json::Value;
using vanto::rfc3339::DateTime;
using vanto::semver::Version;

using manifest_testing::json;
using manifest_testing::UNKNOWN_FORMAT;
using manifest_testing::url;

// For manifests that are meant to be valid. A failure is recorded against the running test, but
// the function still has to return a release, so the test goes on with a placeholder.
RemoteRelease read(std::string_view manifest) {
  auto release = RemoteRelease::from_json(json(manifest));
  if (!release) {
    ADD_FAILURE() << manifest << "\nfails with: " << release.error().message();
    // An empty per-platform release finds no key, so a lookup asserted after a failed read fails
    // too. Two failed reads would compare equal, but the recorded failures still fail the test.
    return RemoteRelease{{}, {}, {}, {RemoteReleaseData::PerPlatform{}}};
  }
  return std::move(*release);
}

// The reader's message, or "<read>" when it succeeds. Reader failures never carry a position.
std::string failure_of(std::string_view manifest) {
  auto release = RemoteRelease::from_json(json(manifest));
  // Unlike a plain failure table, one row below expects this text: a version with an empty
  // "platforms" object is a complete manifest.
  if (release) return "<read>";
  EXPECT_EQ(release.error().line(), 0u);
  return release.error().message();
}

// The leading "v" is dropped from the version and "APP" is read as App, so the expected value is
// the normalized form, not the text as written.
TEST(RemoteRelease, ReadsASinglePackageManifestThatServesEveryKey) {
  const RemoteRelease release = read(R"({"version": "v1.2.3", "format": "APP",
      "url": "https://example.com/p.tar.gz", "signature": "c2ln"})");
  const RemoteRelease expected{Version(1, 2, 3),
                               std::nullopt,
                               std::nullopt,
                               {RemoteReleaseData::Single{{url("https://example.com/p.tar.gz"),
                                                           "c2ln", UpdateFormat::App}}}};
  EXPECT_EQ(release, expected);

  // A single package ignores the key, so even the empty key gets it.
  for (std::string_view key : {"macos-x86_64", "linux-x86_64", ""}) {
    SCOPED_TRACE(key);
    auto download_url = release.download_url(key);
    ASSERT_TRUE(download_url);
    EXPECT_EQ(download_url->href(), "https://example.com/p.tar.gz");
    auto signature = release.signature(key);
    ASSERT_TRUE(signature);
    EXPECT_EQ(*signature, "c2ln");
    auto format = release.format(key);
    ASSERT_TRUE(format);
    EXPECT_EQ(*format, UpdateFormat::App);
  }
}

// "Version" holds 5, which would be refused if it were taken for "version", so success shows that
// names match by exact case. The top-level package differs from both platform entries and is
// missing from the expected value, because "platforms" takes its place.
TEST(RemoteRelease, ReadsAPerPlatformManifestAndIgnoresOtherKeys) {
  const RemoteRelease release = read(R"({
      "Version": 5, "extra": {"url": 1}, "notes": "Fixes \"x\".\n",
      "version": "v1.4.0-beta.2+7", "pub_date": "2024-05-01T12:00:00+05:30",
      "url": "https://example.com/top", "signature": "dG9w", "format": "nsis",
      "platforms": {
        "macos-x86_64": {"url": "https://example.com/mac", "signature": "bWFj", "format": "app"},
        "linux-x86_64": ["https://example.com/linux", "bGlu", "AppImage"]}})");

  Version version(1, 4, 0);
  // The pre-release part is held as its dot-separated identifiers, so "beta.2" becomes two of
  // them.
  version.pre = {"beta", "2"};
  version.build = {"7"};
  // The hour stays 12 as written and is not shifted to UTC; the offset is kept beside it in
  // seconds, 5 * 3600 + 30 * 60 = 19800. Entry order does not matter, as the platform maps compare
  // without it.
  const RemoteRelease expected{
      version,
      "Fixes \"x\".\n",
      DateTime{.year = 2024, .month = 5, .day = 1, .hour = 12, .offset_seconds = 19800},
      {RemoteReleaseData::PerPlatform{{
          {"macos-x86_64", {url("https://example.com/mac"), "bWFj", UpdateFormat::App}},
          {"linux-x86_64", {url("https://example.com/linux"), "bGlu", UpdateFormat::AppImage}},
      }}}};
  EXPECT_EQ(release, expected);
}

// The seven positions are version, notes, pub_date, platforms, url, signature and format, which is
// not the key order used for objects. Null holds the place of an absent member.
TEST(RemoteRelease, PositionalFormReadsLikeTheObject) {
  // A single package: the fourth position, platforms, is null.
  EXPECT_EQ(read(R"(["1.0.0", "n", "2024-01-01T00:00:00Z", null,
                     "https://example.com/p", "s", "wix"])"),
            read(R"({"version": "1.0.0", "notes": "n", "pub_date": "2024-01-01T00:00:00Z",
                     "url": "https://example.com/p", "signature": "s", "format": "wix"})"));
  // A per-platform release: the last three positions are null, yet must be there for the array to
  // have its full length.
  EXPECT_EQ(read(R"(["1.0.0", null, null, {"k": ["https://example.com/p", "s", "app"]},
                     null, null, null])"),
            read(R"({"version": "1.0.0", "platforms":
                     {"k": ["https://example.com/p", "s", "app"]}})"));
}

// Rows with two faults fix the order of the checks. In {"notes": 1, "name": 2} the message cites
// 2, because "name" sorts before "notes". In {"name": "1.0.0", "version": 5} the duplicate is
// reported and not the integer, so the second member is refused before its value is converted.
TEST(RemoteRelease, FailureMessages) {
  struct Case {
    std::string_view manifest;
    std::string_view message;
  };
  // The two long integers are the lowest signed and the highest unsigned 64-bit values, and must
  // be printed digit for digit. The positional date row has all seven elements, so it passes the
  // length check and reaches the date.
  const Case cases[] = {
      // The top-level value.
      {"42", "invalid type: integer `42`, expected struct InnerRemoteRelease"},
      {"null", "invalid type: null, expected struct InnerRemoteRelease"},
      {R"("1.0.0")", R"(invalid type: string "1.0.0", expected struct InnerRemoteRelease)"},

      // Members are visited in key order (format, name, notes, platforms, pub_date, signature,
      // url, version) and the first failure wins; a missing version comes after all of them.
      {R"({"version": 5, "format": "zip"})", UNKNOWN_FORMAT},
      {R"({"url": "nope"})", R"(relative URL without a base: "nope")"},
      {R"({"notes": 1, "name": 2})", "invalid type: integer `2`, expected a string"},
      {R"({"signature": 1, "platforms": 2})", "invalid type: integer `2`, expected a map"},
      {R"({"version": "1.0.0", "signature": 1, "pub_date": false})",
       "invalid type: boolean `false`, expected a string"},
      {"{}", "missing field `version`"},
      {R"({"Version": "1.0.0"})", "missing field `version`"},
      // The date is parsed after the members, so member failures come before it.
      {R"({"version": 5, "pub_date": "yesterday"})",
       "invalid type: integer `5`, expected a string"},
      {R"({"pub_date": "yesterday"})", "missing field `version`"},

      // "name" and "version" fill the same field; "name" is visited first.
      {R"({"name": "1.0.0", "version": "1.0.0"})", "duplicate field `version`"},
      {R"({"name": "1.0.0", "version": 5})", "duplicate field `version`"},
      {R"({"name": "x", "version": "1.0.0"})",
       "unexpected character 'x' while parsing major version number"},
      {R"({"name": null, "version": "1.0.0"})", "invalid type: null, expected a string"},
      {R"({"version": null})", "invalid type: null, expected a string"},

      // Null is absent for the other members.
      {R"({"version": "1.0.0", "notes": null, "pub_date": null, "platforms": null,
           "signature": null, "format": null, "url": null})",
       "the `url` field was not set on the updater response"},
      {R"({"version": "1.0.0", "url": "https://example.com/p"})",
       "the `signature` field was not set on the updater response"},
      {R"({"version": "1.0.0", "url": "https://example.com/p", "signature": "s"})",
       "the `format` field was not set on the updater response"},

      // With "platforms", the top-level package members are still read, but not required.
      {R"({"version": "1.0.0", "platforms": {}, "url": "example.com/p"})",
       R"(relative URL without a base: "example.com/p")"},
      {R"({"version": "1.0.0", "platforms": {}, "format": "dmg"})", UNKNOWN_FORMAT},
      {R"({"version": "1.0.0", "platforms": {}})", "<read>"},
      {R"({"version": "1.0.0", "platforms": []})", "invalid type: sequence, expected a map"},
      {R"({"version": "1.0.0", "platforms": "macos"})",
       R"(invalid type: string "macos", expected a map)"},

      // The positional form: elements present are converted before a short array is refused;
      // a long one fails only after its seven.
      {"[]", "invalid length 0, expected struct InnerRemoteRelease with 7 elements"},
      {R"(["1.0.0", null, null, null, "https://example.com/p", "s"])",
       "invalid length 6, expected struct InnerRemoteRelease with 7 elements"},
      {R"(["1.0.0", 5])", "invalid type: integer `5`, expected a string"},
      {"[null, null, null, null, null, null, null]", "invalid type: null, expected a string"},
      {R"(["1.0.0", null, null, null, "https://example.com/p", "s", "app", null])",
       "invalid length 8, expected fewer elements in array"},
      {R"(["1.0.0", null, null, null, "https://example.com/p", "s", "dmg", null])", UNKNOWN_FORMAT},
      {R"(["1.0.0", null, null, null, null, null, null])",
       "the `url` field was not set on the updater response"},
      {R"(["1.0.0", null, "2024-01-01", {}, null, null, null])",
       "invalid value for `pub_date`: the 'separator' component could not be parsed"},

      // How the invalid-type message describes the value found.
      {R"({"version": -9223372036854775808})",
       "invalid type: integer `-9223372036854775808`, expected a string"},
      {R"({"version": 18446744073709551615})",
       "invalid type: integer `18446744073709551615`, expected a string"},
      {R"({"version": 0.1})", "invalid type: floating point `0.1`, expected a string"},
      {R"({"version": -1.5e-7})", "invalid type: floating point `-1.5e-07`, expected a string"},
      {R"({"version": true})", "invalid type: boolean `true`, expected a string"},
      {R"({"version": [1]})", "invalid type: sequence, expected a string"},
      {R"({"version": {"major": 1}})", "invalid type: map, expected a string"},
      {R"({"platforms": "q\"b\\s\n\u0001"})",
       R"(invalid type: string "q\"b\\s\n\u{1}", expected a map)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manifest);
    EXPECT_EQ(failure_of(c.manifest), c.message);
  }
}

// Fields left out of an expected date keep their defaults, which must mean January 1st, midnight
// and offset 0 for the rows to match: the last row names only the year and the offset.
TEST(RemoteRelease, PublicationDateKeepsItsOffset) {
  struct Case {
    std::string_view pub_date;
    DateTime expected;
  };
  // Fraction digits past the ninth are dropped, so .123456789123 gives 123456789 nanoseconds. A
  // space may stand for the "T" and a small "z" for "Z". The leap second 23:59:60 is read as the
  // last nanosecond before it, 23:59:59.999999999.
  const Case cases[] = {
      {"2024-02-29T10:00:00.123456789123+02:00",
       {.year = 2024,
        .month = 2,
        .day = 29,
        .hour = 10,
        .nanosecond = 123456789,
        .offset_seconds = 7200}},
      {"2024-05-01 10:00:00z", {.year = 2024, .month = 5, .day = 1, .hour = 10}},
      {"2016-12-31T23:59:60Z",
       {.year = 2016,
        .month = 12,
        .day = 31,
        .hour = 23,
        .minute = 59,
        .second = 59,
        .nanosecond = 999999999}},
      {"2024-01-01T00:00:00-08:00", {.year = 2024, .offset_seconds = -8 * 3600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pub_date);
    // The empty "platforms" object makes the manifest complete without any package fields, so the
    // date alone decides the outcome.
    Value manifest = {
        {"version", "1.0.0"}, {"pub_date", c.pub_date}, {"platforms", Value::object()}};
    auto release = RemoteRelease::from_json(manifest);
    ASSERT_TRUE(release) << release.error().message();
    EXPECT_EQ(release->pub_date, c.expected);
  }
}

// A manifest that is otherwise complete must still be refused for its date, and the reason must
// reach the caller behind the fixed prefix.
TEST(RemoteRelease, PublicationDateFailuresCarryTheDateReadersMessage) {
  struct Case {
    std::string_view pub_date;
    std::string_view message;
  };
  // February 29th is out of range in 2023 but accepted for 2024 in the test above, so the day is
  // checked against the year. The offset is required, and nothing may follow it.
  const Case cases[] = {
      {"2023-02-29T10:00:00Z", "day was not in range"},
      {"2024-01-01T00:00:00", "the 'offset hour' component could not be parsed"},
      {"2024-01-01", "the 'separator' component could not be parsed"},
      {"2024-01-01T24:00:00Z", "hour was not in range"},
      {"2024-01-01T00:00:00Zx", "unexpected trailing characters; the end of input was expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pub_date);
    Value manifest = {
        {"version", "1.0.0"}, {"pub_date", c.pub_date}, {"platforms", Value::object()}};
    auto release = RemoteRelease::from_json(manifest);
    // Stops before error() is read from a result that has none.
    ASSERT_FALSE(release);
    EXPECT_EQ(release.error().message(), "invalid value for `pub_date`: " + std::string(c.message));
  }
}

// More than one leading "v" is taken off: "vv2.0.0" reads as 2.0.0, and a lone "v" leaves nothing,
// so it fails like the empty text. A capital "V" stays and is refused as a major version number. A
// leading zero is refused in the pre-release "rc.01" but kept in the build part "07".
TEST(ParseVersion, TakesOffLowerCaseLettersVOnly) {
  struct Case {
    std::string_view text;
    std::string_view result;  // the version's text form, or the failure message
  };
  const Case cases[] = {
      {"vv2.0.0", "2.0.0"},
      {"2.0.0-rc.1+build.07", "2.0.0-rc.1+build.07"},
      {"v", "empty string, expected a semver version"},
      {"", "empty string, expected a semver version"},
      {"V2.0.0", "unexpected character 'V' while parsing major version number"},
      {"v 2.0.0", "unexpected character ' ' while parsing major version number"},
      {"2.0.0 ", "unexpected character ' ' after patch version number"},
      {"2.0.0-rc.01", "invalid leading zero in pre-release identifier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto version = custom_serialization::parse_version(Value(std::string(c.text)));
    // Success and failure are folded into one string, so a row that should fail but is read shows
    // the version it gave.
    EXPECT_EQ(version ? version->to_string() : version.error().message(), c.result);
  }
}

// Each found lookup asks for a different part, and the two keys alternate, so an answer from the
// wrong entry would show.
TEST(RemoteReleaseLookups, PerPlatformKeysMatchExactly) {
  const RemoteRelease release = read(R"({"version": "1.0.0", "platforms": {
      "macos-x86_64": ["https://example.com/mac", "bWFj", "app"],
      "linux-x86_64": ["https://example.com/linux", "bGlu", "appimage"]}})");
  auto download_url = release.download_url("linux-x86_64");
  ASSERT_TRUE(download_url);
  EXPECT_EQ(download_url->href(), "https://example.com/linux");
  auto signature = release.signature("macos-x86_64");
  ASSERT_TRUE(signature);
  EXPECT_EQ(*signature, "bWFj");
  auto format = release.format("linux-x86_64");
  ASSERT_TRUE(format);
  EXPECT_EQ(*format, UpdateFormat::AppImage);

  // Other letter case, a trailing space, a mere prefix and the empty key all miss: keys are
  // neither folded nor trimmed.
  for (std::string_view key : {"MACOS-X86_64", "macos-x86_64 ", "macos", ""}) {
    SCOPED_TRACE(key);
    auto missing = release.format(key);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind(), Error::Kind::TargetNotFound);
    // text() gives a pointer, so it is checked before the next line reads through it.
    ASSERT_NE(missing.error().text(), nullptr);
    // The error carries the key exactly as asked for, including the trailing space and the empty
    // key.
    EXPECT_EQ(*missing.error().text(), key);
  }
}

// The top-level package here is complete and valid, yet it is not used as a fallback once
// "platforms" is given, however empty that object is.
TEST(RemoteReleaseLookups, AnEmptyPlatformsObjectFindsNoKeyDespiteTopLevelPackage) {
  const RemoteRelease release = read(R"({"version": "1.0.0", "platforms": {},
      "url": "https://example.com/p", "signature": "s", "format": "app"})");
  // One text serves all three lookups, since the message depends on the key and not on the part
  // asked for.
  const std::string message =
      "the platform `macos-x86_64` was not found on the response `platforms` object";
  auto download_url = release.download_url("macos-x86_64");
  ASSERT_FALSE(download_url);
  EXPECT_EQ(download_url.error().message(), message);
  auto signature = release.signature("macos-x86_64");
  ASSERT_FALSE(signature);
  EXPECT_EQ(signature.error().message(), message);
  auto format = release.format("macos-x86_64");
  ASSERT_FALSE(format);
  EXPECT_EQ(format.error().message(), message);
}

}  // namespace
}  // namespace vanto_updater
