/*
 * Pins down the strict base64 decoder by tables of accepted and rejected texts, then checks the
 * fields and debug texts of its errors, and last that encoding and decoding undo each other. The
 * expected messages are compared whole, so a change of wording, offset or rule order fails a test.
 */
#include <gtest/gtest.h>

#include <string>

#include "base64/decode.hpp"
#include "base64/encode.hpp"

namespace vanto::base64 {
namespace {

TEST(Base64Decode, AcceptsCanonicalTexts) {
  struct Case {
    std::string text;
    std::string bytes;
  };
  // The texts cover two, one and no padding symbols. "+/+/" has the symbol values 62, 63, 62, 63,
  // whose bits regroup into fb ff bf. The last case gives its length because its bytes start with
  // a zero, which would end a plain C string.
  const Case cases[] = {
      {"", ""},
      {"Zg==", "f"},
      {"Zm8=", "fo"},
      {"Zm9v", "foo"},
      {"Zm9vYmFy", "foobar"},
      {"+/+/", "\xfb\xff\xbf"},
      {"AAEC/w==", std::string("\x00\x01\x02\xff", 4)},
  };
  for (const Case& c : cases) {
    auto decoded = decode(c.text);
    // Stops at a rejected text, as the next line needs a decoded value.
    ASSERT_TRUE(decoded) << c.text << ": " << decoded.error().message();
    EXPECT_EQ(*decoded, c.bytes) << c.text;
  }
}

TEST(Base64Decode, ReportsTheFirstBrokenRuleWithItsExactText) {
  struct Case {
    std::string text;
    std::string message;
  };
  // The cases also fix which rule wins when a text breaks several. "*m9vY" reports its length and
  // not the asterisk, and "Zh" reports the missing padding and not its spare bits. In "Zh==" the
  // symbol h has the value 33, binary 100001, and its low four bits belong to no byte, so they
  // must be zero; g, value 32, passes. Offsets count from the start of the text, not of the group:
  // 6 in "Zm9vZm9=".
  const Case cases[] = {
      // A single symbol over a multiple of four: the length, unless that byte is foreign.
      {"Zm9vY", "Invalid input length: 5"},
      {"Zm9v=", "Invalid input length: 5"},
      {"*m9vY", "Invalid input length: 5"},
      {"Zm9v\n", "Invalid symbol 10, offset 4."},
      {"*m9v\n", "Invalid symbol 10, offset 4."},
      {"Z", "Invalid input length: 1"},
      // Bytes outside the alphabet, first one wins; an asterisk is 42.
      {"Zm*v", "Invalid symbol 42, offset 2."},
      {"Zm9v Zm8=", "Invalid input length: 9"},
      {"Zm9v Zm9", "Invalid symbol 32, offset 4."},
      {"Zm9vZm9\n", "Invalid symbol 10, offset 7."},
      {"Zm9vZm9v\r\n", "Invalid symbol 13, offset 8."},
      {"Zm-v", "Invalid symbol 45, offset 2."},
      {"Zm9*", "Invalid symbol 42, offset 3."},
      {"Zm*=", "Invalid symbol 42, offset 2."},
      {"*Q=", "Invalid symbol 42, offset 0."},
      {"Zm\xc3\xa9", "Invalid symbol 195, offset 2."},
      // "=" where no padding may stand.
      {"Zg==Zm9v", "Invalid symbol 61, offset 2."},
      {"Zg==Zg==", "Invalid symbol 61, offset 2."},
      {"Zm=v", "Invalid symbol 61, offset 2."},
      {"Zm=*", "Invalid symbol 61, offset 2."},
      {"====", "Invalid symbol 61, offset 0."},
      {"Z===", "Invalid symbol 61, offset 1."},
      {"Zm9v====", "Invalid symbol 61, offset 4."},
      {"Zm9vZ===", "Invalid symbol 61, offset 5."},
      {"Zg====", "Invalid symbol 61, offset 4."},
      {"Zm8===", "Invalid symbol 61, offset 4."},
      {"Z=", "Invalid symbol 61, offset 1."},
      // The last group lacks its padding, in whole or in part.
      {"Zg", "Invalid padding"},
      {"Zm8", "Invalid padding"},
      {"Zg=", "Invalid padding"},
      {"Zm9vZg", "Invalid padding"},
      {"Zh", "Invalid padding"},
      // Spare bits of the last symbol set.
      {"Zh==", "Invalid last symbol 104, offset 1."},
      {"Zm9=", "Invalid last symbol 57, offset 2."},
      {"Zm9vZm9=", "Invalid last symbol 57, offset 6."},
  };
  for (const Case& c : cases) {
    auto decoded = decode(c.text);
    ASSERT_FALSE(decoded) << c.text;
    EXPECT_EQ(decoded.error().message(), c.message) << c.text;
    EXPECT_EQ(decoded.error().cause(), nullptr);
  }
}

TEST(Base64Decode, ErrorsCarryTheirFieldsAndDebugTexts) {
  const DecodeError byte = decode("Zm*v").error();
  EXPECT_EQ(byte.kind(), DecodeErrorKind::InvalidByte);
  EXPECT_EQ(byte.offset(), 2u);
  EXPECT_EQ(byte.byte(), 42);
  EXPECT_EQ(byte.debug(), "InvalidByte(2, 42)");
  // The expanded style puts each field on its own line, indented by four blanks and followed by a
  // comma. A kind without fields, such as InvalidPadding below, stays a bare name.
  EXPECT_EQ(byte.debug(DebugStyle::Expanded), "InvalidByte(\n    2,\n    42,\n)");

  const DecodeError length = decode("Zm9vY").error();
  EXPECT_EQ(length.kind(), DecodeErrorKind::InvalidLength);
  EXPECT_EQ(length.length(), 5u);
  EXPECT_EQ(length.debug(), "InvalidLength(5)");

  const DecodeError last = decode("Zh==").error();
  EXPECT_EQ(last, DecodeError::invalid_last_symbol(1, 'h'));
  EXPECT_EQ(last.debug(), "InvalidLastSymbol(1, 104)");

  EXPECT_EQ(decode("Zg").error().kind(), DecodeErrorKind::InvalidPadding);
  EXPECT_EQ(decode("Zg").error().debug(DebugStyle::Expanded), "InvalidPadding");
}

TEST(Base64, EncodeRoundTripsEveryByteAndLength) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  for (std::size_t size = 0; size <= 7; ++size) {
    // Takes the `size` bytes that end at value 249, so size 3 gives 247, 248 and 249. Sizes 0 to 7
    // meet each remainder of a division by three, and with it each amount of padding.
    const std::string part = bytes.substr(250 - size, size);
    const std::string text = encode(part);
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_EQ(decode(text).value(), part) << text;
  }
  EXPECT_EQ(encode("foobar"), "Zm9vYmFy");
  EXPECT_EQ(encode("fo"), "Zm8=");
  // All 256 byte values in one text; 256 leaves a remainder of 1 by three, so it ends in two
  // padding symbols.
  EXPECT_EQ(decode(encode(bytes)).value(), bytes);
}

}  // namespace
}  // namespace vanto::base64
