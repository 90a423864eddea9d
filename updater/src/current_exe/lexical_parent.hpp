#pragma once

// The parent of a path taken lexically by POSIX path rules, on the path as written: nothing is
// normalised first and the file system is not asked.

#include <optional>
#include <string>
#include <string_view>

namespace vanto {

// The path without its last component, trailing separators trimmed: "/usr/bin/tool" gives
// "/usr/bin", "/tool" gives "/", a single relative component gives "". A root or an empty
// path has no parent. Repeated separators and "." components after the start are not
// components ("a/./b" gives "a", "./tool" gives "."); ".." is one ("a/.." gives "a").
std::optional<std::string> lexical_parent(std::string_view path);

}  // namespace vanto
