/*
 * Compresses text into a gzip member held in memory. add, flush and finish all go through deflate
 * and differ only in the flush mode and the end mark; the stream keeps its state between calls,
 * and the output gathers in out_.
 */
#include "testing/gzip_writer.hpp"

#include <stdexcept>

namespace vanto::testing {

GzipWriter::GzipWriter() : stream_(std::make_unique<isal_zstream>()) {
  isal_deflate_init(stream_.get());
  // Set after isal_deflate_init, which resets the stream's settings.
  stream_->gzip_flag = IGZIP_GZIP;
}

void GzipWriter::deflate(std::string_view data, int flush, bool last) {
  stream_->next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(data.data()));
  stream_->avail_in = static_cast<std::uint32_t>(data.size());
  stream_->flush = static_cast<std::uint16_t>(flush);
  stream_->end_of_stream = last;
  // The body runs at least once, so a flush or an end without data still writes its bytes. It
  // repeats while input remains, while the chunk came back full and more may be waiting, or, at
  // the end, until the trailer is out.
  do {
    char chunk[64 * 1024];
    stream_->next_out = reinterpret_cast<std::uint8_t*>(chunk);
    stream_->avail_out = sizeof chunk;
    if (isal_deflate(stream_.get()) != COMP_OK) throw std::runtime_error("isal_deflate failed");
    out_.append(chunk, sizeof chunk - stream_->avail_out);
  } while (stream_->avail_in > 0 || stream_->avail_out == 0 ||
           (last && stream_->internal_state.state != ZSTATE_END));
}

GzipWriter& GzipWriter::add(std::string_view data) {
  deflate(data, NO_FLUSH, false);
  return *this;
}

std::size_t GzipWriter::flush() {
  deflate({}, SYNC_FLUSH, false);
  return out_.size();
}

std::string GzipWriter::finish() {
  deflate({}, NO_FLUSH, true);
  // Moves the output away, so finish is the last call on a writer.
  return std::move(out_);
}

std::string gzip(std::string_view data) { return GzipWriter().add(data).finish(); }

}  // namespace vanto::testing
