/*
 * Builds minisign key and signature files from an Ed25519 key pair made by libsodium. One
 * constructor draws a key id and delegates to the other, which fills the pair; public_key_file()
 * and sign() then only read these members, join raw bytes and encode them as base64. The same key
 * id goes into both files, so that a verifier can match them.
 */
#include "testing/minisign_signer.hpp"

#include <sodium.h>

#include <cstdio>
#include <cstdlib>

namespace vanto::testing {
namespace {

std::string_view as_text(const unsigned char* bytes, std::size_t size) {
  return {reinterpret_cast<const char*>(bytes), size};
}

std::string ed25519(std::string_view message, const std::array<unsigned char, 64>& secret_key) {
  unsigned char signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size(), secret_key.data());
  return std::string(as_text(signature, sizeof signature));
}

void start_sodium() {
  if (sodium_init() >= 0) return;
  std::fputs("libsodium cannot start\n", stderr);
  std::abort();
}

MinisignSigner::KeyId random_key_id() {
  // Evaluated as an argument of the delegating constructor, before the body that also starts
  // libsodium, so it has to start the library itself.
  start_sodium();
  MinisignSigner::KeyId key_id;
  randombytes_buf(key_id.data(), key_id.size());
  return key_id;
}

std::string base64_text(std::string_view bytes) {
  // The length counts the final NUL: the 42 bytes of a public-key line need 56 characters, so size
  // is 57.
  const std::size_t size = sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  std::string text(size, '\0');
  sodium_bin2base64(text.data(), size, reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  text.pop_back();  // the final NUL
  return text;
}

}  // namespace

MinisignSigner::MinisignSigner() : MinisignSigner(random_key_id()) {}

MinisignSigner::MinisignSigner(const KeyId& key_id) : key_id_(key_id) {
  start_sodium();
  crypto_sign_keypair(public_key_.data(), secret_key_.data());
}

std::string MinisignSigner::public_key_file() const {
  char hex[17];
  // The id is printed last byte first, as a little-endian number: bytes 01 to 08 give
  // 0807060504030201, 16 digits plus the NUL.
  std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X%02X%02X%02X%02X", key_id_[7], key_id_[6],
                key_id_[5], key_id_[4], key_id_[3], key_id_[2], key_id_[1], key_id_[0]);
  const std::string line = "Ed" + std::string(as_text(key_id_.data(), key_id_.size())) +
                           std::string(as_text(public_key_.data(), public_key_.size()));
  return "untrusted comment: minisign public key " + std::string(hex) + "\n" + base64_text(line) +
         "\n";
}

std::string MinisignSigner::sign(std::string_view data, SigningMode mode,
                                 std::string_view trusted_comment) const {
  std::string signature;
  if (mode == SigningMode::Prehashed) {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size(), nullptr, 0);
    signature = ed25519(as_text(hash, sizeof hash), secret_key_);
  } else {
    signature = ed25519(data, secret_key_);
  }
  const std::string line = (mode == SigningMode::Prehashed ? "ED" : "Ed") +
                           std::string(as_text(key_id_.data(), key_id_.size())) + signature;
  // The second signature covers the 64 raw signature bytes followed by the trusted comment, so
  // changing either one breaks it; the tag and key id stay outside.
  const std::string global = ed25519(signature + std::string(trusted_comment), secret_key_);
  return "untrusted comment: signature from minisign secret key\n" + base64_text(line) + "\n" +
         "trusted comment: " + std::string(trusted_comment) + "\n" + base64_text(global) + "\n";
}

}  // namespace vanto::testing
