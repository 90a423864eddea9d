#pragma once

// A minisign signature: the signature of a package and the global signature over it and the
// trusted comment, as a signature file holds them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "minisign/file_format.hpp"
#include "minisign/minisign_error.hpp"

namespace vanto::minisign {

enum class SignatureAlgorithm : std::uint8_t {
  Legacy,     // "Ed": Ed25519 over the data itself
  Prehashed,  // "ED": Ed25519 over the BLAKE2b-512 hash of the data
};

class Signature {
 public:
  using Bytes = std::array<std::uint8_t, 64>;

  // Reads a signature file: an untrusted comment line (ignored); the base64 line of the
  // algorithm, the key id and the signature; "trusted comment: " and its text; the base64 line
  // of the global signature; further lines are not read. Fails with InvalidEncoding for a
  // missing line, a base64 line of the wrong size or a third line without the prefix,
  // UnsupportedAlgorithm for algorithm bytes other than "Ed" and "ED"; lines are checked in
  // order.
  static Result<Signature, MinisignError> decode(std::string_view text);

  SignatureAlgorithm algorithm() const noexcept { return algorithm_; }
  const KeyId& key_id() const noexcept { return key_id_; }
  const Bytes& signature() const noexcept { return signature_; }
  // The third line without its "trusted comment: " prefix.
  const std::string& trusted_comment() const noexcept { return trusted_comment_; }
  const Bytes& global_signature() const noexcept { return global_signature_; }

 private:
  Signature() = default;

  SignatureAlgorithm algorithm_{};
  KeyId key_id_{};
  Bytes signature_{};
  std::string trusted_comment_;
  Bytes global_signature_{};
};

}  // namespace vanto::minisign
