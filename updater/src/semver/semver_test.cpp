/*
 * Checks version parsing, its error texts and the total order, all through the public Version
 * interface. Valid texts must come back unchanged from to_string(), and invalid ones must give the
 * exact user message. The order test takes pairs of lower and higher texts and checks the
 * comparison operators against each other. The parsed() helper serves the tests that expect valid
 * input.
 */
#include <gtest/gtest.h>

#include <string>

#include "semver/version.hpp"

namespace vanto::semver {
namespace {

// Records a failure for a text that does not parse but still returns a value, 0.0.0, so that the
// calling test can go on with its other rows.
Version parsed(const std::string& text) {
  auto v = Version::parse(text);
  EXPECT_TRUE(v) << text << ": " << v.error().message();
  return v ? *v : Version();
}

TEST(VersionParse, ReadsValidTextsBackToTheSameText) {
  // These rows sit at the edges of the grammar: the largest 64-bit numbers, a numeric pre-release
  // identifier beyond 64 bits, which is kept as text, and "00a", whose letter exempts it from the
  // leading zero rule.
  const char* const cases[] = {
      "0.0.0",
      "1.2.3",
      "18446744073709551615.18446744073709551615.18446744073709551615",
      "2.0.0-rc.1+build.07",
      "1.0.0-0.a-b.00a.-",
      "1.0.0-99999999999999999999999999",
      "1.0.0+001.0.-x",
      "1.0.0-x-y-z.--",
  };
  for (const char* text : cases) EXPECT_EQ(parsed(text).to_string(), text);

  Version v = parsed("1.2.3-rc.1+b.07");
  EXPECT_EQ(v.major, 1u);
  EXPECT_EQ(v.minor, 2u);
  EXPECT_EQ(v.patch, 3u);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(v.pre, (std::vector<std::string>{"rc", "1"}));
  EXPECT_EQ(v.build, (std::vector<std::string>{"b", "07"}));
  EXPECT_EQ(Version(4, 5, 6), parsed("4.5.6"));
  EXPECT_EQ(Version(4, 5, 6).to_string(), "4.5.6");
}

TEST(VersionParse, NamesThePartThatFailed) {
  struct Case {
    // A std::string and not a C string, because one row holds a NUL byte; its explicit length of 6
    // keeps that byte in the text.
    std::string text;
    std::string message;
  };
  // The wording tells where the reader stood. In "1.x.3" no digit of minor was read, so x is met
  // "while parsing" it; in "1.2x.3" minor had begun, so x comes "after" it. A text that ends where
  // a dot is due is blamed on the number before, so "1.2" names minor. The patch value
  // 18446744073709551620 overflows even on a final digit 0, since its first 19 digits already
  // exceed a tenth of the limit.
  const Case cases[] = {
      {"", "empty string, expected a semver version"},
      {"1", "unexpected end of input while parsing major version number"},
      {"1.", "unexpected end of input while parsing minor version number"},
      {"1.2", "unexpected end of input while parsing minor version number"},
      {"1.2.", "unexpected end of input while parsing patch version number"},
      {"1.2.3.4", "unexpected character '.' after patch version number"},
      {"V1.2.3", "unexpected character 'V' while parsing major version number"},
      {"v1.2.3", "unexpected character 'v' while parsing major version number"},
      {"1.x.3", "unexpected character 'x' while parsing minor version number"},
      {"1.2.-3", "unexpected character '-' while parsing patch version number"},
      {"1x.2.3", "unexpected character 'x' after major version number"},
      {"1.2x.3", "unexpected character 'x' after minor version number"},
      {" 1.2.3", "unexpected character ' ' while parsing major version number"},
      {"1.2.3 ", "unexpected character ' ' after patch version number"},
      {"1.2.3-a b", "unexpected character ' ' after pre-release identifier"},
      {"1.2.3+b c", "unexpected character ' ' after build metadata"},
      {"1.2.3-a+b+c", "unexpected character '+' after build metadata"},
      {std::string("1.2.3\0", 6), "unexpected character '\\0' after patch version number"},
      // The placeholder is a whole code point, escaped like any quoted character.
      {"\xe2\x98\x95.2.3",
       "unexpected character '\xe2\x98\x95' while parsing major version number"},
      {"1.2.3-a\xc3\xa4", "unexpected character '\xc3\xa4' after pre-release identifier"},
      {"1.2.3-a'", "unexpected character '\\'' after pre-release identifier"},
      {"01.2.3", "invalid leading zero in major version number"},
      {"00.2.3", "invalid leading zero in major version number"},
      {"1.00.3", "invalid leading zero in minor version number"},
      {"1.2.03", "invalid leading zero in patch version number"},
      {"2.0.0-rc.01", "invalid leading zero in pre-release identifier"},
      {"2.0.0-00", "invalid leading zero in pre-release identifier"},
      {"18446744073709551616.0.0", "value of major version number exceeds 18446744073709551615"},
      {"0.99999999999999999999.0", "value of minor version number exceeds 18446744073709551615"},
      {"0.0.18446744073709551620", "value of patch version number exceeds 18446744073709551615"},
      {"1.2.3-", "empty identifier segment in pre-release identifier"},
      {"1.2.3-a..b", "empty identifier segment in pre-release identifier"},
      {"1.2.3-a.", "empty identifier segment in pre-release identifier"},
      {"1.2.3-+b", "empty identifier segment in pre-release identifier"},
      {"1.2.3-\xc3\xa4", "empty identifier segment in pre-release identifier"},
      {"1.2.3+", "empty identifier segment in build metadata"},
      {"1.2.3+a.", "empty identifier segment in build metadata"},
      {"1.2.3-a+.a", "empty identifier segment in build metadata"},
  };
  for (const Case& c : cases) {
    auto v = Version::parse(c.text);
    if (v) {
      ADD_FAILURE() << c.text << " parsed as " << v->to_string();
      continue;
    }
    // Reached only for a failed parse, since error() is read here.
    EXPECT_EQ(v.error().message(), c.message) << c.text;
  }
}

TEST(VersionParse, ErrorHasTheMessageAsDebugTextAndNoCause) {
  auto v = Version::parse("1.2");
  // Fatal, because the lines below read the error of the result.
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error().debug(),
            "Error(\"unexpected end of input while parsing minor version number\")");
  EXPECT_EQ(v.error().cause(), nullptr);
}

// Each pair is aimed at one deciding step, and the parts before that step are equal. Where a later
// part points the other way, as in 1.0.0-a+9 below 1.0.0-b+1, the earlier part must win.
TEST(VersionOrder, OrdersEveryPartBuildMetadataIncluded) {
  struct Case {
    const char* lower;
    const char* higher;
  };
  // Numeric identifiers compare by length first, so twenty nines are below a 1 with twenty zeros.
  // Other identifiers compare by bytes, which puts Z (90) below a (97). For build metadata the
  // leading zeros are set aside first: 0099 becomes 99 and is below 100, while 1 and 01 have equal
  // values and the longer text is greater.
  const Case cases[] = {
      {"1.9.9", "2.0.0"},
      {"1.2.9", "1.10.0"},
      {"1.2.3", "1.2.10"},
      {"0.0.18446744073709551614", "0.0.18446744073709551615"},
      // Pre-release precedence.
      {"1.0.0-rc.1", "1.0.0"},
      {"0.0.0-alpha", "0.0.0"},
      {"1.0.0-alpha", "1.0.0-alpha.1"},
      {"1.0.0-alpha.1", "1.0.0-alpha.beta"},
      {"1.0.0-alpha.beta", "1.0.0-beta"},
      {"1.0.0-beta.2", "1.0.0-beta.11"},
      {"1.0.0-alpha", "1.0.0-alphab"},
      {"1.0.0-Z", "1.0.0-a"},
      {"1.0.0-999", "1.0.0-a"},
      {"1.0.0-123", "1.0.0-1a"},
      {"1.0.0-99999999999999999999", "1.0.0-100000000000000000000"},
      {"1.0.0-18446744073709551616", "1.0.0-18446744073709551617"},
      {"1.0.0-rc.1+zzz", "1.0.0"},
      {"1.0.0-a+9", "1.0.0-b+1"},
      // Build metadata takes part.
      {"1.0.0", "1.0.0+a"},
      {"1.0.0+a", "1.0.0+b"},
      {"0.0.0", "0.0.0+1"},
      {"1.0.0+9", "1.0.0+10"},
      {"1.0.0+1", "1.0.0+01"},
      {"1.0.0+1", "1.0.0+a"},
      {"1.0.0+10", "1.0.0+a"},
      {"1.0.0+123", "1.0.0+1a"},
      {"1.0.0+0", "1.0.0+00"},
      {"1.0.0+00", "1.0.0+1"},
      {"1.0.0+01", "1.0.0+001"},
      {"1.0.0+001", "1.0.0+2"},
      {"1.0.0+a", "1.0.0+a.0"},
      {"1.0.0+a.b", "1.0.0+b"},
      {"1.0.0+a", "1.0.0+ab"},
      {"1.0.0+0099", "1.0.0+100"},
  };
  for (const Case& c : cases) {
    Version lower = parsed(c.lower), higher = parsed(c.higher);
    EXPECT_TRUE(lower < higher) << c.lower << " < " << c.higher;
    // The operands are swapped here, so the order must give the opposite answer and not merely a
    // fixed one.
    EXPECT_TRUE(higher > lower) << c.higher << " > " << c.lower;
    // Equality is a separate, memberwise operator and does not go through the ordering, so the two
    // must be shown to agree. The pair 1.0.0+1 and 1.0.0+01 would break this if only values were
    // compared.
    EXPECT_FALSE(lower == higher) << c.lower << " == " << c.higher;
    EXPECT_TRUE(lower == parsed(c.lower)) << c.lower;
    EXPECT_TRUE((higher <=> parsed(c.higher)) == 0) << c.higher;
  }
}

}  // namespace
}  // namespace vanto::semver
