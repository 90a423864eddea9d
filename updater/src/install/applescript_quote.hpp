#pragma once

// A text as an AppleScript string literal.

#include <string>
#include <string_view>

namespace vanto_updater {

// `text` in double quotes, every backslash and double quote inside preceded by a backslash;
// AppleScript reads the literal back as `text` exactly (a line break may stand in a literal as
// it is). Cannot fail.
std::string applescript_string(std::string_view text);

}  // namespace vanto_updater
