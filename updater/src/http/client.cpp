#include "http/client.hpp"

#include <memory>
#include <string>

#include "core/message_failure.hpp"
#include "http/header_syntax.hpp"
#include "http/transfer.hpp"
#include "platform/system_roots.hpp"

namespace vanto::http {
namespace {

std::unique_ptr<Failure> text_failure(std::string text) {
  return std::make_unique<MessageFailure>(std::move(text));
}

CURLcode configure(CURL* easy) {
  CURLcode c = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    if (c == CURLE_OK) c = curl_easy_setopt(easy, option, value);
  };
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_HTTPGET, 1L);
  // One request per connection, so HTTP/2 has nothing to offer over a plain HTTP/1.1 exchange.
  set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, Client::MAX_REDIRECTS);
  // libcurl's own defaults follow 50 redirects, and to other protocols too.
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // The head of a proxy's CONNECT answer is not the response.
  set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  // The progress callback is where the deadlines are checked.
  set(CURLOPT_NOPROGRESS, 0L);
  // Not the CA file and folder that libcurl has compiled in, for the server nor for an HTTPS
  // proxy: the system's roots take their place. Null, as an empty string would fail every
  // request.
  set(CURLOPT_CAINFO, static_cast<char*>(nullptr));
  set(CURLOPT_CAPATH, static_cast<char*>(nullptr));
  set(CURLOPT_PROXY_CAINFO, static_cast<char*>(nullptr));
  set(CURLOPT_PROXY_CAPATH, static_cast<char*>(nullptr));
  if (c != CURLE_OK) return c;
  return platform::use_system_roots(easy);
}

// Why `url` may not be requested, or nothing when it may.
std::unique_ptr<Failure> refusal(const std::string& url) {
  const char* not_allowed = "URL scheme is not allowed";
  std::string_view scheme = std::string_view(url).substr(0, url.find(':'));
  std::string lower = ascii_lowercase(scheme);
  if (scheme.size() == url.size() || (lower != "http" && lower != "https"))
    return text_failure(not_allowed);
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
  if (!parsed) return std::make_unique<IoError>(IoErrorKind::OutOfMemory);
  if (CURLUcode c = curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0)) {
    if (c == CURLUE_NO_HOST) return text_failure(not_allowed);
    return text_failure(curl_url_strerror(c));
  }
  char* host = nullptr;
  CURLUcode c = curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0);
  bool has_host = c == CURLUE_OK && host != nullptr && host[0] != '\0';
  curl_free(host);
  if (!has_host) return text_failure(not_allowed);
  return nullptr;
}

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// The header lines for libcurl; "name;" sends an empty value, as "name:" would remove one.
Result<Slist, std::unique_ptr<Failure>> header_lines(const HeaderMap& headers) {
  Slist list;
  for (const auto& [name, value] : headers) {
    if (auto r = check_header_name(name); !r)
      return Err(std::unique_ptr<Failure>(std::make_unique<TypesError>(r.error())));
    if (auto r = check_header_value(value); !r)
      return Err(std::unique_ptr<Failure>(std::make_unique<TypesError>(r.error())));
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    curl_slist* longer = curl_slist_append(list.get(), line.c_str());
    if (longer == nullptr)
      return Err(std::unique_ptr<Failure>(std::make_unique<IoError>(IoErrorKind::OutOfMemory)));
    (void)list.release();
    list.reset(longer);
  }
  return list;
}

}  // namespace

Result<Client, HttpError> Client::create() {
  static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (global != CURLE_OK)
    return Err(HttpError::builder(std::nullopt, text_failure(curl_easy_strerror(global))));
  CURL* easy = curl_easy_init();
  if (easy == nullptr)
    return Err(HttpError::builder(std::nullopt, text_failure("failed to set up libcurl")));
  Client client(easy);
  if (CURLcode c = configure(easy))
    return Err(HttpError::builder(std::nullopt, text_failure(curl_easy_strerror(c))));
  return client;
}

Result<Response, HttpError> Client::get(std::string_view url, const HeaderMap& headers,
                                        std::optional<Duration> timeout) const {
  std::string url_text(url);
  if (auto why = refusal(url_text)) return Err(HttpError::builder(url_text, std::move(why)));
  auto lines = header_lines(headers);
  if (!lines) return Err(HttpError::builder(url_text, std::move(lines.error())));
  Duration limit = timeout.value_or(DEFAULT_TIMEOUT);
  auto transfer =
      Transfer::start(curl_easy_duphandle(configured_.get()), url_text, lines->release());
  if (!transfer) return Err(std::move(transfer.error()));
  if (auto head = (*transfer)->await_head(deadline_after(limit)); !head)
    return Err(std::move(head.error()));
  return Response(std::move(*transfer), limit);
}

}  // namespace vanto::http
