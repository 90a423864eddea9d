// Proxies named in the environment, as libcurl reads them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/client.hpp"
#include "testing/forward_proxy.hpp"
#include "testing/local_http_server.hpp"
#include "testing/scoped_env.hpp"
#include "testing/scripted_server.hpp"

namespace vanto::http {
namespace {

using testing::ScopedEnv;

// Starts each test without proxy variables, so that only those a test sets itself can steer its
// requests.
class ProxyTest : public ::testing::Test {
 protected:
  ProxyTest() { testing::clear_proxies(env_); }

  static void routes(httplib::Server& s) {
    s.Get("/via", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("origin", "text/plain");
    });
  }

  ScopedEnv env_{};
  testing::LocalHttpServer server_{routes};
};

TEST_F(ProxyTest, HttpProxyCarriesHttpRequests) {
  testing::ForwardProxy proxy;
  env_.set("http_proxy", proxy.url());
  auto client = Client::create();
  ASSERT_TRUE(client);
  auto response = client->get(server_.url("/via"), {});
  ASSERT_TRUE(response) << render_chain(response.error());
  EXPECT_EQ(response->text().value(), "origin");
  // A client names the full URL in the request line only when it talks to a proxy; sent straight
  // to the server, the line would hold just "/via". The match with a one-element list also shows
  // that the proxy saw a single request.
  EXPECT_EQ(proxy.request_lines(),
            std::vector<std::string>{"GET " + server_.url("/via") + " HTTP/1.1"});
}

TEST_F(ProxyTest, NoProxyListsHostsReachedDirectly) {
  // Nothing accepts connections on this port, so the request can succeed only by passing the proxy
  // by.
  testing::RefusingPort dead_proxy;
  env_.set("http_proxy", dead_proxy.url(""));
  env_.set("no_proxy", "127.0.0.1");
  auto client = Client::create();
  ASSERT_TRUE(client);
  auto response = client->get(server_.url("/via"), {});
  ASSERT_TRUE(response) << render_chain(response.error());
  EXPECT_EQ(response->text().value(), "origin");
}

}  // namespace
}  // namespace vanto::http
