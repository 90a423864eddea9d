#include <openssl/ssl.h>

#include "platform/system_roots.hpp"

namespace vanto::platform {
namespace {

// Runs for every TLS connection, so the environment is read when the connection is made.
CURLcode load_default_verify_paths(CURL*, void* ssl_ctx, void*) {
  if (SSL_CTX_set_default_verify_paths(static_cast<SSL_CTX*>(ssl_ctx)) != 1)
    return CURLE_SSL_CACERT_BADFILE;
  return CURLE_OK;
}

}  // namespace

// The store is OpenSSL's, which the libcurl of this system is built on; a missing store shows
// only at the handshake.
CURLcode use_system_roots(CURL* easy) {
  // A cached store would be shared between connections and keep what an earlier one loaded.
  if (CURLcode c = curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L)) return c;
  return curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &load_default_verify_paths);
}

}  // namespace vanto::platform
