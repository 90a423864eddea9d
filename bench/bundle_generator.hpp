#pragma once

// A made-up application bundle shaped like a real one: an executable, frameworks with their
// version folders and current-version links, localised resources, a web front end, images,
// with file contents that compress as their kinds do (text well, machine code half, images
// not at all).

#include <cstdint>
#include <filesystem>

#include "core/message_failure.hpp"
#include "core/result.hpp"

namespace vanto_bench {

struct BundleFigures {
  std::uint64_t bytes = 0;  // of file contents
  std::uint64_t files = 0;
  std::uint64_t folders = 0;  // the bundle folder included
  std::uint64_t links = 0;
};

// Makes the bundle at `bundle` (which must not exist), the same bytes for the same `scale`
// every time; `scale` 1 gives 197 MB in 5,761 files, 344 folders and 60 links. Fails naming
// the path that could not be written.
vanto::Result<BundleFigures, vanto::MessageFailure> generate_bundle(
    const std::filesystem::path& bundle, double scale = 1.0);

}  // namespace vanto_bench
