#pragma once

// The blocking HTTP client over libcurl: GET requests over HTTP and HTTPS with the system's
// root certificates, the proxies named in the environment (http_proxy, https_proxy,
// no_proxy, as libcurl reads them), at most 10 redirects to http and https URLs only, and a
// timeout per request. A client holds no connection: every request makes its own.

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string_view>

#include "core/duration.hpp"
#include "core/result.hpp"
#include "http/header_map.hpp"
#include "http/http_error.hpp"
#include "http/response.hpp"

namespace vanto::http {

class Client {
 public:
  // The timeout of a request that names none.
  static constexpr Duration DEFAULT_TIMEOUT = Duration::from_seconds(30);
  static constexpr long MAX_REDIRECTS = 10;

  // A client with the defaults above. Fails with Builder when libcurl cannot be set up or
  // refuses one of them; certificates are not loaded here, so their absence cannot fail it.
  static Result<Client, HttpError> create();

  // Sends GET `url` with `headers` and returns once the final response's status and headers
  // are in: one deadline of `timeout` (DEFAULT_TIMEOUT when absent) covers name lookup,
  // connection, TLS, redirects and the wait for the head. Fails with Builder for a URL that
  // is not http or https with a host (cause "URL scheme is not allowed") or a header that is
  // not valid HTTP (a TypesError), Request when sending or waiting fails (libcurl's text, or
  // "operation timed out"), Redirect for too many redirects or a refused redirect target.
  Result<Response, HttpError> get(std::string_view url, const HeaderMap& headers,
                                  std::optional<Duration> timeout = std::nullopt) const;

 private:
  struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
  };
  explicit Client(CURL* configured) : configured_(configured) {}

  // The client's options, copied into each request.
  std::unique_ptr<CURL, EasyDeleter> configured_;
};

}  // namespace vanto::http
