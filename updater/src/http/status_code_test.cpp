/*
 * Checks the phrase lookup against a table written out here, and the joined status text against
 * two fixed strings. The first test walks a whole range of codes instead of just the table's
 * entries, so a phrase given to an unregistered code fails as surely as a wrong or absent one.
 */
#include "http/status_code.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string_view>

namespace vanto::http {
namespace {

// The phrases of RFC 9110, section 15, and of the registered extensions, as the IANA status
// code registry lists them; every other code has none.
TEST(StatusCode, EveryPhraseAsRegisteredAndNoneElse) {
  // The expected side of the comparison, separate from the lookup under test: a phrase added or
  // reworded there must change here too, or the loop below fails.
  const std::map<std::uint16_t, std::string_view> registered = {
      {100, "Continue"},
      {101, "Switching Protocols"},
      {102, "Processing"},
      {103, "Early Hints"},
      {200, "OK"},
      {201, "Created"},
      {202, "Accepted"},
      {203, "Non-Authoritative Information"},
      {204, "No Content"},
      {205, "Reset Content"},
      {206, "Partial Content"},
      {207, "Multi-Status"},
      {208, "Already Reported"},
      {226, "IM Used"},
      {300, "Multiple Choices"},
      {301, "Moved Permanently"},
      {302, "Found"},
      {303, "See Other"},
      {304, "Not Modified"},
      {305, "Use Proxy"},
      {307, "Temporary Redirect"},
      {308, "Permanent Redirect"},
      {400, "Bad Request"},
      {401, "Unauthorized"},
      {402, "Payment Required"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {405, "Method Not Allowed"},
      {406, "Not Acceptable"},
      {407, "Proxy Authentication Required"},
      {408, "Request Timeout"},
      {409, "Conflict"},
      {410, "Gone"},
      {411, "Length Required"},
      {412, "Precondition Failed"},
      {413, "Content Too Large"},
      {414, "URI Too Long"},
      {415, "Unsupported Media Type"},
      {416, "Range Not Satisfiable"},
      {417, "Expectation Failed"},
      {421, "Misdirected Request"},
      {422, "Unprocessable Content"},
      {423, "Locked"},
      {424, "Failed Dependency"},
      {425, "Too Early"},
      {426, "Upgrade Required"},
      {428, "Precondition Required"},
      {429, "Too Many Requests"},
      {431, "Request Header Fields Too Large"},
      {451, "Unavailable For Legal Reasons"},
      {500, "Internal Server Error"},
      {501, "Not Implemented"},
      {502, "Bad Gateway"},
      {503, "Service Unavailable"},
      {504, "Gateway Timeout"},
      {505, "HTTP Version Not Supported"},
      {506, "Variant Also Negotiates"},
      {507, "Insufficient Storage"},
      {508, "Loop Detected"},
      {510, "Not Extended"},
      {511, "Network Authentication Required"},
  };
  // 306 and 418 are registered as unused.
  for (unsigned code = 0; code <= 1000; ++code) {
    // A miss is an expected outcome for most codes in the range, so the iterator is kept and
    // tested for it.
    auto it = registered.find(static_cast<std::uint16_t>(code));
    // 404 finds its entry and expects "Not Found"; 418 finds none and expects an empty view. A
    // mismatch does not stop the loop, so the streamed code tells which ones failed.
    EXPECT_EQ(reason_phrase(static_cast<std::uint16_t>(code)),
              it == registered.end() ? std::string_view() : it->second)
        << code;
  }
}

TEST(StatusCode, TextNamesUnknownCodes) {
  EXPECT_EQ(status_text(404), "404 Not Found");
  // 599 is absent from the table above, so the placeholder stands where the phrase would, after
  // the same number and space.
  EXPECT_EQ(status_text(599), "599 <unknown status code>");
}

}  // namespace
}  // namespace vanto::http
