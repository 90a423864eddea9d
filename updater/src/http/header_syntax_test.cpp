/*
 * Pins down which bytes header names and values may hold and the error kind each check reports,
 * then the fixed texts of TypesError for each kind listed. The checks are run on accepted and
 * rejected samples side by side.
 */
#include "http/header_syntax.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vanto::http {
namespace {

TEST(HeaderSyntax, NamesAreTokens) {
  // The last sample holds every punctuation mark a token allows, along with digits.
  for (std::string_view good : {"accept", "User-Agent", "x!#$%&'*+-.^_`|~09"})
    EXPECT_TRUE(check_header_name(good)) << good;
  // The final sample is UTF-8 text: bytes from 0x80 up are refused in names, though values accept
  // them.
  for (std::string_view bad :
       {"", "with space", "colon:", "a\r\nb", "quote\"", "t\t", "(x)", "\xC3\xA9t\xC3\xA9"}) {
    auto r = check_header_name(bad);
    ASSERT_FALSE(r) << bad;
    EXPECT_EQ(r.error().kind(), TypesErrorKind::InvalidHeaderName);
  }
}

TEST(HeaderSyntax, ValuesHoldNoLineBreaksOrControls) {
  for (std::string_view good : {"", "application/json", " spaced\tand tabbed ", "\x80\xFF"})
    EXPECT_TRUE(check_header_value(good)) << good;
  // The explicit length 3 keeps the NUL in the string; without it the text would end at "a", which
  // is a valid value.
  for (std::string bad : {std::string("a\rb"), std::string("a\nb"), std::string("a\0b", 3),
                          std::string("\x01"), std::string("\x7F")}) {
    auto r = check_header_value(bad);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind(), TypesErrorKind::InvalidHeaderValue);
  }
}

TEST(TypesError, MessagesAndDebugTexts) {
  struct Case {
    TypesErrorKind kind;
    const char* message;
    const char* debug;
  };
  for (const Case& c : {
           Case{TypesErrorKind::InvalidHeaderName, "invalid HTTP header name", "InvalidHeaderName"},
           Case{TypesErrorKind::InvalidHeaderValue, "failed to parse header value",
                "InvalidHeaderValue"},
           Case{TypesErrorKind::InvalidStatusCode, "invalid status code", "InvalidStatusCode"},
           Case{TypesErrorKind::InvalidMethod, "invalid HTTP method", "InvalidMethod"},
           Case{TypesErrorKind::InvalidUri, "invalid uri", "InvalidUri"},
       }) {
    TypesError error(c.kind);
    EXPECT_EQ(error.message(), c.message);
    EXPECT_EQ(error.debug(), c.debug);
    // These errors are the end of a chain, with no inner failure to report.
    EXPECT_EQ(error.cause(), nullptr);
  }
}

}  // namespace
}  // namespace vanto::http
