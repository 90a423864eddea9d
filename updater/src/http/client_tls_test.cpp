// HTTPS against a local server whose certificate comes from a CA made for the test: trusted
// only the system's way, through OpenSSL's store and its SSL_CERT_FILE / SSL_CERT_DIR.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "http/client.hpp"
#include "testing/forward_proxy.hpp"
#include "testing/local_http_server.hpp"
#include "testing/scoped_env.hpp"
#include "testing/test_certificates.hpp"

namespace vanto::http {
namespace {

using testing::ScopedEnv;

// One set of certificates is made for the whole suite and shared through pki_, while each test
// gets its own server and its own environment overrides.
class TlsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { pki_ = new testing::TestCertificates(); }
  static void TearDownTestSuite() {
    delete pki_;
    pki_ = nullptr;
  }

  // A proxy set in the developer's or build machine's environment would otherwise take the
  // requests meant for the local server.
  TlsTest() { testing::clear_proxies(env_); }

  static void routes(httplib::Server& s) {
    s.Get("/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("secure", "text/plain");
    });
  }

  static testing::TestCertificates* pki_;
  ScopedEnv env_{};
  // This initializer dereferences pki_, so SetUpTestSuite has to run first; GoogleTest calls it
  // before it constructs the suite's first fixture.
  testing::LocalHttpServer server_{routes, pki_->cert_file(), pki_->key_file()};
};

testing::TestCertificates* TlsTest::pki_ = nullptr;

TEST_F(TlsTest, TrustFollowsTheSystemStoreAndItsOverrides) {
  const std::string ca = pki_->ca_file().string();
  const std::string missing = (pki_->ca_dir() / "missing").string();
  struct Case {
    const char* name;
    std::optional<std::string> cert_file, cert_dir, curl_ca_bundle;
    bool trusted;
  };
  // Each trusted row leaves one route to the CA: the second aims SSL_CERT_FILE at the missing
  // path, so its trust can come only from the directory. The last row shows that an empty store
  // ends in a failed handshake, not in an error while the client is made.
  for (const Case& c : {
           Case{"SSL_CERT_FILE names the CA", ca, std::nullopt, std::nullopt, true},
           Case{"SSL_CERT_DIR holds the CA", missing, pki_->ca_dir().string(), std::nullopt, true},
           Case{"the system's own store", std::nullopt, std::nullopt, std::nullopt, false},
           Case{"CURL_CA_BUNDLE is libcurl's tool's", std::nullopt, std::nullopt, ca, false},
           Case{"no store at all", missing, missing, std::nullopt, false},
       }) {
    SCOPED_TRACE(c.name);
    // Set before the request because OpenSSL's paths are looked up for each TLS connection.
    ScopedEnv env{{"SSL_CERT_FILE", c.cert_file},
                  {"SSL_CERT_DIR", c.cert_dir},
                  {"CURL_CA_BUNDLE", c.curl_ca_bundle}};
    // The store is read at the handshake, so making the client never fails for it.
    auto client = Client::create();
    ASSERT_TRUE(client) << client.error().message();
    auto response = client->get(server_.url(), {});
    if (c.trusted) {
      ASSERT_TRUE(response) << render_chain(response.error());
      EXPECT_EQ(response->text().value(), "secure");
    } else {
      // An untrusted certificate has to surface as a Request failure with a cause, since no
      // response head was ever received.
      ASSERT_FALSE(response);
      EXPECT_EQ(response.error().kind(), HttpErrorKind::Request);
      ASSERT_NE(response.error().cause(), nullptr);
      EXPECT_NE(response.error().cause()->message().find("certificate"), std::string::npos)
          << response.error().cause()->message();
    }
  }
}

TEST_F(TlsTest, HttpsProxyFromTheEnvironmentTunnelsAndItsHeadStaysHidden) {
  testing::ForwardProxy proxy;
  // The CA is needed here too: TLS runs through the tunnel to the server, so the certificate
  // checked is the server's.
  ScopedEnv env{{"SSL_CERT_FILE", pki_->ca_file().string()},
                {"SSL_CERT_DIR", std::nullopt},
                {"https_proxy", proxy.url()}};
  auto client = Client::create();
  ASSERT_TRUE(client);
  auto response = client->get(server_.url(), {});
  ASSERT_TRUE(response) << render_chain(response.error());
  EXPECT_EQ(response->status(), 200);
  // This header comes from the server's route, so it shows that the proxy's reply to CONNECT was
  // not taken for the response.
  EXPECT_EQ(response->header("content-type"), "text/plain");
  EXPECT_EQ(response->text().value(), "secure");
  // One line is expected because the GET itself travels encrypted inside the tunnel.
  EXPECT_EQ(proxy.request_lines(),
            std::vector<std::string>{"CONNECT 127.0.0.1:" + std::to_string(server_.port()) +
                                     " HTTP/1.1"});
}

}  // namespace
}  // namespace vanto::http
