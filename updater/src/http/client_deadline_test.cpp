// The three waits of a request: for the head (one deadline), for each read (a limit since the
// read began), and for the whole body that text() reads (one deadline).

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>

#include "http/client.hpp"
#include "http/transfer.hpp"
#include "testing/scoped_env.hpp"
#include "testing/scripted_server.hpp"

namespace vanto::http {
namespace {

using std::chrono::milliseconds;
using testing::Connection;
using testing::ScopedEnv;
using testing::ScriptedServer;

// Client::get() uses this both as the deadline for the head and as the limit it hands to the
// Response. The 300 ms gaps below are chosen against it: one gap is well within a second, five
// together are 1.5 s.
constexpr Duration TIMEOUT = Duration::from_seconds(1);

// Sends the head, then the body one byte at a time with `gap` between the bytes.
ScriptedServer::Script dribbling(std::string body, milliseconds gap) {
  return [body = std::move(body), gap](Connection& c) {
    if (c.read_head().empty()) return;
    if (!c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"))
      return;
    // The pause comes before the byte, so the first byte too is one gap behind the head. A failed
    // pause or send ends the script early.
    for (char byte : body)
      if (!c.pause(gap) || !c.send(std::string(1, byte))) return;
  };
}

// Proxy variables of the machine running the tests would divert the requests, as libcurl reads
// them from the environment, so they are cleared before each test.
class DeadlineTest : public ::testing::Test {
 protected:
  DeadlineTest() { testing::clear_proxies(env_); }

  Result<Response, HttpError> get(const ScriptedServer& server) {
    auto client = Client::create();
    if (!client) return Err(std::move(client.error()));
    // The client is destroyed on return while the response lives on: each request runs on its own
    // duplicate of the client's handle.
    return client->get(server.url("/slow"), {}, TIMEOUT);
  }

  ScopedEnv env_{};
};

TEST(Deadlines, ATimeoutBeyondTheClocksRangeMeansNoDeadline) {
  const Clock::time_point now = Clock::now();
  const Duration longest{std::numeric_limits<std::uint64_t>::max(), 999'999'999};
  EXPECT_EQ(deadline_after(longest), Clock::time_point::max());
  // About 1.8 * 10^16 seconds still fit in 64 bits when turned into milliseconds, so a guard
  // against that multiplication alone would let this value through to the clock.
  EXPECT_EQ(
      deadline_after(Duration::from_seconds(std::numeric_limits<std::uint64_t>::max() / 1000)),
      Clock::time_point::max());
  const Clock::time_point later = deadline_after(Duration::from_seconds(400));
  EXPECT_GE(later, now + std::chrono::seconds(400));
  // The lower bound uses a time taken before the call and the upper bound one taken after it, with
  // a second to spare, so a slow machine does not break the test.
  EXPECT_LT(later, Clock::now() + std::chrono::seconds(401));

  // libcurl's connect phase ends at the same deadline: 400 s and not its own 300 s.
  struct Case {
    Clock::time_point deadline;
    long at_least, at_most;
  };
  // Time passes between building a case and the call, hence 399,000 to 400,000 for 400 s. The 300
  // microseconds and the deadline already past must give 1 and not 0, as libcurl takes a connect
  // timeout of 0 to mean its default of 300 s.
  for (const Case& c : {
           Case{Clock::time_point::max(), std::numeric_limits<long>::max(),
                std::numeric_limits<long>::max()},
           Case{Clock::now() + std::chrono::seconds(400), 399'000, 400'000},
           Case{Clock::now() + std::chrono::microseconds(300), 1, 1},
           Case{Clock::now() - std::chrono::seconds(5), 1, 1},
       }) {
    long limit = connect_limit_millis(c.deadline);
    EXPECT_GE(limit, c.at_least);
    EXPECT_LE(limit, c.at_most);
  }
}

TEST_F(DeadlineTest, TheLongestTimeoutWaitsWithoutOverflow) {
  ScriptedServer server(ScriptedServer::replying("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
  auto client = Client::create();
  ASSERT_TRUE(client);
  auto response = client->get(server.url(), {},
                              Duration{std::numeric_limits<std::uint64_t>::max(), 999'999'999});
  ASSERT_TRUE(response) << render_chain(response.error());
  // text() sets a deadline from the same limit, so the huge value is added to the clock a second
  // time here.
  EXPECT_EQ(response->text().value(), "ok");
}

TEST_F(DeadlineTest, HeadThatNeverComesIsASendFailureThatTimedOut) {
  // Every phase before the head ends at the one deadline with the same text: the wait for
  // the head, and the TLS handshake of libcurl's connect phase.
  ScriptedServer server([](Connection& c) {
    if (!c.read_head().empty()) c.await_close();
  });
  // Accepts the connection but sends nothing, so a client that speaks TLS to it waits in the
  // handshake.
  ScriptedServer silent([](Connection& c) { c.await_close(); });
  std::string https = silent.url("/slow");
  https.replace(0, 4, "https");
  for (const std::string& url : {server.url("/slow"), https}) {
    auto client = Client::create();
    ASSERT_TRUE(client);
    auto start = Clock::now();
    auto response = client->get(url, {}, TIMEOUT);
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().kind(), HttpErrorKind::Request);
    EXPECT_EQ(render_chain(response.error()),
              "error sending request for url (" + url + "): operation timed out");
    // Guards against failing early: the same error before the full second would pass the checks
    // above.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1000));
  }
}

TEST_F(DeadlineTest, StallAfterAFastBurstFailsTheNextReadAfterTheBurstWasDelivered) {
  constexpr std::size_t BURST = 256 * 1024;
  ScriptedServer server([](Connection& c) {
    if (c.read_head().empty()) return;
    // Promises 1,048,576 bytes and sends 262,144, so the client cannot take the silence for the
    // end of the body.
    c.send("HTTP/1.1 200 OK\r\nContent-Length: 1048576\r\n\r\n" + std::string(BURST, 'x'));
    c.await_close();
  });
  auto response = get(server);
  ASSERT_TRUE(response) << response.error().message();
  std::size_t received = 0;
  char buffer[16 * 1024];
  for (;;) {
    auto n = response->read(buffer);
    if (!n) {
      EXPECT_EQ(n.error().kind(), IoErrorKind::TimedOut);
      EXPECT_EQ(n.error().message(), "operation timed out");
      break;
    }
    ASSERT_NE(*n, 0u) << "the body ended early";
    received += *n;
  }
  // Bytes that arrived before the stall must all be handed out before the timeout is reported.
  EXPECT_EQ(received, BURST);
  // The failure lasts: a further read reports the timeout again and not an end of the body.
  auto after = response->read(buffer);
  ASSERT_FALSE(after);
  EXPECT_EQ(after.error().kind(), IoErrorKind::TimedOut);
}

// The body takes 5 * 300 ms = 1.5 s, longer than TIMEOUT, yet no read waits much over 300 ms, and
// the limit starts anew with each read.
TEST_F(DeadlineTest, DribbleWithinTheLimitOfEachReadOutlastsTheTimeout) {
  ScriptedServer server(dribbling("abcde", milliseconds(300)));
  auto response = get(server);
  ASSERT_TRUE(response) << response.error().message();
  std::string body;
  char buffer[64];
  for (;;) {
    auto n = response->read(buffer);
    ASSERT_TRUE(n) << n.error().message();
    if (*n == 0) break;
    body.append(buffer, *n);
  }
  EXPECT_EQ(body, "abcde");
}

// The same server as in the test above, but text() has a single deadline for all of it: the third
// byte comes at about 0.9 s, the fourth only at 1.2 s.
TEST_F(DeadlineTest, WholeBodyHasOneDeadlineForText) {
  ScriptedServer server(dribbling("abcde", milliseconds(300)));
  auto response = get(server);
  ASSERT_TRUE(response) << response.error().message();
  auto text = response->text();
  ASSERT_FALSE(text);
  // Decode and not Request, since the head had already arrived.
  EXPECT_EQ(text.error().kind(), HttpErrorKind::Decode);
  EXPECT_EQ(render_chain(text.error()), "error decoding response body: operation timed out");
}

}  // namespace
}  // namespace vanto::http
