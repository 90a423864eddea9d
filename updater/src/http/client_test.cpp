/*
 * Exercises the HTTP client from request to body against servers on the local machine. Where
 * ordinary answers will do, the fixture's server supplies them through routes(); where the exact
 * bytes or the timing matter, a test scripts its own connection. The tests follow a request in its
 * order: the URL and headers are checked before anything is sent, redirects are followed or
 * refused, get() returns at the head, and the body is then taken by read() or text(). Proxy
 * variables are cleared first, as they would send the requests elsewhere.
 */
#include "http/client.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/failure.hpp"
#include "testing/local_http_server.hpp"
#include "testing/scoped_env.hpp"
#include "testing/scripted_server.hpp"

namespace vanto::http {
namespace {

using testing::Connection;
using testing::LocalHttpServer;
using testing::RefusingPort;
using testing::ScopedEnv;
using testing::ScriptedServer;

std::string pattern(std::size_t size) {
  std::string out(size, '\0');
  // A period of 23 shares no factor with the piece and buffer sizes in use, so a lost or repeated
  // stretch shifts the letters and shows up in a comparison. Dropping 16,384 bytes, for one,
  // shifts them by 8.
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>('a' + i % 23);
  return out;
}

void routes(httplib::Server& s) {
  s.Get("/echo", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello", "text/plain");
  });
  s.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
  s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(pattern(100'000), "application/octet-stream");
  });
  // Counts down to 0, so /r/N answers with N redirects before "done": /r/2 leads to /r/1, then to
  // /r/0.
  s.Get(R"(/r/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    int left = std::stoi(req.matches[1]);
    if (left == 0) return res.set_content("done", "text/plain");
    res.set_redirect("/r/" + std::to_string(left - 1), 302);
    // This header and the body below exist only on the redirects, which lets a test see whether
    // anything of them leaks into the final response.
    res.set_header("X-Hop", std::to_string(left));
    res.set_content("redirect body", "text/plain");
  });
  s.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("ftp://127.0.0.1/file", 302);
  });
  s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/hosts", 301);
  });
}

class ClientTest : public ::testing::Test {
 protected:
  ClientTest() { testing::clear_proxies(env_); }

  // Tests call this for a temporary that is gone at the end of the statement. The response
  // outlasts it, as it owns its transfer.
  Client client() {
    auto c = Client::create();
    EXPECT_TRUE(c) << (c ? "" : c.error().message());
    return std::move(*c);
  }

  ScopedEnv env_{};
  LocalHttpServer server_{routes};
};

// Reads the whole body through read(), with the size of every read.
std::string read_all(Response& response, std::size_t buffer_size, std::vector<std::size_t>& sizes) {
  std::string body;
  std::vector<char> buffer(buffer_size);
  for (;;) {
    auto n = response.read(buffer);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns a string. The next line therefore leaves the loop by hand.
    EXPECT_TRUE(n) << (n ? "" : n.error().message());
    if (!n) return body;
    // Recorded before the check for the end, so a complete body leaves a final 0 in `sizes`.
    sizes.push_back(*n);
    if (*n == 0) return body;
    body.append(buffer.data(), *n);
  }
}

TEST_F(ClientTest, StatusCodeAndReasonPhraseFromTheTableNotTheWire) {
  struct Case {
    std::uint16_t code;
    std::string_view phrase;
  };
  // 599 is a code without a phrase in the table: the result is empty and does not fall back on the
  // words the server sent.
  for (const Case& c : {Case{204, "No Content"}, Case{404, "Not Found"},
                        Case{500, "Internal Server Error"}, Case{429, "Too Many Requests"},
                        Case{451, "Unavailable For Legal Reasons"}, Case{599, ""}}) {
    ScriptedServer server(ScriptedServer::replying("HTTP/1.1 " + std::to_string(c.code) +
                                                   " Wire Words\r\nContent-Length: 0\r\n\r\n"));
    auto response = client().get(server.url(), {});
    ASSERT_TRUE(response) << response.error().message();
    EXPECT_EQ(response->status(), c.code);
    EXPECT_EQ(response->reason_phrase(), c.phrase);
  }
}

TEST_F(ClientTest, SendsRequestHeadersAndLooksUpResponseHeadersInAnyCase) {
  // Carries the head from the server's script to the test. It is declared before the server
  // because the script holds a reference to it.
  std::promise<std::string> request_head;
  ScriptedServer server([&](Connection& c) {
    request_head.set_value(c.read_head());
    c.send(
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-Padded: \t padded  value \t\r\n"
        "X-Twice: first\r\nx-twice: second\r\nX-Folded: first line\r\n \t folded  \r\n"
        "\tand again\r\nX-Bare:no blank\r\nX-Empty:\r\nContent-Length:5\r\n\r\nhello");
  });
  HeaderMap headers;
  headers.insert("X-Test", "hello there");
  // header_lines() turns this into "x-empty;", the form in which libcurl sends a header with no
  // value. With a colon in its place libcurl would leave the header out.
  headers.insert("X-Empty", "");
  auto response = client().get(server.url("/echo"), headers);
  ASSERT_TRUE(response) << response.error().message();
  std::string head = request_head.get_future().get();
  // The name was inserted as "X-Test" and goes out in lower case.
  EXPECT_NE(head.find("\r\nx-test: hello there\r\n"), std::string::npos) << head;
  EXPECT_NE(head.find("\r\nx-empty:\r\n"), std::string::npos) << head;
  EXPECT_EQ(response->status(), 200);
  EXPECT_EQ(response->header("content-TYPE"), "text/plain");
  // Blanks and tabs around the value are trimmed, but the two spaces inside it stay.
  EXPECT_EQ(response->header("x-padded"), "padded  value");
  // Of a repeated field, whatever the case of its name, the first value is returned.
  EXPECT_EQ(response->header("X-TWICE"), "first");
  // libcurl hands over a folded line as a line of its own: it continues the field before it.
  EXPECT_EQ(response->header("x-folded"), "first line folded and again");
  EXPECT_EQ(response->header("x-bare"), "no blank");
  EXPECT_EQ(response->header("x-empty"), "");
  EXPECT_EQ(response->header("content-length"), "5");
  // An absent header is nullopt, distinct from the empty string that a header without a value
  // gives above.
  EXPECT_EQ(response->header("x-absent"), std::nullopt);
  EXPECT_EQ(response->text().value(), "hello");
}

TEST_F(ClientTest, EmptyBodyReadsAsEndAtOnce) {
  auto response = client().get(server_.url("/empty"), {});
  ASSERT_TRUE(response) << response.error().message();
  char buffer[16];
  EXPECT_EQ(response->read(buffer).value(), 0u);
  // The end can be read repeatedly: asking again gives 0 once more and no failure.
  EXPECT_EQ(response->read(buffer).value(), 0u);
  auto again = client().get(server_.url("/empty"), {});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->text().value(), "");
}

TEST_F(ClientTest, AReadTakesWhatHasComeUpToItsBuffersSize) {
  auto response = client().get(server_.url("/big"), {});
  ASSERT_TRUE(response) << response.error().message();
  // Time for all 100,000 bytes to arrive: libcurl hands them over in pieces of 16 KiB at most,
  // and a read takes as many as its buffer holds. (The first read may get only what came with
  // the head.)
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::vector<std::size_t> sizes;
  EXPECT_EQ(read_all(*response, 64 * 1024, sizes), pattern(100'000));
  // 100,000 bytes do not fit into one buffer of 65,536, so there are at least two reads with data
  // and the final 0.
  ASSERT_GE(sizes.size(), 3u);
  EXPECT_EQ(sizes.back(), 0u);
  for (std::size_t i = 0; i + 1 < sizes.size(); ++i) {
    EXPECT_GT(sizes[i], 0u);
    EXPECT_LE(sizes[i], 64u * 1024);
  }
  // Larger than a single piece from libcurl, so at least one read must have joined several.
  EXPECT_GT(*std::max_element(sizes.begin(), sizes.end()), 16u * 1024);
  char after[8];
  EXPECT_EQ(response->read(after).value(), 0u);
}

// A piece may be far larger than the buffer: 16,384 bytes take sixteen reads of 1000 and leave
// 384. What a read cannot take has to be kept for the next one, in order.
TEST_F(ClientTest, SmallBuffersGetEveryByteOfALargerPiece) {
  auto response = client().get(server_.url("/big"), {});
  ASSERT_TRUE(response) << response.error().message();
  std::vector<std::size_t> sizes;
  EXPECT_EQ(read_all(*response, 1000, sizes), pattern(100'000));
}

TEST_F(ClientTest, RefusedConnectionIsASendFailureWithLibcurlsText) {
  RefusingPort port;
  auto response = client().get(port.url("/x"), {});
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().kind(), HttpErrorKind::Request);
  EXPECT_EQ(response.error().message(), "error sending request for url (" + port.url("/x") + ")");
  ASSERT_NE(response.error().cause(), nullptr);
  // Only checked for being there, since the wording is libcurl's own.
  EXPECT_NE(response.error().cause()->message(), "");
}

TEST_F(ClientTest, OnlyHttpAndHttpsUrlsWithAHostAreRequested) {
  // The cases fail at different steps of refusal(): the first four by their scheme, the fifth for
  // having no colon at all, and the last two, though http, for lack of a host. The caller gets the
  // same cause for each.
  for (const char* url : {"ftp://127.0.0.1/file", "file:///etc/hosts", "mailto:someone@example.com",
                          "data:text/plain,hi", "127.0.0.1/no-scheme", "http://:80/", "http://"}) {
    auto response = client().get(url, {});
    ASSERT_FALSE(response) << url;
    EXPECT_EQ(response.error().kind(), HttpErrorKind::Builder) << url;
    EXPECT_EQ(render_chain(response.error()),
              "builder error for url (" + std::string(url) + "): URL scheme is not allowed");
  }
  // Schemes are compared in lower case, so this one is accepted.
  auto upper = client().get("HTTP://127.0.0.1:" + std::to_string(server_.port()) + "/empty", {});
  EXPECT_TRUE(upper) << upper.error().message();
}

TEST_F(ClientTest, HeadersThatAreNotHttpAreRefusedBeforeSending) {
  struct Case {
    const char* name;
    const char* value;
    const char* cause;
  };
  // The line break in the second value would put a header of its own on the wire. header_lines()
  // checks names and values before a transfer is started, so nothing is sent in either case.
  for (const Case& c : {Case{"bad name", "v", "invalid HTTP header name"},
                        Case{"x-smuggle", "v\r\nx-other: w", "failed to parse header value"}}) {
    HeaderMap headers;
    headers.insert(c.name, c.value);
    auto response = client().get(server_.url("/echo"), headers);
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().kind(), HttpErrorKind::Builder);
    ASSERT_NE(response.error().cause(), nullptr);
    EXPECT_EQ(response.error().cause()->message(), c.cause);
  }
}

TEST_F(ClientTest, FollowsTenRedirectsKeepingOnlyTheFinalResponse) {
  // Ten is exactly Client::MAX_REDIRECTS, the last count that still succeeds.
  auto response = client().get(server_.url("/r/10"), {});
  ASSERT_TRUE(response) << response.error().message();
  EXPECT_EQ(response->status(), 200);
  EXPECT_EQ(response->header("x-hop"), std::nullopt);
  EXPECT_EQ(response->header("location"), std::nullopt);
  EXPECT_EQ(response->text().value(), "done");
}

TEST_F(ClientTest, EleventhRedirectIsRefused) {
  // The tenth redirect leads to /r/1, which redirects once more, one over the limit.
  auto response = client().get(server_.url("/r/11"), {});
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().kind(), HttpErrorKind::Redirect);
  // The error names the URL that was asked for, not the hop at which it stopped.
  EXPECT_EQ(response.error().message(),
            "error following redirect for url (" + server_.url("/r/11") + ")");
}

// refusal() sees only the first URL, so redirect targets are held to http and https by the
// protocol list that configure() gives libcurl. That is why the kind is Redirect and not Builder.
TEST_F(ClientTest, RedirectToAnotherSchemeIsRefused) {
  for (const char* path : {"/to-ftp", "/to-file"}) {
    auto response = client().get(server_.url(path), {});
    ASSERT_FALSE(response) << path;
    EXPECT_EQ(response.error().kind(), HttpErrorKind::Redirect) << path;
    EXPECT_EQ(response.error().message(),
              "error following redirect for url (" + server_.url(path) + ")");
  }
}

TEST_F(ClientTest, ResponseComesAtTheHeadAndDroppingItLeavesTheBodyUnread) {
  // Atomic because the server's script sets it while the test polls it.
  std::atomic<bool> client_closed = false;
  ScriptedServer server([&](Connection& c) {
    if (c.read_head().empty()) return;
    // Announces 1,000,000 bytes but sends 11, then waits for the client to hang up.
    c.send("HTTP/1.1 404 Not Found\r\nContent-Length: 1000000\r\n\r\nnot for you");
    client_closed = c.await_close();
  });
  {
    // Waiting for the body would run into the timeout: the rest of it never comes.
    auto response = client().get(server.url(), {}, Duration::from_seconds(1));
    ASSERT_TRUE(response) << response.error().message();
    EXPECT_EQ(response->status(), 404);
    EXPECT_EQ(response->header("content-length"), "1000000");
  }
  // The server sees the connection close once the response is dropped.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The close reaches the server some time after the response is gone, so the test polls, for at
  // most 5 s so that a connection left open fails it and does not hang it.
  while (!client_closed && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(client_closed);
}

}  // namespace
}  // namespace vanto::http
