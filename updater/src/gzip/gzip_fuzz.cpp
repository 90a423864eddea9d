// Fuzz entry for the gzip decoder: arbitrary bytes as a gzip file. Every input ends, in a
// bounded number of reads, either at the end of the last member or with one of the decoder's
// failures.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "gzip/gzip_decoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  vanto::gzip::Decoder decoder(input);
  // Every read but the last fills the buffer, and deflate expands its input at most 1,032-fold:
  // more reads than that allows mean a decoder that has stopped making progress.
  char out[1000];
  const std::size_t most_reads = size * 1032 / sizeof out + 2;
  for (std::size_t reads = 0;; ++reads) {
    if (reads > most_reads) std::abort();
    auto n = decoder.read(out);
    if (!n || *n == 0) return 0;
  }
}
