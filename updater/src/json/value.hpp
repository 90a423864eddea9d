#pragma once

// The generic JSON value: null, boolean, number, string, array or object. Objects are ordered
// maps, so each key is held once and members come out in ascending byte order of their keys;
// the manifest reader relies on that order to decide which failure it reports first.

#include <nlohmann/json.hpp>

namespace vanto::json {

// The in-memory JSON value. Freeing a deeply nested value does not recurse; copying, comparing
// and dump() do.
using Value = nlohmann::json;

}  // namespace vanto::json
