#pragma once

// A gzip writer for tests, through ISA-L's deflate: one member at a time, with a way to end a
// deflate block at a byte boundary, so that a test can cut a stream exactly there.

#include <isa-l/igzip_lib.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace vanto::testing {

class GzipWriter {
 public:
  GzipWriter();

  // Compresses `data` into the member.
  GzipWriter& add(std::string_view data);
  // Ends the current deflate block with an empty stored block, as zlib's sync flush does, and
  // returns the length of what has been written so far: a cut there ends on a block boundary.
  std::size_t flush();
  // The whole member: header, deflate data and trailer.
  std::string finish();

 private:
  void deflate(std::string_view data, int flush, bool last);

  std::unique_ptr<isal_zstream> stream_;
  std::string out_;
};

// `data` as one gzip member.
std::string gzip(std::string_view data);

}  // namespace vanto::testing
