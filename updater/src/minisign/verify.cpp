/*
 * Checks data against a decoded signature and key with libsodium. The mode and key id are compared
 * first, then the package signature and last the global one; the first failure ends the check, and
 * success needs both signatures to verify.
 */
#include "minisign/verify.hpp"

#include <sodium.h>

#include <string>

namespace vanto::minisign {
namespace {

bool sodium_ready() {
  // The static runs sodium_init once, even with several threads; it returns 1 when already
  // initialised, so only a negative value is a failure.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

bool ed25519_verifies(const Signature::Bytes& signature, std::string_view message,
                      const PublicKey& key) {
  return crypto_sign_verify_detached(signature.data(),
                                     reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), key.key().data()) == 0;
}

}  // namespace

Result<void, MinisignError> verify(const PublicKey& key, const Signature& signature,
                                   std::string_view data, LegacySignatures legacy) {
  const auto failed = [] { return Err(MinisignError(MinisignErrorKind::VerificationFailed)); };
  if (legacy == LegacySignatures::Rejected && signature.algorithm() == SignatureAlgorithm::Legacy)
    return Err(MinisignError(MinisignErrorKind::LegacyNotAllowed));
  if (signature.key_id() != key.key_id())
    return Err(MinisignError(MinisignErrorKind::UnexpectedKeyId));
  if (!sodium_ready()) return failed();

  if (signature.algorithm() == SignatureAlgorithm::Prehashed) {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    // The hash length is part of what was signed, so it must stay 64 bytes.
    static_assert(sizeof hash == 64);
    if (crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(data.data()),
                           data.size(), nullptr, 0) != 0)
      return failed();
    if (!ed25519_verifies(signature.signature(),
                          std::string_view(reinterpret_cast<const char*>(hash), sizeof hash), key))
      return failed();
  } else if (!ed25519_verifies(signature.signature(), data, key)) {
    return failed();
  }

  // The signed message is the 64 raw signature bytes, then the comment without its prefix: a
  // 10-byte comment gives 74 bytes.
  std::string global_message(signature.signature().begin(), signature.signature().end());
  global_message += signature.trusted_comment();
  if (!ed25519_verifies(signature.global_signature(), global_message, key)) return failed();
  return {};
}

}  // namespace vanto::minisign
