// The basic URL parser of the WHATWG URL Standard, without the state overrides of the URL
// setters: a state machine over the input that fills a record of components, which is then
// serialized into a Url.
//
// Where the Standard fails, the reason given is:
//   no scheme and no base, or a base with an opaque path     RelativeUrlWithoutBase
//   credentials or a port but no host, an empty special host   EmptyHost
//   a port that is not digits or above 65535                   InvalidPort
//   the host parser's failures                                 as parse_host gives them
//   a serialization longer than 4 GB (offsets are 32-bit)      Overflow
//
// The input is handled byte by byte once it is made valid UTF-8 (see scalar_values.hpp): every
// character the state machine looks at is ASCII, and the bytes of a non-ASCII code point are
// copied or percent-encoded together, which is what the Standard does to the code point.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "url/host.hpp"
#include "url/percent_encode.hpp"
#include "url/scalar_values.hpp"
#include "url/special_scheme.hpp"
#include "url/url.hpp"

namespace vanto::url {
namespace {

// Lies outside 0 to 255, the values at() gives for real bytes, so no input byte can be taken for
// the end.
constexpr int END = -1;  // the end of the input, where the Standard reads the EOF code point

// Each turn of run() gives the current state one character. A state that hands over without using
// its character steps p_ back, so that the next state reads the same one.
enum class State {
  SchemeStart,
  Scheme,
  NoScheme,
  SpecialRelativeOrAuthority,
  PathOrAuthority,
  Relative,
  RelativeSlash,
  SpecialAuthoritySlashes,
  SpecialAuthorityIgnoreSlashes,
  Authority,
  Host,
  Port,
  File,
  FileSlash,
  FileHost,
  PathStart,
  Path,
  OpaquePath,
  Query,
  Fragment,
};

bool is_alpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
// Changes only A to Z; every other byte keeps its value.
char to_lower(int c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

// Only `text` is folded, so `lower` must already be in lower case.
bool equals_ignoring_case(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (to_lower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
  return true;
}

// Segments are tested after percent-encoding. PATH_SET does not hold "%", so a "%2E" in the input
// is still there to be recognised.
bool is_single_dot(std::string_view segment) {
  return segment == "." || equals_ignoring_case(segment, "%2e");
}

bool is_double_dot(std::string_view segment) {
  return segment == ".." || equals_ignoring_case(segment, ".%2e") ||
         equals_ignoring_case(segment, "%2e.") || equals_ignoring_case(segment, "%2e%2e");
}

// "c:" or "c|".
bool is_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && is_alpha(static_cast<unsigned char>(s[0])) &&
         (s[1] == ':' || s[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view s) {
  return is_windows_drive_letter(s) && s[1] == ':';
}

// The letter must be a whole segment: "C:", "C:/x" and "c|?q" pass, "C:x" does not.
bool starts_with_windows_drive_letter(std::string_view s) {
  if (s.size() < 2 || !is_windows_drive_letter(s.substr(0, 2))) return false;
  if (s.size() == 2) return true;
  char third = s[2];
  return third == '/' || third == '\\' || third == '?' || third == '#';
}

// Without the cast, bytes from 0x80 up would be negative where char is signed, and would be
// trimmed as if they were controls.
bool is_c0_control_or_space(char c) { return static_cast<unsigned char>(c) <= 0x20; }
bool is_tab_or_newline(char c) { return c == '\t' || c == '\n' || c == '\r'; }

// A URL under construction. A list path is kept serialized, each segment after a "/"; an
// opaque path is its text.
struct UrlRecord {
  // Lower-case and without the colon.
  std::string scheme;
  std::string username;
  std::string password;
  std::optional<std::string> host;
  // Also none when the input names the scheme's default port.
  std::optional<std::uint16_t> port;
  // A list path is empty or starts with "/"; shorten_path() and first_segment() rely on it.
  std::string path;
  bool opaque_path = false;
  // An empty query still writes its "?", so "a:b?" and "a:b" stay different; the fragment works
  // the same way.
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

// The first segment of a serialized list path, none when the path is empty.
std::optional<std::string_view> first_segment(std::string_view path) {
  // Expects the leading "/" and drops it unchecked: "/C:/a" gives "C:", and "/" gives an empty
  // segment rather than none.
  if (path.empty()) return std::nullopt;
  path.remove_prefix(1);
  return path.substr(0, path.find('/'));
}

}  // namespace

// Used for one parse. in_ may point into owned_, so a copied or moved parser could be left with a
// view of another object's text.
class UrlParser {
 public:
  UrlParser(std::string_view input, const Url* base) : base_(base) { in_ = prepare(input); }

  Result<Url, ParseError> run();

 private:
  std::string_view prepare(std::string_view input);
  Result<Url, ParseError> finish();

  // Any index may be asked for, even -1 or one past the end. The cast keeps byte 0xFF at 255
  // instead of -1, which would read as END.
  int at(std::ptrdiff_t i) const {
    return i >= 0 && i < size() ? static_cast<unsigned char>(in_[i]) : END;
  }
  std::ptrdiff_t size() const { return static_cast<std::ptrdiff_t>(in_.size()); }
  // The input after the current character.
  std::string_view remaining() const { return in_.substr(static_cast<std::size_t>(p_ + 1)); }
  // Needs p_ between 0 and size(); at size() it is empty. remaining() needs one less, so it is
  // called only after a real character was read.
  std::string_view rest() const { return in_.substr(static_cast<std::size_t>(p_)); }

  // The only place that sets the scheme, which keeps special_ in step with it; the handling of
  // backslashes, empty hosts and queries depends on that flag.
  void set_scheme(std::string scheme) {
    url_.scheme = std::move(scheme);
    special_ = is_special_scheme(url_.scheme);
  }
  // hostname() is empty both for an empty host and for none, so has_host() decides which of the
  // two is carried over.
  void copy_base_authority() {
    url_.username.assign(base_->username());
    url_.password.assign(base_->password());
    if (base_->has_host())
      url_.host.emplace(base_->hostname());
    else
      url_.host.reset();
    url_.port = base_->port_number();
  }
  void copy_base_query() {
    std::optional<std::string_view> query = base_->query();
    if (query)
      url_.query.emplace(*query);
    else
      url_.query.reset();
  }
  // False without a base, so callers may use base_ freely once this holds.
  bool base_is_file() const { return base_ && base_->scheme() == "file"; }
  // Removes the last path segment, except the drive letter that a file path starts with.
  void shorten_path() {
    std::string& path = url_.path;
    if (path.empty()) return;
    // With "/C:/a" the last slash is at 3 and "/C:" remains. With "/C:" it is at 0 and a file URL
    // keeps the drive; under another scheme the path becomes empty.
    std::size_t last = path.rfind('/');
    if (url_.scheme == "file" && last == 0 && is_normalized_windows_drive_letter(path.substr(1)))
      return;
    path.erase(last);
  }
  // END counts as an end, which is what stops the scan for a whole segment in the Path state.
  bool is_path_end(int c) const {
    return c == END || c == '/' || (special_ && c == '\\') || c == '?' || c == '#';
  }

  // Holds the text only when the input had to be repaired or stripped; otherwise in_ views the
  // caller's bytes.
  std::string owned_;
  std::string_view in_;
  // Null when there is no base; not owned, and read until run() returns.
  const Url* base_;
  UrlRecord url_;
  bool special_ = false;
  // Signed, because stepping back from the first character makes it -1 until the loop's ++p_.
  std::ptrdiff_t p_ = 0;
};

std::string_view UrlParser::prepare(std::string_view input) {
  input = scalar_values(input, owned_);
  while (!input.empty() && is_c0_control_or_space(input.front())) input.remove_prefix(1);
  while (!input.empty() && is_c0_control_or_space(input.back())) input.remove_suffix(1);
  // Both ends are now above 0x20, so removing tabs and newlines from the middle cannot bring a
  // space to an end. Input without them needs no copy.
  bool has_tab_or_newline = false;
  for (char c : input) has_tab_or_newline = has_tab_or_newline || is_tab_or_newline(c);
  if (!has_tab_or_newline) return input;
  // Built apart from owned_, since `input` may be a view of owned_, and moved in only once the
  // reading is done.
  std::string stripped;
  stripped.reserve(input.size());
  for (char c : input)
    if (!is_tab_or_newline(c)) stripped += c;
  owned_ = std::move(stripped);
  return owned_;
}

Result<Url, ParseError> UrlParser::run() {
  auto fail = [](ParseErrorKind kind) { return Err(ParseError(kind)); };
  State state = State::SchemeStart;
  // Collects the scheme, credentials, host, port digits or path segment in turn. Each state that
  // finishes with it clears it, except FileHost when it hands a drive letter to Path.
  std::string buffer;
  bool at_sign_seen = false, inside_brackets = false, password_token_seen = false;
  std::uint32_t port = 0;  // the port digits' value, saturated above 65535

  // No condition here, because states must also see END; the check after the switch ends the loop.
  for (p_ = 0;; ++p_) {
    const int c = at(p_);
    switch (state) {
      case State::SchemeStart:
        if (is_alpha(c)) {
          buffer += to_lower(c);
          state = State::Scheme;
        } else {
          state = State::NoScheme;
          --p_;
        }
        break;

      case State::Scheme:
        if (is_alpha(c) || is_digit(c) || c == '+' || c == '-' || c == '.') {
          buffer += to_lower(c);
        } else if (c == ':') {
          // special_ must be known before the branches below choose a state by it.
          set_scheme(std::move(buffer));
          buffer.clear();
          // Tested before the special schemes, of which "file" is one, because it has its own
          // states.
          if (url_.scheme == "file") {
            state = State::File;
          } else if (special_ && base_ && base_->scheme() == url_.scheme) {
            // With the same special scheme as the base, "https:x" is relative to the base; with
            // another base or none, "x" is read as the host.
            state = State::SpecialRelativeOrAuthority;
          } else if (special_) {
            state = State::SpecialAuthoritySlashes;
          } else if (remaining().starts_with('/')) {
            state = State::PathOrAuthority;
            ++p_;
          } else {
            url_.path.clear();
            url_.opaque_path = true;
            state = State::OpaquePath;
          }
        } else {
          // No scheme after all: start over from the first character.
          buffer.clear();
          state = State::NoScheme;
          // The loop's ++p_ makes this 0. "foo/bar" comes here at the "/" and is then read again
          // as a relative path.
          p_ = -1;
        }
        break;

      case State::NoScheme:
        // A base with an opaque path can only have its fragment replaced: "#x" against "mailto:a"
        // gives "mailto:a#x".
        if (!base_ || (base_->has_opaque_path() && c != '#')) {
          return fail(ParseErrorKind::RelativeUrlWithoutBase);
        } else if (base_->has_opaque_path()) {
          set_scheme(std::string(base_->scheme()));
          url_.path.assign(base_->pathname());
          url_.opaque_path = true;
          copy_base_query();
          url_.fragment.emplace();
          state = State::Fragment;
        } else if (!base_is_file()) {
          state = State::Relative;
          --p_;
        } else {
          state = State::File;
          --p_;
        }
        break;

      case State::SpecialRelativeOrAuthority:
        if (c == '/' && remaining().starts_with('/')) {
          state = State::SpecialAuthorityIgnoreSlashes;
          ++p_;
        } else {
          state = State::Relative;
          --p_;
        }
        break;

      case State::PathOrAuthority:
        if (c == '/') {
          state = State::Authority;
        } else {
          state = State::Path;
          --p_;
        }
        break;

      case State::Relative:
        // Comes first because the test below needs special_ of the base's scheme to know whether
        // "\" is a slash.
        set_scheme(std::string(base_->scheme()));
        if (c == '/' || (special_ && c == '\\')) {
          state = State::RelativeSlash;
        } else {
          // Everything is taken from the base and then cut back by what comes next: at END all of
          // it stays, "#" keeps the query, "?" keeps the path, and other text replaces the last
          // segment.
          copy_base_authority();
          url_.path.assign(base_->pathname());
          copy_base_query();
          if (c == '?') {
            url_.query.emplace();
            state = State::Query;
          } else if (c == '#') {
            url_.fragment.emplace();
            state = State::Fragment;
          } else if (c != END) {
            url_.query.reset();
            shorten_path();
            state = State::Path;
            --p_;
          }
        }
        break;

      case State::RelativeSlash:
        if (special_ && (c == '/' || c == '\\')) {
          state = State::SpecialAuthorityIgnoreSlashes;
        } else if (c == '/') {
          state = State::Authority;
        } else {
          copy_base_authority();
          state = State::Path;
          --p_;
        }
        break;

      case State::SpecialAuthoritySlashes:
        state = State::SpecialAuthorityIgnoreSlashes;
        if (c == '/' && remaining().starts_with('/'))
          ++p_;
        else
          --p_;
        break;

      case State::SpecialAuthorityIgnoreSlashes:
        if (c != '/' && c != '\\') {
          state = State::Authority;
          --p_;
        }
        break;

      case State::Authority:
        if (c == '@') {
          // Every "@" but the last belongs to the credentials.
          if (at_sign_seen) (password_token_seen ? url_.password : url_.username) += "%40";
          at_sign_seen = true;
          // For "u:p@q@h" the first "@" gives username "u" and password "p", the second makes the
          // password "p%40q", and "h" is left as the host.
          std::string_view credentials = buffer;
          if (!password_token_seen) {
            std::size_t colon = credentials.find(':');
            // Without a colon the length is npos and the whole text is the username. Only the
            // first colon splits; a later one is encoded into the password.
            percent_encode(credentials.substr(0, colon), USERINFO_SET, url_.username);
            password_token_seen = colon != std::string_view::npos;
            credentials = password_token_seen ? credentials.substr(colon + 1) : std::string_view();
          }
          percent_encode(credentials, USERINFO_SET, url_.password);
          buffer.clear();
        } else if (c == END || c == '/' || c == '?' || c == '#' || (special_ && c == '\\')) {
          if (at_sign_seen && buffer.empty()) return fail(ParseErrorKind::EmptyHost);
          // Read the host from where it starts.
          p_ -= static_cast<std::ptrdiff_t>(buffer.size()) + 1;
          buffer.clear();
          state = State::Host;
        } else {
          buffer += static_cast<char>(c);
        }
        break;

      case State::Host:
        // A colon inside brackets belongs to an IPv6 address: in "[::1]:80" only the last one
        // starts the port.
        if (c == ':' && !inside_brackets) {
          if (buffer.empty()) return fail(ParseErrorKind::EmptyHost);
          Result<std::string, ParseError> host = parse_host(buffer, !special_);
          if (!host) return Err(std::move(host).error());
          url_.host = std::move(*host);
          buffer.clear();
          state = State::Port;
        } else if (c == END || c == '/' || c == '?' || c == '#' || (special_ && c == '\\')) {
          // The delimiter, or END, is left for PathStart.
          --p_;
          if (special_ && buffer.empty()) return fail(ParseErrorKind::EmptyHost);
          Result<std::string, ParseError> host = parse_host(buffer, !special_);
          if (!host) return Err(std::move(host).error());
          url_.host = std::move(*host);
          buffer.clear();
          state = State::PathStart;
        } else {
          if (c == '[') inside_brackets = true;
          if (c == ']') inside_brackets = false;
          buffer += static_cast<char>(c);
        }
        break;

      case State::Port:
        if (is_digit(c)) {
          buffer += static_cast<char>(c);
          // Stopping at 65536 keeps any number of digits from wrapping round to a valid port:
          // 99999 becomes 65536 and stays there. Leading zeros do no harm, as "0080" is 80.
          port = std::min<std::uint32_t>(port * 10 + static_cast<std::uint32_t>(c - '0'), 65536);
        } else if (c == END || c == '/' || c == '?' || c == '#' || (special_ && c == '\\')) {
          if (!buffer.empty()) {
            if (port > 65535) return fail(ParseErrorKind::InvalidPort);
            // A scheme without a default port compares unequal to every number, so its port is
            // kept. 443 is dropped for https and kept for http.
            if (default_port(url_.scheme) == port)
              url_.port.reset();
            else
              url_.port = static_cast<std::uint16_t>(port);
            buffer.clear();
          }
          state = State::PathStart;
          --p_;
        } else {
          return fail(ParseErrorKind::InvalidPort);
        }
        break;

      case State::File:
        // Needed when coming from NoScheme, where no scheme has been read; it also makes special_
        // true.
        set_scheme("file");
        url_.host.emplace();
        if (c == '/' || c == '\\') {
          state = State::FileSlash;
        } else if (base_is_file()) {
          url_.host.emplace(base_->hostname());
          url_.path.assign(base_->pathname());
          copy_base_query();
          if (c == '?') {
            url_.query.emplace();
            state = State::Query;
          } else if (c == '#') {
            url_.fragment.emplace();
            state = State::Fragment;
          } else if (c != END) {
            url_.query.reset();
            if (!starts_with_windows_drive_letter(rest()))
              shorten_path();
            else
              url_.path.clear();
            state = State::Path;
            --p_;
          }
        } else {
          state = State::Path;
          --p_;
        }
        break;

      case State::FileSlash:
        if (c == '/' || c == '\\') {
          state = State::FileHost;
        } else {
          if (base_is_file()) {
            url_.host.emplace(base_->hostname());
            std::optional<std::string_view> drive = first_segment(base_->pathname());
            if (!starts_with_windows_drive_letter(rest()) && drive &&
                is_normalized_windows_drive_letter(*drive)) {
              url_.path += '/';
              url_.path += *drive;
            }
          }
          state = State::Path;
          --p_;
        }
        break;

      case State::FileHost:
        if (c == END || c == '/' || c == '\\' || c == '?' || c == '#') {
          --p_;
          if (is_windows_drive_letter(buffer)) {
            // "file://c:/" is a path; the buffer becomes its first segment.
            state = State::Path;
          } else if (buffer.empty()) {
            url_.host.emplace();
            state = State::PathStart;
          } else {
            Result<std::string, ParseError> host = parse_host(buffer, !special_);
            if (!host) return Err(std::move(host).error());
            if (*host == "localhost") host->clear();
            url_.host = std::move(*host);
            buffer.clear();
            state = State::PathStart;
          }
        } else {
          buffer += static_cast<char>(c);
        }
        break;

      case State::PathStart:
        if (special_) {
          state = State::Path;
          if (c != '/' && c != '\\') --p_;
        } else if (c == '?') {
          url_.query.emplace();
          state = State::Query;
        } else if (c == '#') {
          url_.fragment.emplace();
          state = State::Fragment;
        } else if (c != END) {
          state = State::Path;
          if (c != '/') --p_;
        }
        break;

      case State::Path:
        if (is_path_end(c)) {
          const bool slash = c == '/' || (special_ && c == '\\');
          if (is_double_dot(buffer)) {
            // A dot segment at the end leaves a trailing slash: "/a/b/.." shortens to "/a" and
            // becomes "/a/". When a slash follows, the next segment brings its own.
            shorten_path();
            if (!slash) url_.path += '/';
          } else if (is_single_dot(buffer)) {
            if (!slash) url_.path += '/';
          } else {
            // Only the first segment can be a drive, and "c|" is stored as "c:" so that later
            // checks for a normalized drive letter find it.
            if (url_.scheme == "file" && url_.path.empty() && is_windows_drive_letter(buffer))
              buffer[1] = ':';
            url_.path += '/';
            url_.path += buffer;
          }
          buffer.clear();
          if (c == '?') {
            url_.query.emplace();
            state = State::Query;
          } else if (c == '#') {
            url_.fragment.emplace();
            state = State::Fragment;
          }
        } else {
          // The whole segment at once.
          std::ptrdiff_t end = p_ + 1;
          while (!is_path_end(at(end))) ++end;
          percent_encode(in_.substr(p_, end - p_), PATH_SET, buffer);
          // Steps back so that the loop's ++p_ lands on the delimiter or END, where the branch
          // above adds the segment to the path.
          p_ = end - 1;
        }
        break;

      case State::OpaquePath:
        if (c == '?') {
          url_.query.emplace();
          state = State::Query;
        } else if (c == '#') {
          url_.fragment.emplace();
          state = State::Fragment;
        } else if (c == ' ') {
          // A space before the query or fragment would be lost to trimming when reparsed.
          int next = at(p_ + 1);
          // Of several spaces only the last needs this: in "a:b  #c" the first stays a space and
          // the second becomes "%20".
          url_.path += next == '?' || next == '#' ? "%20" : " ";
        } else if (c != END) {
          percent_encode(in_.substr(p_, 1), C0_CONTROL_SET, url_.path);
        }
        break;

      case State::Query:
        if (c == '#') {
          url_.fragment.emplace();
          state = State::Fragment;
        } else if (c != END) {
          // Only "#" ends a query; a further "?" is part of it. The whole stretch is encoded at
          // once.
          std::size_t end = in_.find('#', static_cast<std::size_t>(p_));
          if (end == std::string_view::npos) end = in_.size();
          percent_encode(in_.substr(p_, end - p_), special_ ? SPECIAL_QUERY_SET : QUERY_SET,
                         *url_.query);
          p_ = static_cast<std::ptrdiff_t>(end) - 1;
        }
        break;

      case State::Fragment:
        if (c != END) {
          // Nothing ends a fragment, so the rest is taken, any further "#" included.
          percent_encode(rest(), FRAGMENT_SET, *url_.fragment);
          p_ = size() - 1;
        }
        break;
    }
    // A state that stepped back from END has p_ below size(), so the next state still gets to see
    // END; the loop stops once a state leaves it there.
    if (p_ >= size()) break;
  }
  return finish();
}

Result<Url, ParseError> UrlParser::finish() {
  const UrlRecord& r = url_;
  const bool credentials = !r.username.empty() || !r.password.empty();
  // "/." keeps a path that starts with an empty segment from reading as a host.
  const bool dot_prefix = !r.host && !r.opaque_path && r.path.starts_with("//");
  std::string port_text = r.port ? std::to_string(*r.port) : std::string();

  std::size_t size = r.scheme.size() + 1 + r.path.size() + (dot_prefix ? 2 : 0);
  if (r.host) {
    size += 2 + r.host->size() + (r.port ? 1 + port_text.size() : 0);
    if (credentials)
      size += r.username.size() + 1 + (r.password.empty() ? 0 : 1 + r.password.size());
  }
  if (r.query) size += 1 + r.query->size();
  if (r.fragment) size += 1 + r.fragment->size();
  // Checked before any offset is narrowed to 32 bits. The "?" and "#" lie below the size, so their
  // offsets cannot equal NONE either.
  if (size > UINT32_MAX) return Err(ParseError(ParseErrorKind::Overflow));

  Url url;
  std::string& out = url.href_;
  auto here = [&] { return static_cast<std::uint32_t>(out.size()); };
  out.reserve(size);
  out += r.scheme;
  url.scheme_end_ = here();
  out += ':';
  if (r.host) {
    out += "//";
    url.has_host_ = true;
    // Both pairs start out empty at the same place, so username() and password() are empty views
    // when there are no credentials.
    url.username_start_ = url.username_end_ = here();
    url.password_start_ = url.password_end_ = here();
    if (credentials) {
      out += r.username;
      url.username_end_ = url.password_start_ = url.password_end_ = here();
      if (!r.password.empty()) {
        out += ':';
        url.password_start_ = here();
        out += r.password;
        url.password_end_ = here();
      }
      out += '@';
    }
    // Taken after the "@", so host() and hostname() leave the credentials out.
    url.host_start_ = here();
    out += *r.host;
    url.host_end_ = here();
    if (r.port) {
      out += ':';
      out += port_text;
      // host() and port() find the end of the port at path_start_, so nothing may be written
      // between the port and the path.
      url.port_ = r.port;
    }
  } else {
    url.username_start_ = url.username_end_ = url.password_start_ = url.password_end_ = here();
    url.host_start_ = url.host_end_ = here();
    if (dot_prefix) out += "/.";
  }
  // Follows the "/." prefix, so pathname() gives "//x" without it.
  url.path_start_ = here();
  out += r.path;
  url.opaque_path_ = r.opaque_path;
  if (r.query) {
    url.query_start_ = here();
    out += '?';
    out += *r.query;
  }
  if (r.fragment) {
    url.fragment_start_ = here();
    out += '#';
    out += *r.fragment;
  }
  return url;
}

// The result owns its text, so neither `input` nor `base` needs to outlive the call.
Result<Url, ParseError> Url::parse(std::string_view input, const Url* base) {
  return UrlParser(input, base).run();
}

}  // namespace vanto::url
