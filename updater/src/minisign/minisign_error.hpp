#pragma once

// The failure of the minisign verifier: a kind, and for the I/O kind the I/O failure behind it.
// Move-only, as that I/O failure is.

#include <cstdint>
#include <optional>
#include <string>

#include "core/failure.hpp"
#include "core/io_error.hpp"

namespace vanto::minisign {

// A closed set; new kinds go at the end.
enum class MinisignErrorKind : std::uint8_t {
  InvalidEncoding,       // the key or signature text is not a minisign file
  VerificationFailed,    // a signature does not verify
  Io,                    // reading the data failed
  UnexpectedAlgorithm,   // the signature's algorithm is not the one expected
  UnexpectedKeyId,       // the signature names another key
  UnsupportedAlgorithm,  // the algorithm bytes are none that this verifier knows
  LegacyNotAllowed,      // a legacy signature met a verification that takes pre-hashed only
};

class MinisignError final : public Failure {
 public:
  // A failure of `kind`, which is any kind but Io (an Io kind given here holds an
  // uncategorized I/O failure).
  explicit MinisignError(MinisignErrorKind kind);
  // A failure of the Io kind holding `io`.
  explicit MinisignError(IoError io) : kind_(MinisignErrorKind::Io), io_(std::move(io)) {}

  MinisignError(MinisignError&&) noexcept = default;
  MinisignError& operator=(MinisignError&&) noexcept = default;
  MinisignError(const MinisignError&) = delete;
  MinisignError& operator=(const MinisignError&) = delete;

  MinisignErrorKind kind() const noexcept { return kind_; }
  // The I/O failure of the Io kind, else null.
  const IoError* io() const noexcept { return io_ ? &*io_ : nullptr; }

  // The kind's fixed text; for Io, "I/O error: " and the I/O failure's message.
  std::string message() const override;
  // For the Io kind, the I/O failure itself; otherwise none.
  const Failure* cause() const noexcept override { return io(); }

 protected:
  // The kind's name; Io shows the I/O failure's debug text inside: Io(Kind(NotFound)).
  std::string debug_text(DebugStyle style) const override;

 private:
  MinisignErrorKind kind_;
  std::optional<IoError> io_;
};

}  // namespace vanto::minisign
