// What libcurl makes of a Content-Length header on the wire: the header reaches the caller
// raw, while libcurl's own reading of it (digits after an optional sign, up to the first other
// byte) decides where the body ends, or refuses the response.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "http/client.hpp"
#include "testing/scoped_env.hpp"
#include "testing/scripted_server.hpp"

namespace vanto::http {
namespace {

using testing::ScopedEnv;
using testing::ScriptedServer;

TEST(ContentLengthOnTheWire, RawHeaderAndWhereTheBodyEnds) {
  ScopedEnv env{};
  testing::clear_proxies(env);
  const std::string sent(50, 'b');  // then the server closes the connection
  struct Case {
    std::string value;
    bool refused;                             // a send failure: the head never reaches the caller
    std::size_t body;                         // the bytes that reads deliver
    std::optional<IoErrorKind> read_failure;  // after them
  };
  for (const Case& c : {
           Case{"12a", false, 12, std::nullopt},
           Case{"+42", false, 42, std::nullopt},
           Case{"4\xFF", false, 4, std::nullopt},
           Case{"99999999999999999999", false, 50,
                std::nullopt},  // past 64 bits: read to the close
           Case{"9223372036854775807", false, 50, IoErrorKind::UnexpectedEof},
           Case{"-1", true, 0, std::nullopt},
           Case{"+", true, 0, std::nullopt},
           Case{"", true, 0, std::nullopt},
       }) {
    SCOPED_TRACE("Content-Length: " + c.value);
    ScriptedServer server(ScriptedServer::replying("HTTP/1.1 200 OK\r\nContent-Length: " + c.value +
                                                   "\r\n\r\n" + sent));
    auto client = Client::create();
    ASSERT_TRUE(client);
    auto response = client->get(server.url(), {});
    if (c.refused) {
      ASSERT_FALSE(response);
      EXPECT_EQ(render_chain(response.error()), "error sending request for url (" + server.url() +
                                                    "): Invalid Content-Length: value");
      continue;
    }
    ASSERT_TRUE(response) << response.error().message();
    EXPECT_EQ(response->header("content-length"), c.value);
    std::size_t body = 0;
    std::optional<IoErrorKind> failure;
    char buffer[64];
    for (;;) {
      auto n = response->read(buffer);
      if (!n) failure = n.error().kind();
      if (!n || *n == 0) break;
      body += *n;
    }
    EXPECT_EQ(body, c.body);
    EXPECT_EQ(failure, c.read_failure);
  }
}

}  // namespace
}  // namespace vanto::http
