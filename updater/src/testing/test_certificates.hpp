#pragma once

// A certificate authority made for one test run and a server certificate signed by it, for
// 127.0.0.1, localhost and any further host names, written into a scratch folder by the script
// make-test-certificates beside this file (which the demo and the benchmarks run too).

#include <filesystem>
#include <string>
#include <vector>

#include "testing/scratch_dir.hpp"

namespace vanto::testing {

class TestCertificates {
 public:
  // Makes the keys and certificates, the server's valid for `host_names` as well; throws
  // std::runtime_error when the script fails (it prints openssl's output on standard error).
  explicit TestCertificates(const std::vector<std::string>& host_names = {});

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
