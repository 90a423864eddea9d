#pragma once

// A pending update, as the release check found it: what to download, how to verify it and
// where to install it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "config/config.hpp"
#include "core/duration.hpp"
#include "core/result.hpp"
#include "download/package_buffer.hpp"
#include "error/error.hpp"
#include "http/header_map.hpp"
#include "manifest/update_format.hpp"
#include "rfc3339/date_time.hpp"
#include "url/url.hpp"

namespace vanto_updater {

// Called after every read of the package body with the bytes just read (0 for the read that
// finds the end) and the total length the server announced.
using ChunkCallback =
    std::function<void(std::size_t chunk_length, std::optional<std::uint64_t> content_length)>;

struct Update {
  Config config;
  std::optional<std::string> notes;
  std::string current_version;  // standard text form
  std::string version;          // standard text form, without leading "v" letters
  std::string target;
  std::filesystem::path extract_path;
  vanto::url::Url download_url;
  std::string signature;  // base64 text of the minisign signature file
  vanto::http::HeaderMap headers;
  std::optional<vanto::Duration> timeout;
  std::optional<vanto::rfc3339::DateTime> pub_date;
  UpdateFormat format;

  // Downloads the package into memory, reporting each read to `chunk_callback` (when set),
  // and verifies its signature with the configured public key. Returns the verified bytes.
  // Fails with Request (no client, or the request could not be sent), Network (a status
  // outside 200 to 299), Io (a failed read, or no memory for the body), or the failures of
  // verify_signature.
  vanto::Result<PackageBuffer, Error> download_extended_inner(
      ChunkCallback chunk_callback = nullptr) const;
};

}  // namespace vanto_updater
