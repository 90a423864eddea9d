/*
 * Checks the three ways an HttpError shows itself: its one-line message, its chain of causes and
 * its debug text. The errors are made through the public factories, with and without a URL or a
 * cause, so that the optional parts are seen both present and absent.
 */
#include "http/http_error.hpp"

#include <gtest/gtest.h>

#include "core/io_error.hpp"
#include "core/message_failure.hpp"

namespace vanto::http {
namespace {

// A short way to make an inner failure whose message is t.
std::unique_ptr<Failure> text(const char* t) { return std::make_unique<MessageFailure>(t); }

TEST(HttpError, MessageIsThePhraseOfTheStageThenTheUrl) {
  struct Case {
    HttpError error;
    const char* message;
  };
  // Rows with a cause "x" expect no trace of it in the message. The 599 row covers a code without
  // a standard phrase, where a placeholder follows the number.
  Case cases[] = {
      {HttpError::builder(std::nullopt, text("x")), "builder error"},
      {HttpError::builder("ftp://h/", text("x")), "builder error for url (ftp://h/)"},
      {HttpError::request("http://h/a", nullptr), "error sending request for url (http://h/a)"},
      {HttpError::redirect("http://h/", nullptr), "error following redirect for url (http://h/)"},
      {HttpError::body(std::nullopt, nullptr), "request or response body error"},
      {HttpError::body("http://h/p", text("x")),
       "request or response body error for url (http://h/p)"},
      {HttpError::decode(text("x")), "error decoding response body"},
      {HttpError::upgrade("http://h/", nullptr), "error upgrading connection for url (http://h/)"},
      {HttpError::status("http://h/", 404),
       "HTTP status client error (404 Not Found) for url (http://h/)"},
      {HttpError::status("http://h/", 599),
       "HTTP status server error (599 <unknown status code>) for url (http://h/)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error.message(), c.message);
}

TEST(HttpError, CauseIsTheInnerFailureAndShowsInTheChain) {
  HttpError error =
      HttpError::decode(std::make_unique<IoError>(IoErrorKind::TimedOut, "operation timed out"));
  // Has to be an assertion that ends the test, because the next line dereferences the pointer.
  ASSERT_NE(error.cause(), nullptr);
  EXPECT_EQ(error.cause()->message(), "operation timed out");
  // The chain joins the outer and the inner message with a colon and a space.
  EXPECT_EQ(render_chain(error), "error decoding response body: operation timed out");
  EXPECT_EQ(HttpError::request("http://h/", nullptr).cause(), nullptr);
  EXPECT_EQ(HttpError::status("http://h/", 500).status_code(), 500);
  // Absent, not 0, for a kind that carries no code.
  EXPECT_EQ(HttpError::request("http://h/", nullptr).status_code(), std::nullopt);
}

TEST(HttpError, DebugTextNamesKindUrlAndSource) {
  // The quotes inside the URL must come out escaped, so that the quoted field stays unambiguous.
  EXPECT_EQ(HttpError::request("http://h/\"q\"", text("operation timed out")).debug(),
            R"(Error { kind: Request, url: "http://h/\"q\"", source: "operation timed out" })");
  EXPECT_EQ(HttpError::status("http://h/", 404).debug(),
            R"(Error { kind: Status(404), url: "http://h/" })");
  // With neither URL nor cause, only the kind is left, on an indented line of its own with a
  // trailing comma.
  EXPECT_EQ(HttpError::body(std::nullopt, nullptr).debug(DebugStyle::Expanded),
            "Error {\n    kind: Body,\n}");
  EXPECT_EQ(HttpError::body("http://h/", nullptr).debug(),
            R"(Error { kind: Body, url: "http://h/" })");
}

}  // namespace
}  // namespace vanto::http
