/*
 * Turns an error kind into its two texts, the readable message and the debug name, through one
 * table indexed by the kind's number.
 */
#include "http/types_error.hpp"

#include <string_view>

namespace vanto::http {
namespace {

struct KindText {
  std::string_view name;
  std::string_view message;
};

// Rows must follow the enum's order: InvalidMethod is 3 and reads the fourth row.
constexpr KindText KIND_TEXTS[] = {
    {"InvalidHeaderName", "invalid HTTP header name"},
    {"InvalidHeaderValue", "failed to parse header value"},
    {"InvalidStatusCode", "invalid status code"},
    {"InvalidMethod", "invalid HTTP method"},
    {"InvalidUri", "invalid uri"},
};

const KindText& text_of(TypesErrorKind kind) { return KIND_TEXTS[static_cast<std::size_t>(kind)]; }

}  // namespace

std::string TypesError::message() const { return std::string(text_of(kind_).message); }

std::string TypesError::debug_text(DebugStyle) const { return std::string(text_of(kind_).name); }

}  // namespace vanto::http
