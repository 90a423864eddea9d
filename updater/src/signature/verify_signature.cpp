/*
 * Turns the base64 text of the key and of the signature into their minisign forms, then checks the
 * data against both, handing back the error of the first step that fails.
 */
#include "signature/verify_signature.hpp"

#include "minisign/public_key.hpp"
#include "minisign/signature.hpp"
#include "minisign/verify.hpp"
#include "signature/base64_to_string.hpp"

namespace vanto_updater {

vanto::Result<void, Error> verify_signature(std::string_view data, std::string_view signature,
                                            std::string_view public_key) {
  auto key_text = base64_to_string(public_key);
  if (!key_text) return vanto::Err(std::move(key_text).error());
  auto key = vanto::minisign::PublicKey::decode(*key_text);
  if (!key) return vanto::Err(Error(std::move(key).error()));

  // The key is decoded in full before the signature is looked at, so when both are bad the caller
  // gets the key's error.
  auto signature_text = base64_to_string(signature);
  if (!signature_text) return vanto::Err(std::move(signature_text).error());
  auto decoded = vanto::minisign::Signature::decode(*signature_text);
  if (!decoded) return vanto::Err(Error(std::move(decoded).error()));

  auto verified = vanto::minisign::verify(*key, *decoded, data);
  if (!verified) return vanto::Err(Error(std::move(verified).error()));
  return {};
}

}  // namespace vanto_updater
