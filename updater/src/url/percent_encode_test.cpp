/*
 * Checks the byte sets exhaustively and the two conversions by example. The first test compares
 * each set's printable members with a written list and requires all the other bytes to be members.
 * The rest cover a set extended by one byte and the decoder's treatment of broken escapes.
 */
#include "url/percent_encode.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vanto::url {
namespace {

// Starting from a non-empty string makes each expectation also show that percent_encode appends.
std::string encode(std::string_view bytes, const AsciiSet& set) {
  std::string out = "kept:";
  percent_encode(bytes, set, out);
  return out;
}

TEST(PercentEncode, SetsHoldTheStandardsPrintableCharacters) {
  struct Case {
    const char* name;
    AsciiSet set;
    std::string printable;  // the members from 0x20 to 0x7E
  };
  std::string form_urlencoded;
  for (char c = 0x20; c < 0x7F; ++c)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '*' && c != '-' && c != '.' &&
        c != '_')
      form_urlencoded += c;
  const Case cases[] = {
      {"C0 control", C0_CONTROL_SET, ""},
      {"fragment", FRAGMENT_SET, " \"<>`"},
      {"query", QUERY_SET, " \"#<>"},
      {"special-query", SPECIAL_QUERY_SET, " \"#'<>"},
      {"path", PATH_SET, " \"#<>?^`{}"},
      {"userinfo", USERINFO_SET, " \"#/:;<=>?@[\\]^`{|}"},
      {"component", COMPONENT_SET, " \"#$%&+,/:;<=>?@[\\]^`{|}"},
      {"form-urlencoded", FORM_URLENCODED_SET, form_urlencoded},
  };
  for (const Case& c : cases) {
    std::string printable;
    // The counter is an int because a char cannot reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
      const bool control_or_beyond = b < 0x20 || b >= 0x7F;
      if (control_or_beyond)
        EXPECT_TRUE(c.set.contains(static_cast<char>(b))) << c.name << " lacks byte " << b;
      else if (c.set.contains(static_cast<char>(b)))
        printable += static_cast<char>(b);
    }
    EXPECT_EQ(printable, c.printable) << c.name;
  }
}

TEST(PercentEncode, VersionTextSetIsTheC0ControlSetAndPlus) {
  // Encoded: 0x00 to 0x1F, 0x2B, 0x7F and 0x80 to 0xFF; every other byte is itself.
  const AsciiSet version = C0_CONTROL_SET.add('+');
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(version.contains(static_cast<char>(b)), b <= 0x1F || b == 0x2B || b >= 0x7F) << b;
  EXPECT_EQ(encode("1.2.3+build.7", version), "kept:1.2.3%2Bbuild.7");
  // The length 7 keeps the NUL and what follows it; without it the string would end after "a".
  EXPECT_EQ(encode(std::string("a\0 /~\x7f\xff", 7), version), "kept:a%00 /~%7F%FF");
  EXPECT_EQ(encode("caf\xc3\xa9", version), "kept:caf%C3%A9");
}

TEST(PercentEncode, DecodesOnlyCompleteEscapes) {
  // The "%" decoded from "%25" is not read again as the start of an escape.
  EXPECT_EQ(percent_decode("%25%s%1G"), "%%s%1G");
  EXPECT_EQ(percent_decode("%41%6a%4"), "Aj%4");
  EXPECT_EQ(percent_decode("%"), "%");
  EXPECT_EQ(percent_decode("%00"), std::string(1, '\0'));
}

}  // namespace
}  // namespace vanto::url
