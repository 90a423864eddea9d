#pragma once

// A text as one word of a POSIX shell command, whatever characters it holds.

#include <string>
#include <string_view>

namespace vanto_updater {

// `text` in single quotes, every single quote inside written as '\'' (close the quotes, an
// escaped quote, open them again). No character inside single quotes is special to the shell,
// so the word stands for `text` exactly. Cannot fail.
std::string shell_quote(std::string_view text);

}  // namespace vanto_updater
