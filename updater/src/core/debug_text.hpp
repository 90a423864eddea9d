#pragma once

// Builders for debug texts in one uniform shape:
//   compact   Name(a, b)        Name { x: a, y: b }
//   expanded  Name(\n    a,\n)   Name {\n    x: a,\n}
// Field values are debug texts already written in the same style; the expanded form indents
// their continuation lines.

#include <string>
#include <string_view>
#include <vector>

#include "core/failure.hpp"

namespace vanto {

// `text` with every line after the first indented by four spaces.
std::string indent_continuation(std::string_view text);

class DebugTuple {
 public:
  DebugTuple(std::string_view name, DebugStyle style) : name_(name), style_(style) {}
  DebugTuple& field(std::string_view value);
  std::string finish() const;

 private:
  std::string name_;
  DebugStyle style_;
  std::vector<std::string> fields_;
};

class DebugStruct {
 public:
  DebugStruct(std::string_view name, DebugStyle style) : name_(name), style_(style) {}
  DebugStruct& field(std::string_view name, std::string_view value);
  std::string finish() const;

 private:
  std::string name_;
  DebugStyle style_;
  std::vector<std::string> fields_;
};

}  // namespace vanto
