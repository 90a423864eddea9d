/*
 * Builds an Update from the caller's four values and fixed ones, so a benchmark needs no release
 * check to get one.
 */
#include "update_record.hpp"

#include "url/url.hpp"

namespace vanto_bench {

vanto_updater::Update update_record(const std::string& url, const std::string& public_key,
                                    const std::string& signature,
                                    const std::filesystem::path& bundle) {
  vanto_updater::Config config;
  // The key travels inside the config, while the signature it belongs to is a field of the record
  // itself.
  config.pubkey = public_key;
  return vanto_updater::Update{
      .config = config,
      .notes = std::nullopt,
      .current_version = "1.0.0",
      .version = "2.0.0",
      .target = "macos",
      .extract_path = bundle,
      .download_url = *vanto::url::Url::parse(url),
      .signature = signature,
      .headers = {},
      .timeout = std::nullopt,
      .pub_date = std::nullopt,
      .format = vanto_updater::UpdateFormat::App,
  };
}

}  // namespace vanto_bench
