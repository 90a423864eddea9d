/*
 * Every text comes from one table whose index is the kind's numeric value; message() and
 * debug_text() look their row up through texts().
 */
#include "url/parse_error.hpp"

#include <iterator>

#include "core/debug_text.hpp"

namespace vanto::url {
namespace {

struct KindText {
  std::string_view name;
  std::string_view message;
};

// The rows keep the order of ParseErrorKind: a swapped pair would still compile and give the wrong
// text.
constexpr KindText KIND_TEXTS[] = {
    {"EmptyHost", "empty host"},
    {"IdnaError", "invalid international domain name"},
    {"InvalidPort", "invalid port number"},
    {"InvalidIpv4Address", "invalid IPv4 address"},
    {"InvalidIpv6Address", "invalid IPv6 address"},
    {"InvalidDomainCharacter", "invalid domain character"},
    {"RelativeUrlWithoutBase", "relative URL without a base"},
    {"Overflow", "URLs more than 4 GB are not supported"},
};
// Overflow is 7, so eight rows are needed; a kind added after it must be named here instead.
static_assert(std::size(KIND_TEXTS) == static_cast<std::size_t>(ParseErrorKind::Overflow) + 1);

const KindText& texts(ParseErrorKind kind) { return KIND_TEXTS[static_cast<std::size_t>(kind)]; }

}  // namespace

std::string_view name(ParseErrorKind kind) { return texts(kind).name; }

std::string ParseError::message() const { return std::string(texts(kind_).message); }

std::string ParseError::debug_text(DebugStyle style) const {
  return DebugTuple(name(kind_), style).finish();
}

}  // namespace vanto::url
