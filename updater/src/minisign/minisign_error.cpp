/*
 * Builds an error's message and debug text by using its kind as an index into one table, adding
 * the I/O failure's own text when one is held.
 */
#include "minisign/minisign_error.hpp"

#include <array>
#include <string_view>

#include "core/debug_text.hpp"

namespace vanto::minisign {
namespace {

struct KindText {
  std::string_view name;
  std::string_view message;
};

// Entries follow the enumerators' order: UnexpectedKeyId has the value 4 and finds the fifth
// entry.
constexpr std::array<KindText, 7> KIND_TEXTS = {{
    {"InvalidEncoding", "Invalid encoding in minisign data"},
    {"VerificationFailed", "The signature verification failed"},
    {"Io", "I/O error: "},
    {"UnexpectedAlgorithm", "Unexpected signature algorithm"},
    {"UnexpectedKeyId", "The signature was created with a different key than the one provided"},
    {"UnsupportedAlgorithm", "This signature algorithm is not supported by this implementation"},
    {"LegacyNotAllowed", "Legacy signatures are not allowed in pre-hashed-only mode"},
}};
// Names the last enumerator, so a kind added after it must be named here as well.
static_assert(KIND_TEXTS.size() ==
              static_cast<std::size_t>(MinisignErrorKind::LegacyNotAllowed) + 1);

const KindText& texts(MinisignErrorKind kind) { return KIND_TEXTS[static_cast<std::size_t>(kind)]; }

}  // namespace

MinisignError::MinisignError(MinisignErrorKind kind) : kind_(kind) {
  // Keeps `io_` filled for the Io kind, as message() and debug_text() test only `io_`.
  if (kind == MinisignErrorKind::Io) io_.emplace(IoErrorKind::Uncategorized);
}

std::string MinisignError::message() const {
  std::string text(texts(kind_).message);
  if (io_) text += io_->message();
  return text;
}

std::string MinisignError::debug_text(DebugStyle style) const {
  if (io_) return DebugTuple("Io", style).field(io_->debug(style)).finish();
  return std::string(texts(kind_).name);
}

}  // namespace vanto::minisign
