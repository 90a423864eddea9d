// The three waits of a request: for the head (one deadline), for each read (a limit since the
// read began), and for the whole body that text() reads (one deadline).

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "http/client.hpp"
#include "testing/scoped_env.hpp"
#include "testing/scripted_server.hpp"

namespace vanto::http {
namespace {

using std::chrono::milliseconds;
using testing::Connection;
using testing::ScopedEnv;
using testing::ScriptedServer;

constexpr Duration TIMEOUT = Duration::from_seconds(1);

// Sends the head, then the body one byte at a time with `gap` between the bytes.
ScriptedServer::Script dribbling(std::string body, milliseconds gap) {
  return [body = std::move(body), gap](Connection& c) {
    if (c.read_head().empty()) return;
    if (!c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"))
      return;
    for (char byte : body)
      if (!c.pause(gap) || !c.send(std::string(1, byte))) return;
  };
}

class DeadlineTest : public ::testing::Test {
 protected:
  DeadlineTest() { testing::clear_proxies(env_); }

  Result<Response, HttpError> get(const ScriptedServer& server) {
    auto client = Client::create();
    if (!client) return Err(std::move(client.error()));
    return client->get(server.url("/slow"), {}, TIMEOUT);
  }

  ScopedEnv env_{};
};

TEST_F(DeadlineTest, HeadThatNeverComesIsASendFailureThatTimedOut) {
  ScriptedServer server([](Connection& c) {
    if (!c.read_head().empty()) c.await_close();
  });
  auto response = get(server);
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().kind(), HttpErrorKind::Request);
  EXPECT_EQ(render_chain(response.error()),
            "error sending request for url (" + server.url("/slow") + "): operation timed out");
}

TEST_F(DeadlineTest, StallAfterAFastBurstFailsTheNextReadAfterTheBurstWasDelivered) {
  constexpr std::size_t BURST = 256 * 1024;
  ScriptedServer server([](Connection& c) {
    if (c.read_head().empty()) return;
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
  EXPECT_EQ(received, BURST);
  auto after = response->read(buffer);
  ASSERT_FALSE(after);
  EXPECT_EQ(after.error().kind(), IoErrorKind::TimedOut);
}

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

TEST_F(DeadlineTest, WholeBodyHasOneDeadlineForText) {
  ScriptedServer server(dribbling("abcde", milliseconds(300)));
  auto response = get(server);
  ASSERT_TRUE(response) << response.error().message();
  auto text = response->text();
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error().kind(), HttpErrorKind::Decode);
  EXPECT_EQ(render_chain(text.error()), "error decoding response body: operation timed out");
}

}  // namespace
}  // namespace vanto::http
