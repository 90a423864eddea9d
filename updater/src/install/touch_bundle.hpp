#pragma once

// The touch of the freshly installed bundle, so that the system notices that it changed.

#include <filesystem>

namespace vanto_updater {

// Runs `touch <bundle>` (found on PATH, no shell) and waits for it. Whether it could be
// started and how it ended do not matter, so nothing is returned.
void touch_bundle(const std::filesystem::path& bundle);

}  // namespace vanto_updater
