// The release server of the demo, the end-to-end test and the whole-run benchmark: the makers'
// update server for one release, over HTTPS on 127.0.0.1.
//
//   GET /update/macos-x86_64/<current version>  the release manifest; the package URL in it
//                                               is on the host that the request named
//   GET /packages/<package file name>           the package, with its length announced
//
// --port-file gets the port (and a line feed) once the server listens; --log gets a line per
// request (release_testing/request_log.hpp). The slow mode (--slow MS) dribbles the package
// in pieces of a 32nd of it with MS between them. A gate folder (--gate DIR) holds the
// manifest until DIR/finding exists and the package's second half until DIR/downloading
// exists, so that a watcher sees each screen before the installer moves on. SIGTERM or SIGINT stops
// it, exit status 0; bad options or files give status 2.

#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "release_testing/gate.hpp"
#include "release_testing/package_pieces.hpp"
#include "release_testing/release_manifest.hpp"
#include "release_testing/request_log.hpp"
#include "release_testing/server_options.hpp"

namespace {

namespace fs = std::filesystem;
using release_testing::ServerOptions;

std::atomic<bool> stopping{false};

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "release_server: %s\n", message.c_str());
  std::exit(2);
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Written whole under another name first, so that a reader never sees half of it.
void write_port_file(const fs::path& file, int port) {
  const fs::path partial = file.string() + ".partial";
  std::ofstream(partial) << port << "\n";
  std::error_code error;
  fs::rename(partial, file, error);
  if (error) fail("cannot write " + file.string() + ": " + error.message());
}

void serve_manifest(const ServerOptions& options, const std::string& signature,
                    const std::string& pub_date, int port, const httplib::Request& request,
                    httplib::Response& response) {
  if (options.gate &&
      !release_testing::wait_for_file(*options.gate / "finding", stopping, [] { return true; })) {
    response.status = 503;
    return;
  }
  std::string host = request.get_header_value("Host");
  if (host.empty()) host = "127.0.0.1:" + std::to_string(port);
  const release_testing::ReleaseDescription release = {
      .version = options.version,
      .package_url = "https://" + host + "/packages/" + options.package.filename().string(),
      .signature_file = signature,
      .pub_date = pub_date,
  };
  response.set_content(release_testing::release_manifest(release), "application/json");
}

void serve_package(const ServerOptions& options, const std::string& package,
                   httplib::Response& response) {
  const release_testing::PiecePlan plan = {
      .size = package.size(), .slow = options.slow_ms > 0, .gated = options.gate.has_value()};
  response.set_content_provider(
      package.size(), "application/octet-stream",
      [&options, &package, plan](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        if (plan.slow && offset > 0 &&
            !release_testing::pause(std::chrono::milliseconds(options.slow_ms), stopping))
          return false;
        if (plan.gated && offset == release_testing::gate_offset(plan) &&
            !release_testing::wait_for_file(*options.gate / "downloading", stopping,
                                            [&sink] { return sink.is_writable(); }))
          return false;
        return sink.write(package.data() + offset, release_testing::piece_length(plan, offset));
      });
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = release_testing::parse_server_options({argv + 1, argv + argc});
  if (!parsed) {
    std::fprintf(stderr, "release_server: %s\n%s", parsed.error().message().c_str(),
                 release_testing::SERVER_USAGE);
    return 2;
  }
  const ServerOptions options = std::move(*parsed);
  const std::string package = read_file(options.package);
  const std::string signature = read_file(options.signature);
  const std::string pub_date = release_testing::rfc3339_utc(std::time(nullptr));
  release_testing::RequestLog log(options.log);
  if (!log.ok()) fail("cannot open the log " + options.log->string());

  // Every thread started from here on inherits the blocked signals; one of them waits for them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);  // a client that goes away mid-package

  httplib::SSLServer server(options.cert.c_str(), options.key.c_str());
  if (!server.is_valid()) fail("the certificate or its key cannot be used");
  int port = options.port;
  if (port == 0)
    port = server.bind_to_any_port("127.0.0.1");
  else if (!server.bind_to_port("127.0.0.1", port))
    port = -1;
  if (port <= 0) fail("cannot listen on 127.0.0.1:" + std::to_string(options.port));

  const std::string manifest_route = "/update/" + release_testing::platform_key() + "/[^/]+";
  server.Get(manifest_route, [&](const httplib::Request& request, httplib::Response& response) {
    serve_manifest(options, signature, pub_date, port, request, response);
  });
  server.Get("/packages/([^/]+)",
             [&](const httplib::Request& request, httplib::Response& response) {
               if (request.matches[1] == options.package.filename().string())
                 serve_package(options, package, response);
               else
                 response.status = 404;
             });
  server.set_logger([&log](const httplib::Request& request, const httplib::Response& response) {
    log.write(request.method, request.target, response.status,
              request.get_header_value("User-Agent"));
  });

  std::thread([&server, stop_signals] {
    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    stopping = true;
    server.stop();
  }).detach();
  if (options.port_file) write_port_file(*options.port_file, port);
  server.listen_after_bind();
  return 0;
}
