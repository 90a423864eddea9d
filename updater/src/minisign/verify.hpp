#pragma once

// Verification of data against a minisign signature and public key.

#include <cstdint>
#include <string_view>

#include "core/result.hpp"
#include "minisign/minisign_error.hpp"
#include "minisign/public_key.hpp"
#include "minisign/signature.hpp"

namespace vanto::minisign {

enum class LegacySignatures : std::uint8_t { Allowed, Rejected };

// Succeeds when `signature` was made by `key` over `data` and its global signature covers its
// trusted comment. Fails with LegacyNotAllowed for a legacy signature when `legacy` is
// Rejected, UnexpectedKeyId when the key ids differ, VerificationFailed otherwise.
Result<void, MinisignError> verify(const PublicKey& key, const Signature& signature,
                                   std::string_view data,
                                   LegacySignatures legacy = LegacySignatures::Allowed);

}  // namespace vanto::minisign
