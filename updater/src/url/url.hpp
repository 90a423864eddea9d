#pragma once

// A parsed URL as the WHATWG URL Standard defines it: its serialization, with the components
// found by their offsets in it. A plain value, cheap to copy and compare.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "url/parse_error.hpp"

namespace vanto::url {

class UrlParser;

class Url {
 public:
  // The URL that `input` (any bytes; invalid UTF-8 reads as U+FFFD) stands for, resolved
  // against `base` when it is relative. Fails with the reason the Standard's parser fails.
  static Result<Url, ParseError> parse(std::string_view input, const Url* base = nullptr);

  // The serialization: "https://example.com/a?b#c".
  const std::string& href() const { return href_; }

  // The views below point into href() and live as long as this value is unchanged.

  // The scheme without its colon, lower-case: "https".
  std::string_view scheme() const { return slice(0, scheme_end_); }
  // The scheme and its colon: "https:".
  std::string_view protocol() const { return slice(0, scheme_end_ + 1); }
  // The percent-encoded username, or empty.
  std::string_view username() const { return slice(username_start_, username_end_); }
  // The percent-encoded password, or empty.
  std::string_view password() const { return slice(password_start_, password_end_); }
  // The serialized host and, when the URL has one, ":" and the port: "example.com:8080".
  std::string_view host() const { return port_ ? slice(host_start_, path_start_) : hostname(); }
  // The serialized host alone, empty when there is none: "example.com", "[::1]".
  std::string_view hostname() const { return slice(host_start_, host_end_); }
  // The port as decimal digits, empty when there is none or it is the scheme's default.
  std::string_view port() const { return port_ ? slice(host_end_ + 1, path_start_) : ""; }
  // The port as a number, none when there is none or it is the scheme's default.
  std::optional<std::uint16_t> port_number() const { return port_; }
  // The serialized path: "/a/b", or the opaque path of "mailto:x" ("x").
  std::string_view pathname() const { return slice(path_start_, query_or_end()); }
  // "?" and the query, or empty when the query is absent or empty.
  std::string_view search() const;
  // "#" and the fragment, or empty when the fragment is absent or empty.
  std::string_view hash() const;
  // The serialized origin: "https://example.com:8080", or "null" for an opaque origin.
  std::string origin() const;

  // Whether the scheme is one of ftp, file, http, https, ws and wss.
  bool is_special() const;

  // URLs are equal when their serializations are.
  friend bool operator==(const Url& a, const Url& b) { return a.href_ == b.href_; }

 private:
  friend class UrlParser;
  static constexpr std::uint32_t NONE = UINT32_MAX;

  Url() = default;
  std::string_view slice(std::uint32_t begin, std::uint32_t end) const {
    return std::string_view(href_).substr(begin, end - begin);
  }
  std::uint32_t query_or_end() const;
  std::uint32_t fragment_or_end() const;
  bool has_host() const { return has_host_; }
  bool has_opaque_path() const { return opaque_path_; }
  // The query without "?", none when absent.
  std::optional<std::string_view> query() const;

  std::string href_;
  std::uint32_t scheme_end_ = 0;  // the colon after the scheme
  std::uint32_t username_start_ = 0;
  std::uint32_t username_end_ = 0;
  std::uint32_t password_start_ = 0;
  std::uint32_t password_end_ = 0;
  std::uint32_t host_start_ = 0;
  std::uint32_t host_end_ = 0;
  std::uint32_t path_start_ = 0;
  std::uint32_t query_start_ = NONE;     // the "?", when there is a query
  std::uint32_t fragment_start_ = NONE;  // the "#", when there is a fragment
  std::optional<std::uint16_t> port_;
  bool has_host_ = false;
  bool opaque_path_ = false;
};

}  // namespace vanto::url
