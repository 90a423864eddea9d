/*
 * Collects field texts in order and joins them only in finish(). Tuples and structs share one
 * joining function and differ in their brackets and in the name put before each field.
 */
#include "core/debug_text.hpp"

namespace vanto {

std::string indent_continuation(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '\n') out += "    ";
  }
  return out;
}

namespace {

// Without fields the bare name is returned, with no brackets in either style.
std::string join(const std::string& name, const std::vector<std::string>& fields, DebugStyle style,
                 const char* open, const char* close) {
  if (fields.empty()) return name;
  std::string out = name + open;
  if (style == DebugStyle::Compact) {
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? ", " : "") + fields[i];
    return out + close;
  }
  out += "\n";
  // Each nesting level indents the finished text once more, so depth adds up without being
  // tracked.
  for (const std::string& field : fields) out += "    " + indent_continuation(field) + ",\n";
  return out + close;
}

}  // namespace

DebugTuple& DebugTuple::field(std::string_view value) {
  fields_.emplace_back(value);
  return *this;
}

std::string DebugTuple::finish() const { return join(name_, fields_, style_, "(", ")"); }

DebugStruct& DebugStruct::field(std::string_view name, std::string_view value) {
  fields_.push_back(std::string(name) + ": " + std::string(value));
  return *this;
}

std::string DebugStruct::finish() const {
  // Only the compact form has spaces inside the braces; the expanded form has line breaks there.
  std::string close = style_ == DebugStyle::Compact ? " }" : "}";
  return join(name_, fields_, style_, style_ == DebugStyle::Compact ? " { " : " {", close.c_str());
}

}  // namespace vanto
