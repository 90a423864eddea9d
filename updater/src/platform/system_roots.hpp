#pragma once

// The trust store of every request: the root certificates that the system trusts, for the
// server and for an HTTPS proxy alike. The client clears libcurl's compiled-in CA file and
// folder first, so these are the only roots.

#include <curl/curl.h>

namespace vanto::platform {

// Sets `easy` to verify TLS peers against the system's root certificates: on Linux those that
// OpenSSL finds (its default file and folder, with the SSL_CERT_FILE and SSL_CERT_DIR
// overrides, read as each connection is made); on macOS the anchors of the Security
// framework's trust settings, read now. Fails with libcurl's code when it refuses an option,
// or on macOS with CURLE_SSL_CACERT_BADFILE when no root certificate can be read.
CURLcode use_system_roots(CURL* easy);

}  // namespace vanto::platform
