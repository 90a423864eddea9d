#pragma once

// The trust store of every request: the system's root certificates, as OpenSSL finds them
// (its default file and folder, with the SSL_CERT_FILE and SSL_CERT_DIR overrides), in
// place of the bundle that libcurl has compiled in.

#include <curl/curl.h>

namespace vanto::http {

// Clears `easy`'s compiled-in CA file and folder and loads OpenSSL's default verify paths
// into each new TLS context instead. Fails with libcurl's code when an option is refused
// (a libcurl built without OpenSSL). A missing store shows only at the handshake.
CURLcode use_system_roots(CURL* easy);

}  // namespace vanto::http
