/*
 * Creates a throwaway certificate authority and a server certificate by running the openssl
 * command line tool in a scratch folder. The constructor does all the work: it writes the
 * extension file, runs the commands in order, then copies the CA certificate under its subject
 * hash. Any failure throws, so a constructed object has all its files.
 */
#include "testing/test_certificates.hpp"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "testing/files.hpp"

namespace vanto::testing {
namespace {

// Quotes a path for the shell, so spaces are harmless; the path must not hold a single quote
// itself.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

TestCertificates::TestCertificates() : dir_("vanto-pki") {
  const std::filesystem::path& d = dir_.path();
  ca_file_ = d / "ca.pem";
  ca_dir_ = d / "ca-dir";
  cert_file_ = d / "server.pem";
  key_file_ = d / "server.key";
  std::filesystem::create_directory(ca_dir_);
  {
    // The inner scope closes the stream, so the text is on disk before openssl reads it.
    std::ofstream ext(d / "server.ext");
    ext << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
           "basicConstraints=CA:FALSE\n"
           "keyUsage=digitalSignature\n"
           "extendedKeyUsage=serverAuth\n";
  }
  std::filesystem::path log = d / "openssl.log";
  // -nodes leaves the keys unencrypted, so openssl asks for no passphrase.
  std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  // Order matters: signing the server request needs the CA key and certificate from the first
  // command.
  std::string commands[] = {
      "openssl req -x509" + ec + " -keyout " + quoted(d / "ca.key") + " -out " + quoted(ca_file_) +
          " -days 2 -subj '/CN=vanto test CA'" +
          " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign",
      "openssl req" + ec + " -keyout " + quoted(key_file_) + " -out " + quoted(d / "server.csr") +
          " -subj '/CN=127.0.0.1'",
      "openssl x509 -req -in " + quoted(d / "server.csr") + " -CA " + quoted(ca_file_) +
          " -CAkey " + quoted(d / "ca.key") + " -CAcreateserial -days 2 -extfile " +
          quoted(d / "server.ext") + " -out " + quoted(cert_file_),
      "openssl x509 -hash -noout -in " + quoted(ca_file_) + " >" + quoted(d / "ca.hash"),
  };
  for (const std::string& command : commands) {
    // The hash command already sends its output to ca.hash; a second redirection would leave that
    // file empty.
    bool prints = command.find('>') != std::string::npos;
    std::string logged = command + (prints ? "" : " >>" + quoted(log)) + " 2>>" + quoted(log);
    if (std::system(logged.c_str()) != 0)
      throw std::runtime_error("openssl failed: " + command + "\n" + read_file(log));
  }
  std::string hash = read_file(d / "ca.hash");
  while (!hash.empty() && (hash.back() == '\n' || hash.back() == '\r')) hash.pop_back();
  if (hash.empty()) throw std::runtime_error("openssl printed no subject hash");
  // OpenSSL finds a CA in a folder by file name, the subject hash plus a counter that starts at 0.
  std::filesystem::copy_file(ca_file_, ca_dir_ / (hash + ".0"));
}

}  // namespace vanto::testing
