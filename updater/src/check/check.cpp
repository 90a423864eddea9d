/*
 * Asks the configured endpoints in order until one yields a release, then compares its version
 * with the current one and builds the Update for this platform. A failed send or a manifest that
 * does not fit is remembered and the next endpoint asked, while an invalid URL, a client that
 * cannot be made, an unreadable body or invalid JSON ends the check at once.
 */
#include <memory>

#include "check/endpoint_url.hpp"
#include "config/updater.hpp"
#include "http/client.hpp"
#include "json/parse.hpp"
#include "manifest/remote_release.hpp"

namespace vanto_updater {

vanto::Result<std::optional<Update>, Error> Updater::check() const {
  vanto::http::HeaderMap request_headers = headers;
  // Goes into the copy only, so the Update below carries the headers as configured.
  if (!request_headers.contains("accept")) request_headers.insert("accept", "application/json");
  const std::string version_text = encode_version(current_version);

  // The latest failure that let the loop go on; a status outside 200 to 299 leaves it as it was.
  std::optional<Error> remembered;
  std::optional<RemoteRelease> found;
  for (const vanto::url::Url& endpoint : config.endpoints) {
    auto url =
        vanto::url::Url::parse(fill_placeholders(endpoint.href(), version_text, target, arch));
    if (!url) return vanto::Err(Error(std::move(url).error()));
    auto client = vanto::http::Client::create();
    if (!client) return vanto::Err(Error(std::move(client).error()));

    auto response = client->get(url->href(), request_headers, timeout);
    if (!response) {
      remembered.emplace(std::move(response).error());
      continue;
    }
    const std::uint16_t status = response->status();
    if (status < 200 || status > 299) continue;
    // Ends the check with no update, even when an earlier endpoint's failure is remembered.
    if (status == 204) return std::optional<Update>();

    auto body = response->text();
    if (!body) return vanto::Err(Error(std::move(body).error()));
    auto value = vanto::json::parse(*body);
    if (!value) {
      return vanto::Err(Error(vanto::http::HttpError::decode(
          std::make_unique<vanto::json::JsonError>(std::move(value).error()))));
    }
    auto release = RemoteRelease::from_json(std::move(*value));
    if (!release) {
      remembered.emplace(std::move(release).error());
      continue;
    }
    found = std::move(*release);
    remembered.reset();
    break;
  }
  // A refused connection followed by a 404 therefore reports the refusal.
  if (remembered) return vanto::Err(std::move(*remembered));
  if (!found) return vanto::Err(Error::release_not_found());

  // A comparator replaces the version order entirely, so it can accept an older release.
  const bool newer = version_comparator ? version_comparator(current_version, *found)
                                        : found->version > current_version;
  if (!newer) return std::optional<Update>();

  // Looked up only now, so a release that is not newer may lack this platform without failing the
  // check.
  auto download_url = found->download_url(platform_key);
  if (!download_url) return vanto::Err(std::move(download_url).error());
  auto signature = found->signature(platform_key);
  if (!signature) return vanto::Err(std::move(signature).error());
  auto format = found->format(platform_key);
  if (!format) return vanto::Err(std::move(format).error());

  return std::optional<Update>(Update{
      .config = config,
      .notes = found->notes,
      .current_version = current_version.to_string(),
      .version = found->version.to_string(),
      .target = target,
      .extract_path = extract_path,
      .download_url = std::move(*download_url),
      .signature = std::move(*signature),
      .headers = headers,
      .timeout = timeout,
      .pub_date = found->pub_date,
      .format = *format,
  });
}

}  // namespace vanto_updater
