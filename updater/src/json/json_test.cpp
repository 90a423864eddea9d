/*
 * Checks the JSON reader, the failure type it returns and the wording for values of the wrong
 * type. Most tests hand a text to parse() and compare either the value or the whole failure
 * message, position included. Those that need a value go through parsed(), which turns an
 * unexpected failure into a test failure. The longer lists are tables run by one loop, with the
 * input printed beside a mismatch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/io_error.hpp"
#include "core/message_failure.hpp"
#include "json/describe.hpp"
#include "json/json_error.hpp"
#include "json/parse.hpp"

namespace vanto::json {
namespace {

using namespace std::string_literals;

// Unwraps a text that must parse. On failure it records the message and returns a null value, so
// the calling test goes on and reports its own mismatch too. ADD_FAILURE is used because the
// ASSERT macros only work in functions that return void.
Value parsed(std::string_view text) {
  auto result = parse(text);
  if (!result) {
    ADD_FAILURE() << "parse failed: " << result.error().message();
    return nullptr;
  }
  return std::move(*result);
}

TEST(Parse, ObjectsHoldEachKeyOnceInAscendingByteOrderWithTheLastRepeatWinning) {
  // "é" is 0xC3 0xA9, so it sorts after every ASCII key; "Z" sorts before "a".
  Value object = parsed(R"({"z": 1, "\u00e9": 2, "a": 3, "Z": 4, "": 5, "a": 6, "ab": 7})");
  // The keys are collected in iteration order, so the comparison checks the order as well as the
  // content. Seven members were written, but "a" came twice, which leaves six keys.
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"", "Z", "a", "ab", "z", "\xC3\xA9"}));
  // "a" was first 3 and then 6.
  EXPECT_EQ(object["a"], 6);

  // A repeat replaces the whole earlier value, whatever its type.
  EXPECT_EQ(parsed(R"({"k": {"x": 1}, "k": [2], "k": {"y": 3}})"), parsed(R"({"k": {"y": 3}})"));
}

TEST(Parse, ReadsOneValueWithJsonWhiteSpaceAroundIt) {
  EXPECT_EQ(parsed(" \t\r\n[1, -2, 3.5, \"x\", true, null, {}]\r\n\t "),
            Value::array({1, -2, 3.5, "x", true, nullptr, Value::object()}));
  // The surrogate pair d83d de00 stands for the single code point U+1F600, four bytes in UTF-8.
  // The `s` suffix keeps the expected text from ending at its NUL byte.
  EXPECT_EQ(parsed(R"("a\u0000b\ud83d\ude00")"), "a\0b\xF0\x9F\x98\x80"s);
  // Below the double range a number rounds to zero, as strtod does.
  EXPECT_EQ(parsed("1e-400"), 0.0);
}

TEST(Parse, DeepNestingNeitherOverflowsTheStackNorFails) {
  const std::size_t depth = 100000;
  auto nested = parse(std::string(depth, '[') + std::string(depth, ']'));
  // Only success is checked, since comparing or dumping this value would recurse 100000 levels
  // deep.
  EXPECT_TRUE(nested);
  auto unclosed = parse(std::string(depth, '['));
  ASSERT_FALSE(unclosed);
  // The brackets fill columns 1 to 100000, so the end of the text is at column 100001.
  EXPECT_EQ(unclosed.error().message(), "EOF while parsing a value at line 1 column 100001");
}

TEST(Parse, FailuresNameWhatWentWrongAndTheByteWhereItDid) {
  struct Case {
    // A std::string rather than a C string, so that the inputs with a NUL byte keep their full
    // length.
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      // The end of the text came too early: positioned one past the last byte.
      {"", "EOF while parsing a value at line 1 column 1"},
      {" \n  ", "EOF while parsing a value at line 2 column 3"},
      {"[1,", "EOF while parsing a value at line 1 column 4"},
      {"tru", "EOF while parsing a value at line 1 column 4"},
      {"-", "EOF while parsing a value at line 1 column 2"},
      {"[1", "EOF while parsing a list at line 1 column 3"},
      {"{", "EOF while parsing an object at line 1 column 2"},
      {R"({"a")", "EOF while parsing an object at line 1 column 5"},
      {R"({"a":1)", "EOF while parsing an object at line 1 column 7"},
      {R"("abc)", "EOF while parsing a string at line 1 column 5"},
      {R"("\u12)", "EOF while parsing a string at line 1 column 6"},
      // A token that may not stand where it stands: positioned at its first byte.
      {"x", "expected value at line 1 column 1"},
      {"]", "expected value at line 1 column 1"},
      {"[,1]", "expected value at line 1 column 2"},
      {R"({"a":})", "expected value at line 1 column 6"},
      {"// comment\n1", "expected value at line 1 column 1"},
      {"\f1", "expected value at line 1 column 1"},
      {"\xC2\xA0"
       "1",
       "expected value at line 1 column 1"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"{\"a\":1 ,\n}", "trailing comma at line 2 column 1"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"{,}", "key must be a string at line 1 column 2"},
      {R"({"a" 1})", "expected `:` at line 1 column 6"},
      {R"({"a":1 2})", "expected `,` or `}` at line 1 column 8"},
      {R"({"a":1 x})", "expected `,` or `}` at line 1 column 8"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"[\"\xC3\xA9\" x]", "expected `,` or `]` at line 1 column 7"},
      {"[1,\r\n2 3]", "expected `,` or `]` at line 2 column 3"},
      {"1 2", "trailing characters at line 1 column 3"},
      {"{}\n  x", "trailing characters at line 2 column 3"},
      {"[1] []", "trailing characters at line 1 column 5"},
      {"\"a\" \"b\"", "trailing characters at line 1 column 5"},
      // Whatever token the trailing text would start, and however it would end.
      {"{} th", "trailing characters at line 1 column 4"},
      {"{}\n\tnul", "trailing characters at line 2 column 2"},
      {"[1]fals]", "trailing characters at line 1 column 4"},
      {"\"a\"-x", "trailing characters at line 1 column 4"},
      {"0 1.x", "trailing characters at line 1 column 3"},
      {"{\"a\":\"}\"} \"open", "trailing characters at line 1 column 11"},
      {"true x", "trailing characters at line 1 column 6"},
      {"-0.5e+3tru", "trailing characters at line 1 column 8"},
      // A malformed token: positioned at the byte that broke it.
      {"tru]", "invalid literal at line 1 column 4"},
      {"[nul,", "invalid literal at line 1 column 5"},
      {"01", "invalid number at line 1 column 2"},
      {"[-01]", "invalid number at line 1 column 4"},
      {"-x", "invalid number at line 1 column 2"},
      {"[1.]", "invalid number at line 1 column 4"},
      {"1e+x", "invalid number at line 1 column 4"},
      {"1e400", "number out of range at line 1 column 1"},
      {"[\n  -1e400]", "number out of range at line 2 column 3"},
      {"[18446744073709551616e300]", "number out of range at line 1 column 2"},
      {"\"a\x01\"",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"\"a\nb\"",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {R"("\x")", "invalid escape at line 1 column 3"},
      {R"("\u12G4")", "invalid escape at line 1 column 6"},
      {R"("\udc00")", "invalid unicode code point at line 1 column 7"},
      {R"("\ud800\u0041")", "invalid unicode code point at line 1 column 13"},
      {"\"\xFF\"", "invalid UTF-8 at line 1 column 2"},
      {"\"\xC3(\"", "invalid UTF-8 at line 1 column 3"},
      // A byte-order mark is not white space.
      {"\xEF\xBB\xBF{}", "byte order mark is not allowed at line 1 column 1"},
      {"\xEF{}", "expected value at line 1 column 1"},
      {" \xEF\xBB\xBF{}", "expected value at line 1 column 2"},
      // A NUL byte does not end the text.
      {"[1]\0"s, "trailing characters at line 1 column 4"},
      {"[1]\0garbage"s, "trailing characters at line 1 column 4"},
      {"\0"s, "expected value at line 1 column 1"},
      {"\"a\0\""s,
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
  };
  for (const Case& c : cases) {
    auto result = parse(c.input);
    // ASSERT ends the whole test at the first input that parses by mistake, since error() may only
    // be read from a failure.
    ASSERT_FALSE(result) << c.input;
    EXPECT_EQ(result.error().message(), c.message) << c.input;
    // A syntax failure comes from the text alone, so no deeper failure stands behind it.
    EXPECT_EQ(result.error().cause(), nullptr);
  }
}

TEST(JsonError, ShowsThePositionOnlyWhenItHasOne) {
  // Line and column differ so that a mix-up of the two would show.
  JsonError positioned("expected value", 3, 7);
  EXPECT_EQ(positioned.description(), "expected value");
  EXPECT_EQ(positioned.line(), 3u);
  EXPECT_EQ(positioned.column(), 7u);
  EXPECT_EQ(positioned.message(), "expected value at line 3 column 7");
  EXPECT_EQ(positioned.debug(), R"(Error("expected value", line: 3, column: 7))");
  // The expanded style puts each field on its own line, indented by four spaces and followed by a
  // comma, the last one included.
  EXPECT_EQ(positioned.debug(DebugStyle::Expanded),
            "Error(\n    \"expected value\",\n    line: 3,\n    column: 7,\n)");

  // Without a position the message leaves it out, but the debug text still prints both zeros.
  JsonError bare("missing field `version`");
  EXPECT_EQ(bare.message(), "missing field `version`");
  EXPECT_EQ(bare.debug(), R"(Error("missing field `version`", line: 0, column: 0))");
  EXPECT_EQ(bare.cause(), nullptr);
  EXPECT_EQ(bare.io_error(), nullptr);
}

TEST(JsonError, MadeFromAnIoFailureTakesItsMessageAndItsOwnCause) {
  // This I/O failure carries only a text and has no cause, so the JSON failure has none either.
  // The I/O failure itself is still reachable through io_error().
  JsonError plain(IoError(IoErrorKind::UnexpectedEof, "body cut short"));
  EXPECT_EQ(plain.message(), "body cut short");
  EXPECT_EQ(plain.line(), 0u);
  EXPECT_EQ(plain.cause(), nullptr);
  // ASSERT here, because the next line dereferences the pointer.
  ASSERT_NE(plain.io_error(), nullptr);
  EXPECT_EQ(plain.io_error()->kind(), IoErrorKind::UnexpectedEof);
  EXPECT_EQ(
      plain.debug(),
      R"(Error(Io(Custom { kind: UnexpectedEof, error: "body cut short" }), line: 0, column: 0))");

  // Two failures are nested here: "read failed" is the content of the I/O failure and "reset" is
  // the cause below it.
  JsonError wrapped(IoError(
      IoErrorKind::Other,
      std::make_unique<MessageFailure>("read failed", std::make_unique<MessageFailure>("reset"))));
  EXPECT_EQ(wrapped.message(), "read failed");
  ASSERT_NE(wrapped.cause(), nullptr);
  EXPECT_EQ(wrapped.cause()->message(), "reset");
  // "read failed" appears once. If cause() returned the I/O failure itself, whose message is
  // already the description, the chain would repeat it.
  EXPECT_EQ(render_chain(wrapped), "read failed: reset");
}

TEST(Describe, NamesTheValueFoundAsTheInvalidTypeMessageDoes) {
  struct Case {
    std::string json;
    std::string description;
  };
  const Case cases[] = {
      {"null", "null"},
      {"true", "boolean `true`"},
      {"false", "boolean `false`"},
      {"5", "integer `5`"},
      {"-5", "integer `-5`"},
      {"-0", "integer `0`"},
      {"18446744073709551615", "integer `18446744073709551615`"},
      {"-9223372036854775808", "integer `-9223372036854775808`"},
      // Written as integers but beyond 64 bits, so read as floating point.
      {"18446744073709551616", "floating point `18446744073709551616.0`"},
      {"-9223372036854775809", "floating point `-9223372036854775808.0`"},
      {"1.0", "floating point `1.0`"},
      {"1e2", "floating point `100.0`"},
      {"-0.0", "floating point `-0.0`"},
      {"0.30000000000000004", "floating point `0.30000000000000004`"},
      {"1.5e300", "floating point `1.5e+300`"},
      {"5e-324", "floating point `5e-324`"},
      {R"("say \"hi\"\\\n\u0001")", R"(string "say \"hi\"\\\n\u{1}")"},
      {"[1]", "sequence"},
      {"{}", "map"},
  };
  // The values come from JSON text rather than from C++ literals, so the reader's choice of number
  // type is tested along with the wording.
  for (const Case& c : cases) EXPECT_EQ(describe(parsed(c.json)), c.description) << c.json;

  EXPECT_EQ(invalid_type(parsed("5"), "a string"), "invalid type: integer `5`, expected a string");
}

}  // namespace
}  // namespace vanto::json
