#include "url/domain_to_ascii.hpp"

#include <unicode/uidna.h>

#include <climits>
#include <memory>

#include "url/forbidden_code_points.hpp"

namespace vanto::url {
namespace {

// CheckBidi and CheckJoiners on, nontransitional processing; UseSTD3ASCIIRules, CheckHyphens
// and VerifyDnsLength off. ICU has no switch for the last two and reports their problems
// anyway, so those six errors are ignored here.
constexpr std::uint32_t OPTIONS =
    UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII;
constexpr std::uint32_t IGNORED_ERRORS =
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

struct IdnaCloser {
  void operator()(UIDNA* idna) const { uidna_close(idna); }
};

// One converter for the process; ICU's UTS #46 converter is immutable and thread-safe.
const UIDNA* uts46() {
  static const std::unique_ptr<UIDNA, IdnaCloser> idna([] {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* opened = uidna_openUTS46(OPTIONS, &status);
    return U_FAILURE(status) ? nullptr : opened;
  }());
  return idna.get();
}

bool is_ascii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The longest domain that is not ASCII handed to ICU. Its work grows with the square of the
// number of labels (200,000 labels take seconds), and a hostile server names the package URL;
// no name that can resolve comes near this length.
constexpr std::size_t MAX_UNICODE_DOMAIN = 64 * 1024;

// ToASCII of a domain that is not ASCII; none when it reports an error that counts, or when
// the domain is longer than MAX_UNICODE_DOMAIN. ICU also refuses labels of more than about a
// thousand code points.
std::optional<std::string> unicode_to_ascii(std::string_view domain) {
  const UIDNA* idna = uts46();
  if (idna == nullptr || domain.size() > MAX_UNICODE_DOMAIN) return std::nullopt;
  std::string out(domain.size() * 2 + 16, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    int32_t length =
        uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()), out.data(),
                               static_cast<int32_t>(out.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(static_cast<std::size_t>(length));
      continue;
    }
    if (U_FAILURE(status) || (info.errors & ~IGNORED_ERRORS) != 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
  }
  return std::nullopt;
}

}  // namespace

// Failures of the Standard's domain parser map to: a ToASCII error to IdnaError, an empty
// result to EmptyHost, a forbidden domain code point to InvalidDomainCharacter. Its strict
// ToASCII run only yields validation errors, which are not kept, so it is left out.
Result<std::string, ParseError> domain_to_ascii(std::string_view domain) {
  std::string result;
  if (is_ascii(domain)) {
    // Lower-cased whatever ToASCII would report, as browsers do.
    result.assign(domain);
    for (char& c : result)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  } else {
    std::optional<std::string> ascii = unicode_to_ascii(domain);
    if (!ascii) return Err(ParseError(ParseErrorKind::IdnaError));
    result = std::move(*ascii);
  }
  if (result.empty()) return Err(ParseError(ParseErrorKind::EmptyHost));
  for (char c : result)
    if (is_forbidden_domain_byte(c)) return Err(ParseError(ParseErrorKind::InvalidDomainCharacter));
  return result;
}

}  // namespace vanto::url
