#include "check/update.hpp"
#include "download/content_length.hpp"
#include "download/download_progress.hpp"
#include "download/read_package.hpp"
#include "http/client.hpp"
#include "http/status_code.hpp"
#include "signature/verify_signature.hpp"

namespace vanto_updater {
namespace {

vanto::http::HeaderMap package_request_headers(const vanto::http::HeaderMap& configured) {
  vanto::http::HeaderMap headers = configured;
  if (!headers.contains("accept")) headers.insert("accept", "application/octet-stream");
  if (!headers.contains("user-agent")) headers.insert("user-agent", "vanto-updater");
  return headers;
}

}  // namespace

vanto::Result<PackageBuffer, Error> Update::download_extended_inner(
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
  auto package = read_package(progress);
  if (!package) return package;

  auto verified = verify_signature(package->view(), signature, config.pubkey);
  if (!verified) return vanto::Err(std::move(verified).error());
  return package;
}

}  // namespace vanto_updater
