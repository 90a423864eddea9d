/*
 * Pins down which entries, format texts and URLs the readers accept and the exact message each
 * refusal gives. Inputs sit in tables, and each row goes through a reader inside SCOPED_TRACE, so
 * a failed check names the input at fault. failure_of turns a result into one string, which lets a
 * row be compared with a single expected text. The URL rows go in as part of a whole entry, and
 * the order among several entries is checked through RemoteRelease::from_json.
 */
#include "manifest/release_manifest_platform.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "json/parse.hpp"
#include "manifest/manifest_test_support.hpp"
#include "manifest/remote_release.hpp"
#include "manifest/update_format.hpp"

namespace vanto_updater {
namespace {

using vanto::json::Value;

using manifest_testing::json;
using manifest_testing::UNKNOWN_FORMAT;
using manifest_testing::url;

// The reader's message, or "<read>" when it succeeds. Reader failures never carry a position.
template <class Read>
std::string failure_of(Read read) {
  // No row here expects this text, so an input that is wrongly accepted shows up as a mismatch
  // instead of passing unnoticed.
  if (read) return "<read>";
  // EXPECT rather than ASSERT: a failed ASSERT returns without a value, which does not compile in
  // a function returning a string.
  EXPECT_EQ(read.error().line(), 0u);
  return read.error().message();
}

// Three spellings of one entry must give equal structs. The second lists its members in another
// order and holds "URL" with the number 5; if member names were matched without regard to case,
// that number would be refused as a URL.
TEST(ReleaseManifestPlatform, ReadsTheObjectAndTheArrayForm) {
  const ReleaseManifestPlatform expected{url("https://example.com/p.tar.gz"), "c2ln",
                                         UpdateFormat::AppImage};
  for (std::string_view entry : {
           R"({"url": "https://example.com/p.tar.gz", "signature": "c2ln", "format": "appimage"})",
           // Other members are skipped whatever they hold.
           R"({"format": "AppImage", "extra": [1, {}], "URL": 5, "signature": "c2ln",
               "url": "https://example.com/p.tar.gz"})",
           R"(["https://example.com/p.tar.gz", "c2ln", "appimage"])",
       }) {
    SCOPED_TRACE(entry);
    auto platform = ReleaseManifestPlatform::from_json(json(entry));
    // Must stop here on failure, because the next line dereferences the result. The stop ends the
    // whole test, so later spellings are then not tried.
    ASSERT_TRUE(platform) << platform.error().message();
    EXPECT_EQ(*platform, expected);
  }
}

// Several rows hold more than one fault, and the expected message shows which check runs first.
// With a "url" of "nope" and a "signature" of 5, the signature is converted first, so the integer
// is reported and the bad URL is not. With the bad URL alone, the URL is reported although
// signature and format are missing as well.
TEST(ReleaseManifestPlatform, FailureMessages) {
  struct Case {
    std::string_view entry;
    std::string_view message;
  };
  // Array elements are converted in position order, not key order: a bad URL in an array is met
  // first, while in an object it is met last.
  const Case cases[] = {
      // Missing fields are checked in the order url, signature, format.
      {R"({"signature": "s", "format": "app"})", "missing field `url`"},
      {R"({"signature": "s"})", "missing field `url`"},
      {R"({"url": "https://example.com/p"})", "missing field `signature`"},
      {R"({"url": "https://example.com/p", "signature": "s"})", "missing field `format`"},
      {"{}", "missing field `url`"},
      // Null is refused for every field.
      {R"({"url": "https://example.com/p", "signature": "s", "format": null})",
       "invalid type: null, expected a string"},
      {R"({"url": "https://example.com/p", "signature": null, "format": "app"})",
       "invalid type: null, expected a string"},
      {R"({"url": null, "signature": "s", "format": "app"})",
       "invalid type: null, expected a string representing an URL"},
      // Members are converted in key order: format, signature, url; a conversion failure
      // comes before any missing field.
      {R"({"url": "nope", "signature": 5})", "invalid type: integer `5`, expected a string"},
      {R"({"url": "nope", "format": "dmg"})", UNKNOWN_FORMAT},
      {R"({"url": "nope"})", R"(relative URL without a base: "nope")"},
      // The array form: exactly three elements; those present are converted before the length
      // is refused, and a long array fails only after its three.
      {"[]", "invalid length 0, expected struct ReleaseManifestPlatform with 3 elements"},
      {R"(["https://example.com/p", "s"])",
       "invalid length 2, expected struct ReleaseManifestPlatform with 3 elements"},
      {R"(["nope", "s"])", R"(relative URL without a base: "nope")"},
      {R"(["https://example.com/p", null, "app"])", "invalid type: null, expected a string"},
      {R"(["https://example.com/p", "s", "app", null])",
       "invalid length 4, expected fewer elements in array"},
      {R"(["https://example.com/p", "s", "dmg", null])", UNKNOWN_FORMAT},
      // Neither object nor array.
      {"null", "invalid type: null, expected struct ReleaseManifestPlatform"},
      {R"("app")", R"(invalid type: string "app", expected struct ReleaseManifestPlatform)"},
      {"3", "invalid type: integer `3`, expected struct ReleaseManifestPlatform"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(failure_of(ReleaseManifestPlatform::from_json(json(c.entry))), c.message);
  }
}

// Uses the whole manifest reader, since the order among entries is decided above the single entry.
// The message tells which entry was met: "b-bad" would give a missing `signature`, while the empty
// array of "a-bad" gives the length 0 expected here.
TEST(ReleaseManifestPlatform, TheFirstFailingEntryInKeyOrderEndsThePlatforms) {
  // "a-bad" sorts before "b-bad" and "z-good", wherever the document puts it.
  const std::string manifest = R"({"version": "1.0.0", "platforms": {
      "z-good": ["https://example.com/p", "s", "app"],
      "b-bad": {"url": "https://example.com/p"},
      "a-bad": [] }})";
  EXPECT_EQ(failure_of(RemoteRelease::from_json(json(manifest))),
            "invalid length 0, expected struct ReleaseManifestPlatform with 3 elements");
}

// The text is compared whole after lower-casing, so "aPPiMAGE" becomes "appimage" and is not taken
// for "app", which it starts with.
TEST(UpdateFormat, ReadsTheFourKindsInAnyLetterCase) {
  struct Case {
    std::string_view text;
    UpdateFormat format;
  };
  const Case cases[] = {
      {"NSIS", UpdateFormat::Nsis},         {"nsis", UpdateFormat::Nsis},
      {"Wix", UpdateFormat::Wix},           {"AppImage", UpdateFormat::AppImage},
      {"aPPiMAGE", UpdateFormat::AppImage}, {"APP", UpdateFormat::App},
      {"app", UpdateFormat::App},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto format = update_format_from_json(Value(std::string(c.text)));
    ASSERT_TRUE(format) << format.error().message();
    EXPECT_EQ(*format, c.format);
  }
}

// Surrounding spaces are not trimmed, so " app" and "app " are as unknown as "dmg". A value that
// is not a string fails by its type, before its content is looked at.
TEST(UpdateFormat, RefusesOtherTextsAndOtherValues) {
  struct Case {
    // A Value and not a text, so that null and a number can be rows too.
    Value value;
    std::string_view message;
  };
  const Case cases[] = {
      {"dmg", UNKNOWN_FORMAT},
      {" app", UNKNOWN_FORMAT},
      {"app ", UNKNOWN_FORMAT},
      {"", UNKNOWN_FORMAT},
      // Full-width letters lower-case to full-width letters, not to ASCII.
      {"\xEF\xBC\xA1\xEF\xBC\xB0\xEF\xBC\xB0", UNKNOWN_FORMAT},
      {nullptr, "invalid type: null, expected a string"},
      {1, "invalid type: integer `1`, expected a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(failure_of(update_format_from_json(c.value)), c.message);
  }
}

// Rows of the wrong type get the type message, while strings get the URL parser's reason followed
// by the quoted input.
TEST(ManifestUrl, FailureNamesTheReasonAndQuotesTheInput) {
  struct Case {
    Value url;
    std::string_view message;
  };
  const Case cases[] = {
      {"example.com/p.tar.gz", R"(relative URL without a base: "example.com/p.tar.gz")"},
      {"https://", R"(empty host: "https://")"},
      {"https://[::1/", R"(invalid IPv6 address: "https://[::1/")"},
      // The input as written, with quotes, backslashes and control characters escaped.
      {"say \"hi\"\\\x01\t", R"(relative URL without a base: "say \"hi\"\\\u{1}\t")"},
      {5, "invalid type: integer `5`, expected a string representing an URL"},
      {Value::object(), "invalid type: map, expected a string representing an URL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.dump());
    // Format and signature are converted before the URL, so both must be valid here or their
    // failure would hide the one under test.
    Value entry = {{"url", c.url}, {"signature", "s"}, {"format", "app"}};
    EXPECT_EQ(failure_of(ReleaseManifestPlatform::from_json(entry)), c.message);
  }
}

}  // namespace
}  // namespace vanto_updater
