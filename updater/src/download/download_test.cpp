/*
 * Downloads packages from local servers through the whole path: request, body reads, growing
 * buffer and signature check. The fixture signs the bytes a test expects, so a download succeeds
 * only when the bytes served are the bytes signed. It gathers the reports in `reports_`, from
 * which the tests tell how far a download got. Plain answers come from an HTTP server, odd or slow
 * ones from a scripted connection. One test calls read_package() itself, to hand in a buffer that
 * cannot grow.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

#include "base64/encode.hpp"
#include "check/update.hpp"
#include "download/read_package.hpp"
#include "http/client.hpp"
#include "testing/local_http_server.hpp"
#include "testing/minisign_signer.hpp"
#include "testing/scoped_env.hpp"
#include "testing/scratch_dir.hpp"
#include "testing/scripted_server.hpp"

namespace vanto_updater {
namespace {

using vanto::testing::Connection;
using vanto::testing::ScriptedServer;

using Report = std::pair<std::size_t, std::optional<std::uint64_t>>;

// A fixed pattern that repeats after 251 bytes, a prime: a piece lost or shifted by a power of
// two, such as a 16 KiB read, therefore changes the bytes. Starts 0, 138, 25 (7919 % 251 is 138,
// and 276 % 251 is 25).
std::string package_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
  return bytes;
}

// Serves `body` at /p and keeps the headers of the last request.
class RecordingServer {
 public:
  explicit RecordingServer(std::string body)
      : body_(std::move(body)), server_([this](httplib::Server& s) {
          // The handler keeps `this`, which stays valid because the mutex member makes the class
          // neither copyable nor movable.
          s.Get("/p", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            headers_ = req.headers;
            res.set_content(body_, "application/gzip");
          });
        }) {}

  std::string url() const { return server_.url("/p"); }
  // Returns a copy made under the lock, so a later request cannot change it in the test's hands.
  httplib::Headers headers() const {
    std::lock_guard lock(mutex_);
    return headers_;
  }

 private:
  std::string body_;
  // Guards `headers_`, which the server's thread writes and the test's thread reads. `body_` needs
  // no lock, as nothing changes it after construction.
  mutable std::mutex mutex_;
  httplib::Headers headers_;
  // Declared last, so it is built after the members its handler uses and destroyed before them.
  vanto::testing::LocalHttpServer server_;
};

// gtest builds a new fixture for each test, so each starts with its own signer and with no
// reports. Within one test the reports add up over its downloads, unless the test clears them.
class DownloadTest : public ::testing::Test {
 protected:
  DownloadTest() { vanto::testing::clear_proxies(env_); }

  // An update of `url` whose signature is the signer's over `signed_package`.
  Update update(const std::string& url, const std::string& signed_package) const {
    Config config;
    // The key is base64 over the signer's key file, and the signature below is base64 over the
    // signer's output. Both come from the same signer, so verification depends on the package
    // bytes alone.
    config.pubkey = vanto::base64::encode(signer_.public_key_file());
    return Update{
        .config = config,
        .notes = std::nullopt,
        .current_version = "0.0.0",
        .version = "1.0.0",
        .target = "macos",
        .extract_path = "/Applications/quillo.app",
        .download_url = *vanto::url::Url::parse(url),
        .signature = vanto::base64::encode(signer_.sign(signed_package)),
        .headers = {},
        .timeout = std::nullopt,
        .pub_date = std::nullopt,
        .format = UpdateFormat::App,
    };
  }

  // Downloads, collecting every report.
  vanto::Result<PackageBuffer, Error> download(const Update& update) {
    return update.download_extended_inner(
        [this](std::size_t length, std::optional<std::uint64_t> total) {
          reports_.emplace_back(length, total);
        });
  }

  // The report of 0 at the end of a body adds nothing, so the sum is the number of body bytes
  // read, also after a failed download.
  std::size_t reported_bytes() const {
    std::size_t sum = 0;
    for (const Report& report : reports_) sum += report.first;
    return sum;
  }

  vanto::testing::ScopedEnv env_{};
  vanto::testing::MinisignSigner signer_;
  std::vector<Report> reports_;
};

TEST_F(DownloadTest, ReturnsTheVerifiedPackageReportingEveryRead) {
  const std::string package = package_bytes(200'000);
  RecordingServer server(package);
  auto downloaded = download(update(server.url(), package));
  ASSERT_TRUE(downloaded) << vanto::render_chain(downloaded.error());
  EXPECT_EQ(downloaded->view(), package);
  // The announced length caps the buffer: room for the read that finds the end, no more.
  EXPECT_LE(downloaded->capacity(), package.size() + PackageBuffer::MIN_FREE);
  // The first read gets at most the 65,536 bytes of the first block, so 200,000 bytes take at
  // least two reads, and the read that finds the end adds a report.
  ASSERT_GE(reports_.size(), 3u);
  EXPECT_EQ(reported_bytes(), package.size());
  // The end is reported too: the callback runs after a successful read of 0 bytes.
  EXPECT_EQ(reports_.back(), Report(0, package.size()));
  for (const Report& report : reports_) EXPECT_EQ(report.second, package.size());

  httplib::Headers seen = server.headers();
  // update() sets no headers, so these are the defaults.
  EXPECT_EQ(seen.find("Accept")->second, "application/octet-stream");
  EXPECT_EQ(seen.find("User-Agent")->second, "vanto-updater");
}

TEST_F(DownloadTest, TheUpdatesOwnHeadersWinUnderAnyLetterCase) {
  RecordingServer server("x");
  Update pending = update(server.url(), "x");
  pending.headers.insert("User-Agent", "quillo-installer/1.0.0");
  pending.headers.insert("ACCEPT", "*/*");
  ASSERT_TRUE(download(pending));
  httplib::Headers seen = server.headers();
  // httplib keeps repeated headers and compares their names without regard to case. A count of 1
  // thus shows that the default was replaced, not sent beside the update's own.
  EXPECT_EQ(seen.count("User-Agent"), 1u);
  EXPECT_EQ(seen.find("User-Agent")->second, "quillo-installer/1.0.0");
  EXPECT_EQ(seen.count("Accept"), 1u);
  EXPECT_EQ(seen.find("Accept")->second, "*/*");
}

TEST_F(DownloadTest, FailsBeforeTheBodyWithoutReports) {
  struct Case {
    std::string response;
    std::string message;
  };
  // The status alone decides: the four bytes of the 404 body go unreported. The message takes its
  // reason from the status code and not from the server, so 599 shows no "Whatever".
  const Case cases[] = {
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope",
       "`Download request failed with status: 404 Not Found`"},
      {"HTTP/1.1 599 Whatever\r\nContent-Length: 0\r\n\r\n",
       "`Download request failed with status: 599 <unknown status code>`"},
      // Without a location there is nothing to follow.
      {"HTTP/1.1 300 Multiple Choices\r\nContent-Length: 0\r\n\r\n",
       "`Download request failed with status: 300 Multiple Choices`"},
  };
  for (const Case& c : cases) {
    ScriptedServer server(ScriptedServer::replying(c.response));
    auto downloaded = download(update(server.url("/p"), "x"));
    ASSERT_FALSE(downloaded);
    EXPECT_EQ(downloaded.error().kind(), Error::Kind::Network);
    EXPECT_EQ(downloaded.error().message(), c.message);
  }
  // Where no server answers, the failure is the HTTP client's own (Request); an answer with a bad
  // status is Network.
  vanto::testing::RefusingPort refused;
  auto unsent = download(update(refused.url("/p"), "x"));
  ASSERT_FALSE(unsent);
  EXPECT_EQ(unsent.error().kind(), Error::Kind::Request);
  EXPECT_EQ(unsent.error().message(), "error sending request for url (" + refused.url("/p") + ")");
  // Nothing clears the reports in this test, so this covers every case above as well.
  EXPECT_TRUE(reports_.empty());
}

TEST_F(DownloadTest, ReportsTheAnnouncedLengthOnlyWhenItIsANumber) {
  struct Case {
    std::string head;  // the response head without its blank line
    std::string body;
    std::optional<std::uint64_t> total;
  };
  // A plus sign and a missing space still give a number. Without a usable length the download
  // succeeds all the same, and its reports carry no total.
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: +4", "abcd", 4},
      {"HTTP/1.1 200 OK\r\nContent-Length: 4", "abcd", 4},
      {"HTTP/1.1 200 OK\r\nContent-Length:4", "abcd", 4},
      // Every status from 200 to 299 carries the package.
      {"HTTP/1.1 299 Whatever\r\nContent-Length: 4", "abcd", 4},
      // libcurl stops after 12 bytes, but the header is no number.
      {"HTTP/1.1 200 OK\r\nContent-Length: 12a", "abcdefghijkl", std::nullopt},
      {"HTTP/1.1 200 OK\r\nConnection: close", "abcd", std::nullopt},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked", "4\r\nabcd\r\n0\r\n\r\n", std::nullopt},
  };
  for (const Case& c : cases) {
    reports_.clear();
    ScriptedServer server(ScriptedServer::replying(c.head + "\r\n\r\n" + c.body));
    // Only the chunked body starts with a chunk size line. The client removes the chunk framing,
    // so the signature must cover the four bytes inside.
    std::string package = c.body.starts_with("4\r\n") ? "abcd" : c.body;
    auto downloaded = download(update(server.url("/p"), package));
    ASSERT_TRUE(downloaded) << c.head << ": " << vanto::render_chain(downloaded.error());
    EXPECT_EQ(downloaded->view(), package);
    ASSERT_FALSE(reports_.empty());
    EXPECT_EQ(reports_.back(), Report(0, c.total)) << c.head;
    EXPECT_EQ(reported_bytes(), package.size());
  }
}

// A server that sends the head and `burst`, then one byte every `gap`, `bytes` times.
ScriptedServer::Script dribbling(std::string burst, int bytes, std::chrono::milliseconds gap) {
  // Copies the arguments, because the script runs after this function has returned.
  return [=](Connection& connection) {
    connection.read_head();
    // The announced length counts the slow bytes too: a burst of 50,000 and one byte more announce
    // 50,001, so the client has to wait for the last byte.
    std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " +
                       std::to_string(burst.size() + static_cast<std::size_t>(bytes)) + "\r\n\r\n";
    if (!connection.send(head + burst)) return;
    for (int i = 0; i < bytes; ++i)
      if (!connection.pause(gap) || !connection.send("x")) return;
  };
}

TEST_F(DownloadTest, TheTimeoutLimitsEachReadNotTheWholeBody) {
  // Two seconds of body, no gap longer than a tenth of the one-second limit.
  ScriptedServer dribble(dribbling("", 20, std::chrono::milliseconds(100)));
  Update slow = update(dribble.url("/p"), std::string(20, 'x'));
  slow.timeout = vanto::Duration::from_millis(1000);
  auto downloaded = download(slow);
  ASSERT_TRUE(downloaded) << vanto::render_chain(downloaded.error());
  EXPECT_EQ(downloaded->view(), std::string(20, 'x'));

  // Drops the 20 bytes of the first download, which would spoil the sum below.
  reports_.clear();
  const std::string burst = package_bytes(50'000);
  ScriptedServer stall(dribbling(burst, 1, std::chrono::milliseconds(3000)));
  // Signed over the full body, so that only the wait of 3,000 ms against a limit of 500 ms can
  // fail the download.
  Update stalled = update(stall.url("/p"), burst + "x");
  stalled.timeout = vanto::Duration::from_millis(500);
  auto failed = download(stalled);
  ASSERT_FALSE(failed);
  // Io and not Request: the head had arrived, and the failure came from a read of the body.
  EXPECT_EQ(failed.error().kind(), Error::Kind::Io);
  EXPECT_EQ(failed.error().message(), "operation timed out");
  EXPECT_EQ(reported_bytes(), burst.size());
  // A report of 0 would tell the caller that the body was complete.
  for (const Report& report : reports_) EXPECT_NE(report.first, 0u);
}

// Grows a block the first `GROWTHS_LEFT` times, then fails as an exhausted heap does.
int GROWTHS_LEFT = 0;
// PackageBuffer takes a plain function pointer, which cannot carry a counter, so the count is a
// global that the test sets before each run. On null the old block stays valid, as with realloc.
void* grow_while_allowed(void* block, std::size_t size) {
  if (GROWTHS_LEFT == 0) return nullptr;
  --GROWTHS_LEFT;
  return std::realloc(block, size);
}

TEST_F(DownloadTest, ABufferThatCannotGrowIsAnOutOfMemoryFailureAfterTheReadsThatFit) {
  const std::string package = package_bytes(300'000);
  RecordingServer server(package);
  auto client = vanto::http::Client::create();
  ASSERT_TRUE(client);
  // With 0 growths even the first block is refused; with 1 the buffer gets its first 65,536 bytes
  // and fails at the second step.
  for (int growths : {0, 1}) {
    SCOPED_TRACE(std::to_string(growths) + " growths");
    reports_.clear();
    auto response = client->get(server.url(), {});
    ASSERT_TRUE(response) << vanto::render_chain(response.error());
    // Built by hand without a length, although the server announces one, so the buffer takes its
    // ordinary steps with no cap.
    DownloadProgress progress{
        .content_length = std::nullopt,
        .inner = std::move(*response),
        .chunk_callback =
            [this](std::size_t length, std::optional<std::uint64_t> total) {
              reports_.emplace_back(length, total);
            },
    };
    GROWTHS_LEFT = growths;
    auto read = read_package(progress, PackageBuffer(&grow_while_allowed));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind(), Error::Kind::Io);
    EXPECT_EQ(vanto::render_chain(read.error()), "out of memory");
    // The first block holds MIN_STEP bytes: the reads stopped once less than MIN_FREE was left.
    if (growths == 0) {
      // Room is made before the first read, so the response was never asked for a byte.
      EXPECT_TRUE(reports_.empty());
    } else {
      // Reads go on while 16,384 of the 65,536 bytes are free, that is, up to 49,152 held. The
      // read that passes this mark is the last, and it cannot overrun the block.
      EXPECT_GT(reported_bytes(), PackageBuffer::MIN_STEP - PackageBuffer::MIN_FREE);
      EXPECT_LE(reported_bytes(), PackageBuffer::MIN_STEP);
    }
    for (const Report& report : reports_) EXPECT_NE(report.first, 0u);
  }
}

TEST_F(DownloadTest, APackageThatDoesNotVerifyIsRefusedAfterItsReads) {
  // Both texts are 8 bytes long, so the length gives nothing away and only the signature can tell
  // them apart.
  ScriptedServer server(
      ScriptedServer::replying("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nchanged!"));
  auto downloaded = download(update(server.url("/p"), "original"));
  ASSERT_FALSE(downloaded);
  EXPECT_EQ(downloaded.error().kind(), Error::Kind::Minisign);
  EXPECT_EQ(downloaded.error().message(), "The signature verification failed");
  // The end of the body was reported before the refusal, so a report of 0 means that the body is
  // complete, not that the package is accepted.
  EXPECT_EQ(reports_.back(), Report(0, 8));
}

TEST_F(DownloadTest, WritesNothingToDisk) {
  // The places a temporary file would go: the temporary folder, the home folder, the current
  // folder. Each stays empty through the download and its verification.
  vanto::testing::ScratchDir temp, home, work;
  env_.set("TMPDIR", temp.path().string());
  env_.set("HOME", home.path().string());
  // The current folder belongs to the whole process, so it is saved here for the tests that
  // follow.
  const std::filesystem::path previous = std::filesystem::current_path();
  ASSERT_EQ(chdir(work.path().c_str()), 0);

  const std::string package = package_bytes(300'000);
  RecordingServer server(package);
  auto downloaded = download(update(server.url(), package));
  // Goes back before the result is checked: a failed ASSERT leaves the test at once and would
  // strand later tests in the scratch folder.
  ASSERT_EQ(chdir(previous.c_str()), 0);
  ASSERT_TRUE(downloaded) << vanto::render_chain(downloaded.error());
  for (const auto* folder : {&temp, &home, &work})
    EXPECT_TRUE(std::filesystem::is_empty(folder->path())) << folder->path();
}

}  // namespace
}  // namespace vanto_updater
