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

  // Installs the verified `package` (a gzip-compressed tar archive of the new bundle) in place
  // of the bundle at `extract_path`: unpacked into a new temporary folder, the old bundle moved
  // into another one, the new one moved into place (through the administrator move when the
  // system refuses the plain rename), `touch` run on it, both folders removed. The package is
  // released before it returns, once unpacked. Blocks while the user answers the password
  // prompt. Every failure is Io: a working folder that cannot be made, the unpack's failure or
  // a failed move (the bundle untouched, or the old bundle put back or kept where the failure
  // says), or "Failed to move the new app into place" after a failed administrator move.
  vanto::Result<void, Error> install(PackageBuffer package) const;
};

}  // namespace vanto_updater
