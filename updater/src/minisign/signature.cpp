/*
 * Decodes a signature file line by line and returns at the first one that does not fit, so a
 * partly filled Signature never reaches the caller.
 */
#include "minisign/signature.hpp"

#include <algorithm>

namespace vanto::minisign {

Result<Signature, MinisignError> Signature::decode(std::string_view text) {
  // 2 algorithm bytes, 8 of key id and 64 of signature make 74, hence the copies from offsets 2
  // and 10.
  constexpr std::size_t LINE_SIZE = 2 + 8 + 64;
  constexpr std::string_view TRUSTED_PREFIX = "trusted comment: ";
  const auto invalid = [] { return Err(MinisignError(MinisignErrorKind::InvalidEncoding)); };

  const auto lines = split_lines(text, 4);
  if (!lines) return invalid();
  const auto bytes = decode_line((*lines)[1], LINE_SIZE);
  if (!bytes) return invalid();

  Signature signature;
  if ((*bytes)[0] != 'E') return Err(MinisignError(MinisignErrorKind::UnsupportedAlgorithm));
  if ((*bytes)[1] == 'd') {
    signature.algorithm_ = SignatureAlgorithm::Legacy;
  } else if ((*bytes)[1] == 'D') {
    signature.algorithm_ = SignatureAlgorithm::Prehashed;
  } else {
    return Err(MinisignError(MinisignErrorKind::UnsupportedAlgorithm));
  }
  std::copy_n(bytes->begin() + 2, signature.key_id_.size(), signature.key_id_.begin());
  std::copy_n(bytes->begin() + 10, signature.signature_.size(), signature.signature_.begin());

  const std::string_view trusted = (*lines)[2];
  if (!trusted.starts_with(TRUSTED_PREFIX)) return invalid();
  // Copies the text, as `trusted` is only a view into the caller's input.
  signature.trusted_comment_ = trusted.substr(TRUSTED_PREFIX.size());

  // This line carries no algorithm or key id, just the 64 signature bytes.
  const auto global = decode_line((*lines)[3], signature.global_signature_.size());
  if (!global) return invalid();
  std::copy_n(global->begin(), global->size(), signature.global_signature_.begin());
  return signature;
}

}  // namespace vanto::minisign
