/*
 * Checks the phrase lookup on a sample of codes and the text built from a code and its phrase.
 */
#include "http/status_code.hpp"

#include <gtest/gtest.h>

namespace vanto::http {
namespace {

TEST(StatusCode, StandardAndRegisteredPhrases) {
  struct Case {
    std::uint16_t code;
    std::string_view phrase;
  };
  // The rows with an empty phrase show that a lookup never fails: 0 and 999 lie outside the usual
  // range, while 306, 418 and 599 lie inside it without a phrase.
  for (const Case& c : {
           Case{100, "Continue"},
           Case{200, "OK"},
           Case{204, "No Content"},
           Case{308, "Permanent Redirect"},
           Case{404, "Not Found"},
           Case{413, "Content Too Large"},
           Case{429, "Too Many Requests"},
           Case{451, "Unavailable For Legal Reasons"},
           Case{500, "Internal Server Error"},
           Case{511, "Network Authentication Required"},
           Case{0, ""},
           Case{306, ""},
           Case{418, ""},
           Case{599, ""},
           Case{999, ""},
       })
    EXPECT_EQ(reason_phrase(c.code), c.phrase) << c.code;
}

TEST(StatusCode, TextNamesUnknownCodes) {
  EXPECT_EQ(status_text(404), "404 Not Found");
  EXPECT_EQ(status_text(599), "599 <unknown status code>");
}

}  // namespace
}  // namespace vanto::http
