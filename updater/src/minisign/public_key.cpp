#include "minisign/public_key.hpp"

#include <algorithm>

namespace vanto::minisign {

Result<PublicKey, MinisignError> PublicKey::decode(std::string_view text) {
  constexpr std::size_t SIZE = 2 + 8 + 32;
  const auto lines = split_lines(text, 2);
  if (!lines) return Err(MinisignError(MinisignErrorKind::InvalidEncoding));
  const auto bytes = decode_line((*lines)[1], SIZE);
  if (!bytes) return Err(MinisignError(MinisignErrorKind::InvalidEncoding));
  // Both letter forms name the same Ed25519 key; only a signature's form changes what it signs.
  if ((*bytes)[0] != 'E' || ((*bytes)[1] != 'd' && (*bytes)[1] != 'D'))
    return Err(MinisignError(MinisignErrorKind::UnsupportedAlgorithm));

  KeyId key_id;
  Key key;
  std::copy_n(bytes->begin() + 2, key_id.size(), key_id.begin());
  std::copy_n(bytes->begin() + 10, key.size(), key.begin());
  return PublicKey(key_id, key);
}

}  // namespace vanto::minisign
