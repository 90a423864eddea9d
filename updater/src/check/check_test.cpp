/*
 * Runs the release check end to end over HTTP against servers on the local machine. Each test
 * scripts the answers, configures an updater through `builder`, runs it through `check`, and
 * compares the result and, where it matters, the requests that arrived. An endpoint's index is
 * part of its URL path, which ties a recorded request back to the endpoint that was asked.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <vector>

#include "config/updater_builder.hpp"
#include "manifest/remote_release.hpp"
#include "testing/local_http_server.hpp"
#include "testing/scoped_env.hpp"
#include "testing/scripted_server.hpp"

namespace vanto_updater {
namespace {

using vanto::semver::Version;
using vanto::testing::LocalHttpServer;
using vanto::testing::RefusingPort;
using vanto::testing::ScopedEnv;

const char* PACKAGE_URL = "https://downloads.example/quillo-1.4.0.tar.gz";

// The default platform is the key the updater under `builder` looks up; another one makes a
// release without a package for it. The arguments are pasted in unescaped, so they must not
// contain quotes or backslashes.
std::string manifest(const std::string& version, const std::string& platform = "macos-x86_64") {
  return R"({"version":")" + version + R"(","notes":"Fixes","pub_date":"2024-05-01T12:00:00Z",)" +
         R"("platforms":{")" + platform + R"(":{"url":")" + PACKAGE_URL +
         R"(","signature":"c2ln","format":"app"}}})";
}

// One answer of the fake update server.
struct Answer {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
};

struct Request {
  // The request target as sent, with the leading slash: "/0/macos-x86_64/0.0.0".
  std::string path;
  httplib::Headers headers;
};

// An update server whose path /N answers with answers[N], recording every request.
class FakeUpdateServer {
 public:
  explicit FakeUpdateServer(std::vector<Answer> answers)
      : answers_(std::move(answers)), server_([this](httplib::Server& s) {
          // The first group selects the answer; the second lets an endpoint carry more path after
          // the index, as "/0/macos-x86_64/0.0.0" does.
          s.Get(R"(/(\d+)(/.*)?)", [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on the server's threads while the test reads through requests(), so
            // both sides take the lock.
            std::lock_guard lock(mutex_);
            requests_.push_back({req.target, req.headers});
            const Answer& answer = answers_.at(std::stoul(req.matches[1]));
            res.status = answer.status;
            // An empty body is set only for status 200, where the empty answer with its content
            // type is itself the case under test; a 204 or 500 goes out without content.
            if (!answer.body.empty() || answer.status == 200)
              res.set_content(answer.body, answer.content_type);
          });
        }) {}

  std::string url(std::size_t answer, const std::string& rest = "") const {
    return server_.url("/" + std::to_string(answer) + rest);
  }
  // Returns a copy, so the caller can go through it after the lock is released.
  std::vector<Request> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  std::vector<Answer> answers_;
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  // Declared last: it is built after the members its handler uses and destroyed before them.
  LocalHttpServer server_;
};

UpdaterBuilder builder(const std::vector<std::string>& endpoints,
                       Version current = Version(0, 0, 0)) {
  Config config;
  for (const std::string& endpoint : endpoints)
    config.endpoints.push_back(*vanto::url::Url::parse(endpoint));
  config.pubkey = "key";
  return UpdaterBuilder(std::move(current), std::move(config))
      .with_executable_path("/Applications/quillo.app/Contents/MacOS/quillo");
}

// Passes on a failure to build the updater in the same Result as a failure of the check, so a test
// has one outcome to look at.
vanto::Result<std::optional<Update>, Error> check(UpdaterBuilder builder) {
  auto updater = std::move(builder).build();
  if (!updater) return vanto::Err(std::move(updater).error());
  return updater->check();
}

class CheckTest : public ::testing::Test {
 protected:
  // libcurl takes proxies from the environment, and one set there could catch the requests meant
  // for the local servers.
  CheckTest() { vanto::testing::clear_proxies(env_); }
  ScopedEnv env_{};
};

TEST_F(CheckTest, BuildsTheUpdateFromANewerRelease) {
  // The leading "v" is there to be dropped: the update's version below is "1.4.0".
  FakeUpdateServer server({{200, manifest("v1.4.0")}});
  auto result = check(builder({server.url(0, "/{{target}}-{{arch}}/{{current_version}}")})
                          .header("user-agent", "quillo-installer/1.0.0")
                          .with_timeout(vanto::Duration::from_seconds(7)));
  ASSERT_TRUE(result) << result.error().message();
  ASSERT_TRUE(result->has_value());
  const Update& update = **result;
  EXPECT_EQ(update.version, "1.4.0");
  EXPECT_EQ(update.current_version, "0.0.0");
  EXPECT_EQ(update.target, "macos");
  EXPECT_EQ(update.extract_path, "/Applications/quillo.app");
  EXPECT_EQ(update.download_url.href(), PACKAGE_URL);
  EXPECT_EQ(update.signature, "c2ln");
  EXPECT_EQ(update.notes, "Fixes");
  ASSERT_TRUE(update.pub_date);
  // The manifest's "Z" comes back as the numeric offset "+00:00".
  EXPECT_EQ(update.pub_date->to_string(), "2024-05-01T12:00:00+00:00");
  EXPECT_EQ(update.format, UpdateFormat::App);
  EXPECT_EQ(update.timeout, vanto::Duration::from_seconds(7));
  EXPECT_EQ(update.config.pubkey, "key");
  // The headers as configured, without the Accept that the check sent.
  ASSERT_EQ(update.headers.size(), 1u);
  EXPECT_EQ(update.headers.get("user-agent"), "quillo-installer/1.0.0");

  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/0/macos-x86_64/0.0.0");
  EXPECT_EQ(requests[0].headers.find("Accept")->second, "application/json");
  EXPECT_EQ(requests[0].headers.find("User-Agent")->second, "quillo-installer/1.0.0");
}

TEST_F(CheckTest, SendsACallersAcceptUnchangedAndNoUserAgentOfItsOwn) {
  // A 204 ends the check without a manifest, which is enough here because only the request is
  // examined.
  FakeUpdateServer server({{204, ""}});
  auto result = check(builder({server.url(0)}).header("accept", "text/plain"));
  ASSERT_TRUE(result) << result.error().message();
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  // The count shows that the default was not added beside the caller's value, although the name
  // was given in lower case.
  EXPECT_EQ(requests[0].headers.count("Accept"), 1u);
  EXPECT_EQ(requests[0].headers.find("Accept")->second, "text/plain");
  EXPECT_EQ(requests[0].headers.count("User-Agent"), 0u);
}

// An endpoint of a sequence: an answer of the fake server, a refused port, or a URL text.
struct Endpoint {
  // `answer` has a meaning only for Answers and `text` only for Text; Refuses uses neither.
  enum Kind { Answers, Refuses, Text } kind;
  Answer answer{};
  std::string text{};
};
Endpoint answers(int status, std::string body = "", std::string type = "application/json") {
  return {Endpoint::Answers, {status, std::move(body), std::move(type)}};
}
Endpoint refuses() { return {Endpoint::Refuses}; }
Endpoint text(std::string url) { return {Endpoint::Text, {}, std::move(url)}; }

// Each case fixes both the outcome and which endpoints were asked, so a check that stops too early
// or goes on too long fails even when its result happens to be right.
TEST_F(CheckTest, AsksTheEndpointsInOrderRememberingTheLatestFailure) {
  const std::string valid = manifest("1.4.0");
  struct Case {
    const char* name;
    std::vector<Endpoint> endpoints;
    // "update", "none", or the rendered failure chain with {N} standing for endpoint N's URL;
    // a final "*" stands for libcurl's own text.
    std::string outcome;
    std::vector<int> asked;  // the answering endpoints that were asked
    // Replaces the target, for the case whose host becomes invalid only once the placeholder is
    // filled: "bad target" puts a space into it.
    std::optional<std::string> target = {};
  };
  // Taking "two failures, then 204": the refusal is remembered, "{}" lacks a version and replaces
  // it, and the 204 still gives "none", with endpoints 1 and 2 asked. In contrast, "{} x" is not
  // valid JSON as a whole, so it ends the check at its fourth column and the valid release after
  // it is not requested.
  const Case cases[] = {
      {"refused, then a release", {refuses(), answers(200, valid)}, "update", {1}},
      {"two refused",
       {refuses(), refuses()},
       "Request: error sending request for url ({1}): *",
       {}},
      {"refused, then 404",
       {refuses(), answers(404)},
       "Request: error sending request for url ({0}): *",
       {1}},
      {"refused, then 204", {refuses(), answers(204)}, "none", {1}},
      {"two failures, then 204", {refuses(), answers(200, "{}"), answers(204)}, "none", {1, 2}},
      {"every endpoint 500",
       {answers(500), answers(500)},
       "ReleaseNotFound: Could not fetch a "
       "valid release JSON from the remote",
       {0, 1}},
      {"an empty body ends the check",
       {answers(200, ""), answers(200, valid)},
       "Request: error decoding response body: EOF while parsing a value at line 1 column 1",
       {0}},
      {"trailing text ends the check",
       {answers(200, "{} x"), answers(200, valid)},
       "Request: error decoding response body: trailing characters at line 1 column 4",
       {0}},
      {"trailing text that starts like a literal",
       {answers(200, "{} th"), answers(200, valid)},
       "Request: error decoding response body: trailing characters at line 1 column 4",
       {0}},
      {"no release is remembered",
       {answers(200, "{}"), answers(500)},
       "Serialization: missing field `version`",
       {0, 1}},
      {"a later release clears it", {answers(200, "{}"), answers(200, valid)}, "update", {0, 1}},
      {"a later send failure replaces it",
       {answers(200, "{}"), refuses()},
       "Request: error sending request for url ({1}): *",
       {0}},
      {"the content type is not judged", {answers(200, valid, "text/html")}, "update", {0}},
      {"a scheme the client refuses",
       {text("ftp://127.0.0.1/x"), answers(200, valid)},
       "update",
       {1}},
      {"a refused scheme is remembered",
       {text("ftp://127.0.0.1/x")},
       "Request: builder error for url (ftp://127.0.0.1/x): URL scheme is not allowed",
       {}},
      {"a URL that does not parse once filled",
       {text("http://h{{target}}.example/"), answers(200, valid)},
       "UrlParse: invalid domain character",
       {},
       "bad target"},
  };
  for (const Case& c : cases) {
    std::vector<Answer> server_answers;
    // Every endpoint adds an entry, even one that does not answer, so that answer i belongs to
    // endpoint i.
    for (const Endpoint& e : c.endpoints) server_answers.push_back(e.answer);
    FakeUpdateServer server(server_answers);
    // One port for each endpoint, used or not, so the same index fits here too; they stay alive
    // until the check has run.
    std::vector<RefusingPort> refused(c.endpoints.size());
    std::vector<std::string> urls;
    for (std::size_t i = 0; i < c.endpoints.size(); ++i) {
      const Endpoint& e = c.endpoints[i];
      urls.push_back(e.kind == Endpoint::Answers   ? server.url(i)
                     : e.kind == Endpoint::Refuses ? refused[i].url("/")
                                                   : e.text);
    }
    UpdaterBuilder b = builder(urls);
    // with_target is called on an rvalue, so the builder is moved out and assigned back.
    if (c.target) b = std::move(b).with_target(*c.target);
    auto result = check(std::move(b));
    std::string outcome;
    if (!result) {
      outcome = std::string(result.error().name()) + ": " + vanto::render_chain(result.error());
    } else {
      outcome = result->has_value() ? "update" : "none";
    }
    std::string expected = c.outcome;
    for (std::size_t i = 0; i < urls.size(); ++i) {
      std::string placeholder = "{" + std::to_string(i) + "}";
      // Replaces the first match only; an expected text names an endpoint at most once.
      if (auto at = expected.find(placeholder); at != std::string::npos)
        expected.replace(at, placeholder.size(), urls[i]);
    }
    if (expected.ends_with("*")) {
      expected.pop_back();
      // Cuts the outcome to the length of the fixed part, leaving libcurl's wording out of the
      // comparison. Without the minimum, resize would pad a shorter outcome such as "none" with
      // NUL characters.
      outcome.resize(std::min(outcome.size(), expected.size()));
    }
    EXPECT_EQ(outcome, expected) << c.name;
    std::vector<int> asked;
    // The character after the slash is the index, which holds while a case has at most ten
    // endpoints.
    for (const Request& request : server.requests()) asked.push_back(request.path[1] - '0');
    EXPECT_EQ(asked, c.asked) << c.name;
  }
}

// Without a comparator, build metadata takes part in the order: 1.0.0+10 is newer than 1.0.0+9, so
// digits compare as numbers, +01 is newer than +1, and +1 is not newer than +a. The last two cases
// show a comparator overruling the order both ways.
TEST_F(CheckTest, DecidesNewerByTheVersionOrderOrTheComparator) {
  struct Case {
    const char* release;
    const char* current;
    std::optional<bool> comparator;
    bool update;
  };
  const Case cases[] = {
      {"1.0.0", "1.0.0", {}, false},       {"0.0.0+1", "0.0.0", {}, true},
      {"0.0.0-alpha", "0.0.0", {}, false}, {"1.0.0+10", "1.0.0+9", {}, true},
      {"1.0.0+01", "1.0.0+1", {}, true},   {"1.0.0+1", "1.0.0+a", {}, false},
      {"0.9.0", "1.0.0", true, true},      {"2.0.0", "1.0.0", false, false},
  };
  for (const Case& c : cases) {
    FakeUpdateServer server({{200, manifest(c.release)}});
    // Filled by the comparator through a reference, so it is declared before the builder and
    // outlives it.
    std::vector<std::string> seen;
    UpdaterBuilder b = builder({server.url(0)}, *Version::parse(c.current));
    if (c.comparator) {
      b = std::move(b).with_version_comparator(
          [&, answer = *c.comparator](Version current, RemoteRelease release) {
            seen.push_back(current.to_string() + " " + release.version.to_string());
            return answer;
          });
    }
    auto result = check(std::move(b));
    ASSERT_TRUE(result) << c.release << ": " << result.error().message();
    EXPECT_EQ(result->has_value(), c.update) << c.release << " against " << c.current;
    if (c.comparator) {
      // A single entry proves that the comparator ran once, with the current version as its first
      // argument and the release as its second.
      EXPECT_EQ(seen, std::vector<std::string>{std::string(c.current) + " " + c.release});
    }
  }
}

TEST_F(CheckTest, LooksUpThePlatformKeyOnlyForANewerRelease) {
  // Both manifests list only linux-x86_64, while the updater looks for macos-x86_64. Version 1.0.0
  // equals the current one, so the missing key goes unnoticed; 2.0.0 is newer and brings it up.
  FakeUpdateServer server(
      {{200, manifest("1.0.0", "linux-x86_64")}, {200, manifest("2.0.0", "linux-x86_64")}});
  auto older = check(builder({server.url(0)}, Version(1, 0, 0)));
  ASSERT_TRUE(older) << older.error().message();
  EXPECT_FALSE(older->has_value());

  auto newer = check(builder({server.url(1)}, Version(1, 0, 0)));
  ASSERT_FALSE(newer);
  EXPECT_EQ(newer.error().kind(), Error::Kind::TargetNotFound);
  EXPECT_EQ(newer.error().message(),
            "the platform `macos-x86_64` was not found on the response `platforms` object");
}

// The timeout limits the whole transfer, so bytes that keep arriving do not extend it. The head
// comes at once, which makes this a body failure: it ends the check instead of being remembered.
TEST_F(CheckTest, ABodyDribbledPastTheTimeoutEndsTheCheck) {
  vanto::testing::ScriptedServer slow([](vanto::testing::Connection& connection) {
    connection.read_head();
    connection.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{");
    // At most 30 spaces, 100 ms apart, last about three seconds against a timeout of one. With the
    // "{" they make 31 of the 100 bytes announced, so the body is not completed.
    for (int i = 0; i < 30 && connection.pause(std::chrono::milliseconds(100));) {
      if (!connection.send(" ")) return;
      ++i;
    }
  });
  FakeUpdateServer later({{200, manifest("1.4.0")}});
  auto result = check(
      builder({slow.url("/"), later.url(0)}).with_timeout(vanto::Duration::from_millis(1000)));
  ASSERT_FALSE(result);
  EXPECT_EQ(vanto::render_chain(result.error()),
            "error decoding response body: operation timed out");
  // The second endpoint holds a valid release, so an empty list shows that the check did not move
  // on.
  EXPECT_TRUE(later.requests().empty());
}

}  // namespace
}  // namespace vanto_updater
