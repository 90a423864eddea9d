#include "json/parse.hpp"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace vanto::json {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Where and why the library stopped, as its error callback reports it.
struct Stop {
  std::size_t position = 0;  // bytes read, the end of the input counting as one more
  std::string token;         // the last token's text (exact for numbers and strings)
  bool out_of_range = false;
  std::string what;
};

// Builds the value from the library's events with a stack of open containers, so that nesting
// costs heap rather than stack, as in the library's own parser. A repeated key's later value
// replaces the earlier one.
class Builder final : public nlohmann::json_sax<Value> {
 public:
  bool null() override { return put(nullptr); }
  bool boolean(bool value) override { return put(value); }
  bool number_integer(number_integer_t value) override { return put(value); }
  bool number_unsigned(number_unsigned_t value) override { return put(value); }
  bool number_float(number_float_t value, const string_t&) override { return put(value); }
  bool string(string_t& value) override { return put(std::move(value)); }
  bool binary(binary_t& value) override { return put(Value::binary(std::move(value))); }
  bool start_object(std::size_t) override { return open(Value::object()); }
  bool key(string_t& key) override {
    slot_ = &(*open_.back())[std::move(key)];
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Value::array()); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::json::exception& failure) override {
    stop_.position = position;
    stop_.token = token;
    stop_.out_of_range = dynamic_cast<const nlohmann::json::out_of_range*>(&failure) != nullptr;
    stop_.what = failure.what();
    return false;
  }

  Value& root() { return root_; }
  const Stop& stop() const { return stop_; }

 private:
  Value* place(Value value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Value& parent = *open_.back();
    if (parent.is_array()) {
      parent.get_ref<Value::array_t&>().push_back(std::move(value));
      return &parent.back();
    }
    *slot_ = std::move(value);
    return slot_;
  }
  bool put(Value value) {
    place(std::move(value));
    return true;
  }
  bool open(Value container) {
    open_.push_back(place(std::move(container)));
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  Value root_;
  std::vector<Value*> open_;  // the containers not yet closed, innermost last
  Value* slot_ = nullptr;     // the member that the next value of an object fills
  Stop stop_;
};

// What the parser was looking for when it stopped, from its "while parsing" phrase.
enum class Context {
  Value,        // a value
  End,          // the end of the text, after the value
  ObjectKey,    // a key, or `}` after `{`
  ObjectColon,  // the `:` after a key
  ObjectNext,   // `,` or `}` after a member
  ArrayNext,    // `,` or `]` after an element
};

// The library's text reads "... syntax error while parsing CONTEXT - DETAIL[; expected TOKEN]",
// where DETAIL is "unexpected TOKEN" or the lexer's message followed by "; last read: 'TEXT'".
constexpr std::string_view WHILE_PARSING = "while parsing ";
constexpr std::string_view DETAIL_START = " - ";
constexpr std::string_view LAST_READ = "; last read: '";
constexpr std::string_view UNEXPECTED = "unexpected ";
constexpr std::string_view EXPECTED = "; expected ";

std::string_view context_name(std::string_view what) {
  std::size_t at = what.find(WHILE_PARSING);
  if (at == std::string_view::npos) return {};
  std::string_view rest = what.substr(at + WHILE_PARSING.size());
  return rest.substr(0, rest.find(DETAIL_START));
}

std::string_view detail_of(std::string_view what) {
  std::size_t at = what.find(WHILE_PARSING);
  if (at == std::string_view::npos) return {};
  std::size_t start = what.find(DETAIL_START, at);
  return start == std::string_view::npos ? std::string_view{}
                                         : what.substr(start + DETAIL_START.size());
}

Context context_of(std::string_view what) {
  std::string_view name = context_name(what);
  if (name == "object key") return Context::ObjectKey;
  if (name == "object separator") return Context::ObjectColon;
  if (name == "object") return Context::ObjectNext;
  if (name == "array") return Context::ArrayNext;
  // A value's context ends with the expected token only after a complete value; the lexer's
  // detail otherwise ends with the quoted text it read.
  return what.ends_with("; expected end of input") ? Context::End : Context::Value;
}

std::string_view unexpected_in(Context context) {
  switch (context) {
    case Context::Value:
      return "expected value";
    case Context::End:
      return "trailing characters";
    case Context::ObjectKey:
      return "key must be a string";
    case Context::ObjectColon:
      return "expected `:`";
    case Context::ObjectNext:
      return "expected `,` or `}`";
    case Context::ArrayNext:
      return "expected `,` or `]`";
  }
  return "expected value";
}

std::string_view end_of_input_in(Context context) {
  switch (context) {
    case Context::ObjectKey:
    case Context::ObjectColon:
    case Context::ObjectNext:
      return "EOF while parsing an object";
    case Context::ArrayNext:
      return "EOF while parsing a list";
    case Context::Value:
    case Context::End:
      break;
  }
  return "EOF while parsing a value";
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_white_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The last byte before `offset` that is not JSON white space, or 0.
char previous_significant(std::string_view text, std::size_t offset) {
  while (offset > 0) {
    char c = text[--offset];
    if (!is_white_space(c)) return c;
  }
  return '\0';
}

JsonError failure_at(std::string_view text, std::size_t offset, std::string_view description) {
  std::string_view before = text.substr(0, std::min(offset, text.size()));
  auto line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
  std::size_t line_start = before.rfind('\n');
  line_start = line_start == std::string_view::npos ? 0 : line_start + 1;
  return JsonError(std::string(description), line, before.size() - line_start + 1);
}

// The lexer could not read a token: the failure lies at the last byte it read.
JsonError malformed_token(std::string_view text, const Stop& stop, Context context,
                          std::string_view lexer_message) {
  std::size_t offset = stop.position == 0 ? 0 : stop.position - 1;
  bool in_string = lexer_message.starts_with("invalid string");
  if (offset >= text.size()) {
    return failure_at(text, text.size(),
                      in_string ? "EOF while parsing a string" : "EOF while parsing a value");
  }
  std::string_view description = unexpected_in(context);
  if (lexer_message.starts_with("invalid string: control character")) {
    description = "control character (\\u0000-\\u001F) found while parsing a string";
  } else if (lexer_message.starts_with("invalid string: surrogate")) {
    description = "invalid unicode code point";
  } else if (lexer_message.starts_with("invalid string: ill-formed UTF-8")) {
    description = "invalid UTF-8";
  } else if (in_string) {  // a bad escape: "\x", or "\u" without four hex digits
    description = "invalid escape";
  } else if (lexer_message.starts_with("invalid number")) {
    description = "invalid number";
  } else if (offset > 0 && is_letter(text[offset - 1])) {
    // The byte broke a literal begun before it ("tru]"); otherwise it is a stray byte that
    // cannot stand where it stands.
    description = "invalid literal";
  }
  return failure_at(text, offset, description);
}

std::size_t token_length(std::string_view name, const std::string& token) {
  if (name == "true literal" || name == "null literal") return 4;
  if (name == "false literal") return 5;
  if (name == "number literal" || name == "string literal") return token.size();
  return 1;  // punctuation
}

// The lexer read a whole token that may not stand here: the failure lies at its first byte.
JsonError misplaced_token(std::string_view text, const Stop& stop, Context context,
                          std::string_view name) {
  if (name == "end of input") return failure_at(text, text.size(), end_of_input_in(context));
  std::size_t offset = stop.position - std::min(token_length(name, stop.token), stop.position);
  // A number right after a digit: "01" reads as 0 followed by 1.
  if (name == "number literal" && offset > 0 && is_digit(text[offset - 1])) {
    return failure_at(text, offset, "invalid number");
  }
  if ((name == "']'" || name == "'}'") && previous_significant(text, offset) == ',') {
    return failure_at(text, offset, "trailing comma");
  }
  return failure_at(text, offset, unexpected_in(context));
}

std::size_t skip_white_space(std::string_view text, std::size_t offset) {
  while (offset < text.size() && is_white_space(text[offset])) ++offset;
  return offset;
}

// The byte at `offset`, or NUL past the end.
char byte_at(std::string_view text, std::size_t offset) {
  return offset < text.size() ? text[offset] : '\0';
}

std::size_t skip_digits(std::string_view text, std::size_t offset) {
  while (is_digit(byte_at(text, offset))) ++offset;
  return offset;
}

// The end of the string whose opening quote is at `offset`.
std::size_t skip_string(std::string_view text, std::size_t offset) {
  for (++offset; offset < text.size() && text[offset] != '"'; ++offset)
    if (text[offset] == '\\') ++offset;
  return std::min(offset + 1, text.size());
}

// The end of the first value in `text`, which the parser has read whole.
std::size_t end_of_first_value(std::string_view text) {
  std::size_t at = skip_white_space(text, 0);
  switch (byte_at(text, at)) {
    case '{':
    case '[':
      for (std::size_t depth = 0; at < text.size();) {
        char c = text[at];
        if (c == '"') {
          at = skip_string(text, at);
          continue;
        }
        ++at;
        if (c == '{' || c == '[') ++depth;
        if ((c == '}' || c == ']') && --depth == 0) break;
      }
      return at;
    case '"':
      return skip_string(text, at);
    case 't':
    case 'n':
      return std::min(at + 4, text.size());
    case 'f':
      return std::min(at + 5, text.size());
    default:
      break;
  }
  // A number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
  if (byte_at(text, at) == '-') ++at;
  at = byte_at(text, at) == '0' ? at + 1 : skip_digits(text, at);
  if (byte_at(text, at) == '.') at = skip_digits(text, at + 1);
  if (byte_at(text, at) == 'e' || byte_at(text, at) == 'E') {
    ++at;
    if (byte_at(text, at) == '+' || byte_at(text, at) == '-') ++at;
    at = skip_digits(text, at);
  }
  return std::min(at, text.size());
}

// Text after a complete value is a failure at its first byte, whatever token it would start:
// the rest is not read. A digit straight after a number's leading zero is part of that number.
JsonError trailing_text(std::string_view text) {
  std::size_t end = end_of_first_value(text);
  std::size_t start = skip_white_space(text, end);
  if (start == end && end > 0 && is_digit(byte_at(text, start)) && is_digit(text[end - 1]))
    return failure_at(text, start, "invalid number");
  return failure_at(text, start, "trailing characters");
}

JsonError classify(std::string_view text, const Stop& stop) {
  if (stop.out_of_range) {
    // Only a number beyond the double range; the position is just past its token.
    return failure_at(text, stop.position - std::min(stop.token.size(), stop.position),
                      "number out of range");
  }
  Context context = context_of(stop.what);
  if (context == Context::End) return trailing_text(text);
  std::string_view detail = detail_of(stop.what);
  if (std::size_t last_read = detail.find(LAST_READ); last_read != std::string_view::npos) {
    return malformed_token(text, stop, context, detail.substr(0, last_read));
  }
  if (detail.starts_with(UNEXPECTED)) {
    std::string_view name = detail.substr(UNEXPECTED.size());
    return misplaced_token(text, stop, context, name.substr(0, name.find(EXPECTED)));
  }
  return failure_at(text, stop.position == 0 ? 0 : stop.position - 1, unexpected_in(context));
}

}  // namespace

Result<Value, JsonError> parse(std::string_view text) {
  // The library skips a leading byte-order mark; a document is the value alone.
  if (text.starts_with(BYTE_ORDER_MARK)) {
    return Err(failure_at(text, 0, "byte order mark is not allowed"));
  }
  if (text.starts_with("\xEF")) return Err(failure_at(text, 0, "expected value"));

  // The library takes a NUL byte outside a string for the end of the text, so "[1]\0x" would
  // pass. 0x01 fails wherever NUL must (a stray byte, or a control character in a string) and
  // has the same length, so positions hold.
  std::string patched;
  std::string_view input = text;
  if (text.find('\0') != std::string_view::npos) {
    patched.assign(text);
    std::replace(patched.begin(), patched.end(), '\0', '\x01');
    input = patched;
  }

  try {
    Builder builder;
    if (Value::sax_parse(input.data(), input.data() + input.size(), &builder)) {
      return std::move(builder.root());
    }
    return Err(classify(text, builder.stop()));
  } catch (const std::bad_alloc&) {
    return Err(JsonError("out of memory while parsing"));
  } catch (const std::exception&) {
    return Err(JsonError("the JSON reader failed unexpectedly"));
  }
}

}  // namespace vanto::json
