#pragma once

// What every manifest reader returns: the value read, or the JSON reader's failure with the
// message alone (no text position: the reading works on an already parsed value).

#include "core/result.hpp"
#include "json/json_error.hpp"

namespace vanto_updater {

// The value read from a JSON value, or a JsonError at line 0 carrying the one message text.
template <class T>
using ReadResult = vanto::Result<T, vanto::json::JsonError>;

}  // namespace vanto_updater
