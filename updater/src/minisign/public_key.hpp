#pragma once

// A minisign public key: the key id and the Ed25519 key of a public-key file.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/result.hpp"
#include "minisign/file_format.hpp"
#include "minisign/minisign_error.hpp"

namespace vanto::minisign {

class PublicKey {
 public:
  using Key = std::array<std::uint8_t, 32>;

  // Reads a public-key file: an untrusted comment line (ignored), then the base64 line of the
  // algorithm "Ed" (or "ED"), the key id and the key; further lines are not read. Fails with
  // InvalidEncoding for a missing line or a base64 line that is not 42 bytes,
  // UnsupportedAlgorithm for other algorithm bytes.
  static Result<PublicKey, MinisignError> decode(std::string_view text);

  PublicKey(const KeyId& key_id, const Key& key) : key_id_(key_id), key_(key) {}

  const KeyId& key_id() const noexcept { return key_id_; }
  const Key& key() const noexcept { return key_; }

 private:
  KeyId key_id_;
  Key key_;
};

}  // namespace vanto::minisign
