/*
 * Pins down the exact texts and edge values of the core helpers: escaping, UTF-8 decoding, I/O
 * errors, debug texts, durations and results. Most tests walk a table of inputs and expected
 * outputs. The expected strings are compared byte for byte, so a change in wording, spacing or
 * escaping shows up here.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "core/debug_text.hpp"
#include "core/duration.hpp"
#include "core/escape.hpp"
#include "core/io_error.hpp"
#include "core/message_failure.hpp"
#include "core/result.hpp"

namespace vanto {
namespace {

TEST(Escape, QuotesTextsAndCharactersWithTheUsualEscapes) {
  struct Case {
    std::string input;
    std::string quoted;
  };
  // The "nul" row passes its length, since a plain literal would end at the zero byte. The bytes
  // C2 85 are the control character U+0085 and are escaped by number, while the accented letter
  // and the cup symbol pass through unchanged.
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"it's", "\"it's\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"tab\tcr\rlf\n", "\"tab\\tcr\\rlf\\n\""},
      {std::string("nul\0", 4), "\"nul\\0\""},
      {"\x1b\x7f", "\"\\u{1b}\\u{7f}\""},
      {"\xc2\x85", "\"\\u{85}\""},
      {"caf\xc3\xa9 \xe2\x98\x95", "\"caf\xc3\xa9 \xe2\x98\x95\""},
      {"bad\xff", "\"bad\xef\xbf\xbd\""},
  };
  for (const Case& c : cases) EXPECT_EQ(quote(c.input), c.quoted) << c.input;

  // The two quote marks swap roles here: the single quote needs a backslash and the double quote
  // does not.
  EXPECT_EQ(quote_char(U'V'), "'V'");
  EXPECT_EQ(quote_char(U'\0'), "'\\0'");
  EXPECT_EQ(quote_char(U'\''), "'\\''");
  EXPECT_EQ(quote_char(U'"'), "'\"'");
  EXPECT_EQ(quote_char(U'\x01'), "'\\u{1}'");
  EXPECT_EQ(quote_char(U'\u00e9'), "'\xc3\xa9'");
}

TEST(Escape, LossyUtf8ReplacesEachInvalidSequence) {
  EXPECT_EQ(lossy_utf8("ok"), "ok");
  EXPECT_EQ(lossy_utf8("a\xffz"), "a\xef\xbf\xbdz");
  // A truncated three-byte sequence is one replacement; a surrogate is three.
  EXPECT_EQ(lossy_utf8("\xe2\x98"), "\xef\xbf\xbd");
  // After ED the second byte may be at most 9F, so A0 ends the sequence and ED is replaced alone.
  // A0 and 80 cannot start a sequence, so each gets a replacement of its own.
  EXPECT_EQ(lossy_utf8("\xed\xa0\x80"), "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");

  // A genuine U+FFFD in the input is valid text and must not be taken for the decoder's error
  // mark.
  EXPECT_TRUE(is_utf8("caf\xc3\xa9 \xef\xbf\xbd"));
  // The first input is a four-byte sequence cut short; the second is an overlong form of "/".
  EXPECT_FALSE(is_utf8("\xf0\x90\x80"));
  EXPECT_FALSE(is_utf8("\xc0\xaf"));
}

TEST(IoError, MessagesCausesAndKinds) {
  IoError os = IoError::from_errno(ENOENT);
  EXPECT_EQ(os.kind(), IoErrorKind::NotFound);
  EXPECT_EQ(os.raw_os_error(), ENOENT);
  EXPECT_EQ(os.message(), "No such file or directory (os error 2)");
  EXPECT_EQ(os.cause(), nullptr);

  EXPECT_EQ(IoError(IoErrorKind::OutOfMemory).message(), "out of memory");
  EXPECT_EQ(IoError(IoErrorKind::InvalidData, "own text").message(), "own text");

  auto inner = std::make_unique<MessageFailure>("outer text",
                                                std::make_unique<MessageFailure>("root cause"));
  IoError wrapped(IoErrorKind::Other, std::move(inner));
  // The wrapper speaks with its inner failure's message and takes over that failure's cause. The
  // chain therefore shows "outer text" once.
  EXPECT_EQ(wrapped.message(), "outer text");
  ASSERT_NE(wrapped.cause(), nullptr);
  EXPECT_EQ(wrapped.cause()->message(), "root cause");
  EXPECT_EQ(render_chain(wrapped), "outer text: root cause");
}

TEST(IoError, ErrnoMapsToItsKindAndCopiesKeepIt) {
  struct Case {
    int code;
    IoErrorKind kind;
    const char* description;
  };
  const Case cases[] = {
      {ENOENT, IoErrorKind::NotFound, "entity not found"},
      {EACCES, IoErrorKind::PermissionDenied, "permission denied"},
      {EPERM, IoErrorKind::PermissionDenied, "permission denied"},
      {ENOMEM, IoErrorKind::OutOfMemory, "out of memory"},
      {EEXIST, IoErrorKind::AlreadyExists, "entity already exists"},
      {EXDEV, IoErrorKind::CrossesDevices, "cross-device link or rename"},
      {ETIMEDOUT, IoErrorKind::TimedOut, "timed out"},
      {EILSEQ, IoErrorKind::Uncategorized, "uncategorized error"},
  };
  // A copy keeps the kind and the message but not the system's error number.
  for (const Case& c : cases) {
    IoError original = IoError::from_errno(c.code);
    IoError copy = IoError::copy_of(original);
    EXPECT_EQ(copy.kind(), c.kind) << c.code;
    // This description belongs to the kind, so EACCES and EPERM share one although their system
    // messages differ.
    EXPECT_EQ(description(copy.kind()), c.description);
    EXPECT_EQ(copy.message(), original.message());
    EXPECT_EQ(copy.raw_os_error(), std::nullopt);
  }
}

TEST(IoError, DebugTexts) {
  EXPECT_EQ(IoError::from_errno(ENOENT).debug(),
            "Os { code: 2, kind: NotFound, message: \"No such file or directory\" }");
  // The expanded form puts a comma after the last field too.
  EXPECT_EQ(IoError(IoErrorKind::InvalidData, "x").debug(DebugStyle::Expanded),
            "Custom {\n    kind: InvalidData,\n    error: \"x\",\n}");
  EXPECT_EQ(IoError(IoErrorKind::OutOfMemory).debug(), "Kind(OutOfMemory)");
}

TEST(DebugText, NestedExpandedValuesAreIndented) {
  // The inner text is finished first, in the same style, and the outer builder then shifts all its
  // lines by four spaces.
  std::string inner = DebugStruct("Inner", DebugStyle::Expanded).field("a", "1").finish();
  EXPECT_EQ(DebugTuple("Outer", DebugStyle::Expanded).field(inner).finish(),
            "Outer(\n    Inner {\n        a: 1,\n    },\n)");
  EXPECT_EQ(DebugTuple("Unit", DebugStyle::Compact).finish(), "Unit");
}

TEST(Duration, CeilMillisRoundsUpAndSaturates) {
  constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();
  constexpr std::uint32_t MAX_NANOS = std::numeric_limits<std::uint32_t>::max();
  struct Case {
    Duration duration;
    std::uint64_t millis;
  };
  // The largest 64-bit value is 18446744073709551615, so MAX / 1000 seconds leave 615 milliseconds
  // of room. One nanosecond more would round up past it, and the result stays at the maximum. The
  // last row is 4294.967295 milliseconds, which rounds up to 4295.
  const Case cases[] = {
      {{0, 0}, 0},
      {{0, 1}, 1},
      {{0, 999'999'999}, 1000},
      {Duration::from_millis(1500), 1500},
      {{MAX / 1000, 615'000'000}, MAX},  // exactly the largest value
      {{MAX / 1000, 615'000'001}, MAX},
      {{MAX, 999'999'999}, MAX},
      // Nanoseconds beyond a second must not wrap round to no time at all.
      {{0, MAX_NANOS}, 4295},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.duration.ceil_millis(), c.millis)
        << c.duration.seconds << "s " << c.duration.nanoseconds << "ns";
  }
}

// Fails on odd numbers, which gives the next test both outcomes from one function.
Result<int, std::string> half(int n) {
  if (n % 2) return Err(std::string("odd"));
  return n / 2;
}

TEST(Result, HoldsAValueOrAnError) {
  auto even = half(4);
  ASSERT_TRUE(even);
  EXPECT_EQ(*even, 2);
  auto odd = half(3);
  ASSERT_FALSE(odd);
  EXPECT_EQ(odd.error(), "odd");
  EXPECT_EQ(odd.value_or(-1), -1);

  // The same type on both sides stays apart.
  Result<std::string, std::string> text = Err(std::string("e"));
  // With equal types the held text cannot tell success from failure, so the Err wrapper has to
  // decide.
  EXPECT_FALSE(text.has_value());
  // Mapping changes the error's type from a string to its length, here 1 for "e".
  auto mapped = std::move(text).map_error([](std::string e) { return e.size(); });
  EXPECT_EQ(mapped.error(), 1u);

  // A result without a value counts as success when default-constructed.
  Result<void, IoError> done;
  EXPECT_TRUE(done);
  Result<void, IoError> failed = Err(IoError(IoErrorKind::Other));
  EXPECT_EQ(failed.error().message(), "other error");
}

}  // namespace
}  // namespace vanto
