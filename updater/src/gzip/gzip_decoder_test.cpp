/*
 * Checks the gzip decoder against streams made in memory: whole ones, and ones damaged at a chosen
 * byte. random_text() gives repeatable data, gzip() or member() wraps it, and decode() reads it
 * back until a read gives 0 or fails. The tests cover read sizes, members in a row, optional
 * header fields, the text and kind of each failure, and finish() after a partial read. The decoder
 * only views its input, so the compressed string has to stay alive as long as the decoder does.
 */
#include "gzip/gzip_decoder.hpp"

#include <gtest/gtest.h>
#include <isa-l/crc.h>

#include <random>
#include <string>

#include "testing/gzip_writer.hpp"

namespace vanto::gzip {
namespace {

using testing::gzip;
using testing::GzipWriter;

// Everything the decoder gives, read `chunk` bytes at a time.
Result<std::string, IoError> decode(std::string_view compressed, std::size_t chunk = 100'000) {
  Decoder decoder(compressed);
  // `chunk` must not be 0: a read of 0 bytes means the end here, so an empty buffer could not be
  // told from a finished stream.
  std::string out, buffer(chunk, '\0');
  for (;;) {
    auto n = decoder.read(buffer);
    // What was decoded before the failure is dropped, so a caller sees either the whole text or
    // the error.
    if (!n) return Err(std::move(n).error());
    if (*n == 0) return out;
    out.append(buffer, 0, *n);
  }
}

// The same seed gives the same text in each run. Sixteen equally likely letters carry 4 bits per
// 8-bit character, so 300,000 characters shrink to about 150,000 bytes, more than four input
// windows.
std::string random_text(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string text(size, '\0');
  // Letters of a small alphabet: compressible, but not to nothing.
  for (char& c : text) c = static_cast<char>('a' + random() % 16);
  return text;
}

// A member built by hand around the deflate data that ISA-L wrote for `data`: the header gets
// `flags` and `fields` (FEXTRA, FNAME, FCOMMENT, as the flags say), and a header CRC when
// FHCRC is set.
std::string member(std::string_view data, std::uint8_t flags, std::string_view fields,
                   bool break_header_crc = false) {
  // The first 10 bytes are the fixed header. Taking the rest from offset 10 relies on gzip()
  // writing no optional fields of its own.
  std::string whole = gzip(data);
  std::string header = whole.substr(0, 10);
  header[3] = static_cast<char>(flags);
  header += fields;
  if (flags & 0x02) {
    // The header CRC is the low 16 bits of the CRC-32 over the header bytes before it, low byte
    // first, so it is computed only after `fields` has been added. Flipping bit 0 spoils the first
    // stored byte.
    auto crc =
        crc32_gzip_refl(0, reinterpret_cast<const unsigned char*>(header.data()), header.size()) ^
        (break_header_crc ? 1u : 0u);
    header += static_cast<char>(crc & 0xff);
    header += static_cast<char>((crc >> 8) & 0xff);
  }
  return header + whole.substr(10);
}

TEST(GzipDecoder, InflatesWholeMembersInAnyReadSize) {
  const std::string data = random_text(300'000, 1);
  const std::string one = gzip(data);
  ASSERT_GT(one.size(), 2 * Decoder::INPUT_WINDOW) << "the input must span several windows";
  // From one byte per read up to 1,048,576, a buffer larger than the 300,000 bytes of data.
  for (std::size_t chunk : {1u, 511u, 4096u, 1u << 20}) {
    auto out = decode(one, chunk);
    ASSERT_TRUE(out) << out.error().message();
    EXPECT_EQ(*out, data) << chunk;
  }
  auto both = decode(one + gzip("and the second member"));
  ASSERT_TRUE(both) << both.error().message();
  EXPECT_EQ(*both, data + "and the second member");
  // decode() stops at the first read of 0, so an empty member in front must not produce one while
  // another member follows.
  auto empty_member = decode(gzip("") + gzip("x"));
  ASSERT_TRUE(empty_member);
  EXPECT_EQ(*empty_member, "x");

  // One read goes on from a member into the next.
  const std::string small = gzip("a") + gzip("") + gzip("b");
  Decoder decoder(small);
  char out[16];
  auto n = decoder.read(out);
  ASSERT_TRUE(n) << n.error().message();
  EXPECT_EQ(std::string_view(out, *n), "ab");
}

TEST(GzipDecoder, ReadsOptionalHeaderFieldsEvenAcrossInputWindows) {
  const std::string comment(40'000, 'c');  // longer than one input window
  const std::string extra = std::string("\x06\x00", 2) + "AB\x02\x00xy";
  // FEXTRA, FNAME, FCOMMENT and FHCRC.
  auto out = decode(member("payload", 0x1e, extra + std::string("name\0", 5) + comment + '\0'));
  ASSERT_TRUE(out) << out.error().message();
  EXPECT_EQ(*out, "payload");
}

TEST(GzipDecoder, ReportsEachDamageWithItsTextAndKind) {
  const std::string data = random_text(100'000, 2);
  const std::string good = gzip(data);
  // The control for the "header CRC" case below: as this input decodes, that case fails for its
  // flipped bit and not for the flag.
  const std::string header_crc_flag = member(data, 0x02, "");
  ASSERT_TRUE(decode(header_crc_flag)) << "a correct header CRC is accepted";

  auto with = [&](std::size_t at, char value) {
    std::string damaged = good;
    damaged[at] = value;
    return damaged;
  };
  const std::string invalid = "invalid gzip header";
  const std::string checksum = "corrupt gzip stream does not have a matching checksum";
  const std::string cut = "unexpected end of gzip stream";
  struct Case {
    std::string name;
    std::string input;
    std::string message;
    IoErrorKind kind;
  };
  GzipWriter flushed;
  flushed.add(data);
  // Used below as the length of a prefix that stops between two deflate blocks. No half-read
  // symbol betrays the cut there, only the lack of a final block.
  const std::size_t block_end = flushed.flush();
  const std::string flushed_stream = flushed.finish();
  // The trailer is four CRC bytes and then four length bytes, so size - 8 hits the CRC and size -
  // 1 the length. Wrong bytes give InvalidData and input that runs out gives UnexpectedEof, even
  // under the same text: "garbage" after a member is the first, a lone 0x1f the second.
  const Case cases[] = {
      {"empty input", "", invalid, IoErrorKind::UnexpectedEof},
      {"not gzip", "plain text, not a gzip file at all", invalid, IoErrorKind::InvalidData},
      {"second magic byte", with(1, static_cast<char>(0x8c)), invalid, IoErrorKind::InvalidData},
      {"method not deflate", with(2, 7), invalid, IoErrorKind::InvalidData},
      {"reserved flag", with(3, 0x20), invalid, IoErrorKind::InvalidData},
      {"fixed header cut short", good.substr(0, 6), invalid, IoErrorKind::UnexpectedEof},
      {"name cut short", member(data, 0x08, "unterminated name").substr(0, 20), invalid,
       IoErrorKind::UnexpectedEof},
      {"header CRC", member(data, 0x02, "", true), invalid, IoErrorKind::InvalidData},
      {"data CRC", with(good.size() - 8, static_cast<char>(good[good.size() - 8] ^ 1)), checksum,
       IoErrorKind::InvalidData},
      {"length", with(good.size() - 1, static_cast<char>(good[good.size() - 1] ^ 1)), checksum,
       IoErrorKind::InvalidData},
      {"invalid block type", std::string(good.substr(0, 10)) + "\x07\x00\x00\x00",
       "corrupt deflate stream", IoErrorKind::InvalidData},
      {"cut on a block boundary", flushed_stream.substr(0, block_end), cut,
       IoErrorKind::UnexpectedEof},
      {"cut inside the trailer", good.substr(0, good.size() - 3), cut, IoErrorKind::UnexpectedEof},
      {"header alone", good.substr(0, 10), cut, IoErrorKind::UnexpectedEof},
      {"garbage after the last member", good + "garbage", invalid, IoErrorKind::InvalidData},
      {"zeros after the last member", good + std::string(512, '\0'), invalid,
       IoErrorKind::InvalidData},
      {"part of a magic after the last member", good + "\x1f", invalid, IoErrorKind::UnexpectedEof},
  };
  for (const Case& c : cases) {
    auto out = decode(c.input);
    ASSERT_FALSE(out) << c.name;
    EXPECT_EQ(out.error().message(), c.message) << c.name;
    EXPECT_EQ(out.error().kind(), c.kind) << c.name;
  }
}

TEST(GzipDecoder, FinishReadsToTheEndAndChecksTheChecksum) {
  const std::string data = random_text(200'000, 3);
  std::string damaged = gzip(data);
  // A byte of the stored CRC. The deflate data stays intact, so only a reader that gets as far as
  // the trailer can notice.
  damaged[damaged.size() - 6] ^= 1;
  Decoder decoder(damaged);
  char first[1000];
  auto n = decoder.read(first);
  ASSERT_TRUE(n);
  // Comparing with exactly 1000 characters also requires that the read filled its buffer.
  EXPECT_EQ(std::string_view(first, *n), std::string_view(data).substr(0, 1000));
  auto finished = decoder.finish();
  ASSERT_FALSE(finished);
  EXPECT_EQ(finished.error().message(), "corrupt gzip stream does not have a matching checksum");

  std::string two = gzip("a") + gzip(data);
  Decoder whole(two);
  // This read takes the "a" of the first member and goes on into the second, so finish() starts in
  // the middle of a member.
  ASSERT_TRUE(whole.read(first));
  EXPECT_TRUE(whole.finish());
}

}  // namespace
}  // namespace vanto::gzip
