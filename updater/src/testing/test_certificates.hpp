#pragma once

// A certificate authority made for one test run and a server certificate for 127.0.0.1 and
// localhost signed by it, written by the openssl tool into a scratch folder.

#include <filesystem>

#include "testing/scratch_dir.hpp"

namespace vanto::testing {

class TestCertificates {
 public:
  // Makes the keys and certificates; throws std::runtime_error with openssl's output when the
  // tool fails.
  TestCertificates();

  // The CA certificate (PEM), fit for SSL_CERT_FILE.
  const std::filesystem::path& ca_file() const { return ca_file_; }
  // A folder holding only the CA certificate under its subject hash, fit for SSL_CERT_DIR.
  const std::filesystem::path& ca_dir() const { return ca_dir_; }
  // The server's certificate (PEM) and its private key.
  const std::filesystem::path& cert_file() const { return cert_file_; }
  const std::filesystem::path& key_file() const { return key_file_; }

 private:
  ScratchDir dir_;
  std::filesystem::path ca_file_, ca_dir_, cert_file_, key_file_;
};

}  // namespace vanto::testing
