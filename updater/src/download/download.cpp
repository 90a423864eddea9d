#include <algorithm>
#include <new>

#include "check/update.hpp"
#include "download/content_length.hpp"
#include "download/download_progress.hpp"
#include "http/client.hpp"
#include "http/status_code.hpp"
#include "signature/verify_signature.hpp"

namespace vanto_updater {
namespace {

// Free room kept in the buffer before each read: libcurl hands the body over in pieces of at
// most 16 KiB, so a piece always fits whole.
constexpr std::size_t MIN_FREE = 16 * 1024;

vanto::http::HeaderMap package_request_headers(const vanto::http::HeaderMap& configured) {
  vanto::http::HeaderMap headers = configured;
  if (!headers.contains("accept")) headers.insert("accept", "application/octet-stream");
  if (!headers.contains("user-agent")) headers.insert("user-agent", "vanto-updater");
  return headers;
}

// Reads the whole body into memory through `progress`; the buffer doubles as it fills.
vanto::Result<std::string, Error> read_body(DownloadProgress& progress) {
  std::string package;
  std::size_t filled = 0;
  for (;;) {
    if (package.size() - filled < MIN_FREE) {
      try {
        package.resize(std::max(2 * package.size(), 4 * MIN_FREE));
      } catch (const std::bad_alloc&) {
        return vanto::Err(Error(vanto::IoError(vanto::IoErrorKind::OutOfMemory)));
      }
    }
    auto read = progress.read(std::span<char>(package).subspan(filled));
    if (!read) return vanto::Err(Error(std::move(read).error()));
    if (*read == 0) {
      package.resize(filled);
      return package;
    }
    filled += *read;
  }
}

}  // namespace

vanto::Result<std::string, Error> Update::download_extended_inner(
    ChunkCallback chunk_callback) const {
  auto client = vanto::http::Client::create();
  if (!client) return vanto::Err(Error(std::move(client).error()));
  auto response = client->get(download_url.href(), package_request_headers(headers), timeout);
  if (!response) return vanto::Err(Error(std::move(response).error()));

  const std::uint16_t status = response->status();
  if (status < 200 || status > 299) {
    return vanto::Err(
        Error::network("Download request failed with status: " + vanto::http::status_text(status)));
  }
  DownloadProgress progress{
      .content_length = parse_content_length(response->header("content-length")),
      .inner = std::move(*response),
      .chunk_callback = std::move(chunk_callback),
  };
  auto package = read_body(progress);
  if (!package) return package;

  auto verified = verify_signature(*package, signature, config.pubkey);
  if (!verified) return vanto::Err(std::move(verified).error());
  return package;
}

}  // namespace vanto_updater
