/*
 * Renders a persist failure for debugging from its I/O error alone, without the file.
 */
#include "tempfile/persist_error.hpp"

#include "core/debug_text.hpp"

namespace vanto {

std::string PersistError::debug_text(DebugStyle style) const {
  return DebugTuple("PersistError", style).field(error_.debug(style)).finish();
}

}  // namespace vanto
