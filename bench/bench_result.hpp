#pragma once

// What every benchmark step returns: its value, or a failure that is a text naming the step.

#include <cstdint>

#include "core/message_failure.hpp"
#include "core/result.hpp"

namespace vanto_bench {

template <class T>
using Result = vanto::Result<T, vanto::MessageFailure>;

inline constexpr std::uint64_t MIB = 1024 * 1024;

}  // namespace vanto_bench
