// Fuzz entry for the minisign key and signature readers: the input is a key text and a
// signature text split at the first NUL; each decodes or fails with a message, and a decoded
// pair goes through verification of the signature text without fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "minisign/public_key.hpp"
#include "minisign/signature.hpp"
#include "minisign/verify.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vanto::minisign;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view key_text = input.substr(0, split);
  const std::string_view signature_text =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  auto key = PublicKey::decode(key_text);
  if (!key && key.error().message().empty()) std::abort();
  auto signature = Signature::decode(signature_text);
  if (!signature && signature.error().message().empty()) std::abort();
  if (key && signature) {
    auto verified = verify(*key, *signature, signature_text);
    if (!verified && verified.error().message().empty()) std::abort();
  }
  return 0;
}
