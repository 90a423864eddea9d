#include "testing/test_certificates.hpp"

#include <stdexcept>

#include "testing/process.hpp"

namespace vanto::testing {

TestCertificates::TestCertificates(const std::vector<std::string>& host_names)
    : dir_("vanto-pki"),
      ca_file_(dir_ / "ca.pem"),
      ca_dir_(dir_ / "ca-dir"),
      cert_file_(dir_ / "server.pem"),
      key_file_(dir_ / "server.key") {
  std::vector<std::string> args = {dir_.path().string()};
  args.insert(args.end(), host_names.begin(), host_names.end());
  if (run_program(dir_.path(), MAKE_TEST_CERTIFICATES, args).status != 0)
    throw std::runtime_error("make-test-certificates failed");
}

}  // namespace vanto::testing
