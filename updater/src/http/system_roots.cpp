#include "http/system_roots.hpp"

#include <openssl/ssl.h>

namespace vanto::http {
namespace {

// Runs for every TLS connection, so the environment is read when the connection is made.
CURLcode load_default_verify_paths(CURL*, void* ssl_ctx, void*) {
  if (SSL_CTX_set_default_verify_paths(static_cast<SSL_CTX*>(ssl_ctx)) != 1)
    return CURLE_SSL_CACERT_BADFILE;
  return CURLE_OK;
}

}  // namespace

CURLcode use_system_roots(CURL* easy) {
  // An empty string would fail every request; null leaves the store empty for the callback.
  if (CURLcode c = curl_easy_setopt(easy, CURLOPT_CAINFO, static_cast<char*>(nullptr))) return c;
  if (CURLcode c = curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<char*>(nullptr))) return c;
  // The same for an HTTPS proxy, which would otherwise trust libcurl's compiled-in bundle.
  if (CURLcode c = curl_easy_setopt(easy, CURLOPT_PROXY_CAINFO, static_cast<char*>(nullptr)))
    return c;
  if (CURLcode c = curl_easy_setopt(easy, CURLOPT_PROXY_CAPATH, static_cast<char*>(nullptr)))
    return c;
  // A cached store would be shared between connections and keep what an earlier one loaded.
  if (CURLcode c = curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L)) return c;
  return curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &load_default_verify_paths);
}

}  // namespace vanto::http
