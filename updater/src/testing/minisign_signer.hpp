#pragma once

// A minisign signer for tests: a fresh Ed25519 key pair that writes public-key and signature
// files in minisign's text form, legacy or pre-hashed.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vanto::testing {

enum class SigningMode : std::uint8_t {
  Legacy,     // "Ed", over the data itself
  Prehashed,  // "ED", over the BLAKE2b-512 hash of the data
};

class MinisignSigner {
 public:
  using KeyId = std::array<std::uint8_t, 8>;

  // A fresh key pair under a random key id.
  MinisignSigner();
  // A fresh key pair under `key_id`, to make another key that claims the same id.
  explicit MinisignSigner(const KeyId& key_id);

  const KeyId& key_id() const { return key_id_; }
  // The public-key file: untrusted comment line, base64 line, each ending in "\n".
  std::string public_key_file() const;
  // The signature file of `data`: four lines, each ending in "\n".
  std::string sign(std::string_view data, SigningMode mode = SigningMode::Prehashed,
                   std::string_view trusted_comment = "timestamp:1700000000\tfile:package") const;

 private:
  KeyId key_id_;
  std::array<unsigned char, 32> public_key_;
  std::array<unsigned char, 64> secret_key_;
};

}  // namespace vanto::testing
