#pragma once

// The update engine's one error enumeration. Each fallible engine operation returns its result
// or an `Error`; the variants that wrap a platform failure are transparent: they show that
// failure's message and report that failure's own cause.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "base64/decode_error.hpp"
#include "core/failure.hpp"
#include "core/io_error.hpp"
#include "http/http_error.hpp"
#include "http/types_error.hpp"
#include "json/json_error.hpp"
#include "minisign/minisign_error.hpp"
#include "semver/parse_error.hpp"
#include "tempfile/persist_error.hpp"
#include "url/parse_error.hpp"

namespace vanto_updater {

class Error final : public vanto::Failure {
 public:
  // The variants, in their fixed order; new ones go at the end.
  enum class Kind : std::uint8_t {
    EmptyEndpoints,
    Io,
    Semver,
    Serialization,
    ReleaseNotFound,
    UnsupportedArch,
    UnsupportedUpdateFormat,
    UnsupportedOs,
    FailedToDetermineExtractPath,
    UrlParse,
    TargetNotFound,
    Network,
    Minisign,
    Base64,
    SignatureUtf8,
    TempDirNotOnSameMountPoint,
    Request,
    Http,
    PersistError,
  };

  // The variants without payload.
  static Error empty_endpoints() { return Error(Kind::EmptyEndpoints); }
  static Error release_not_found() { return Error(Kind::ReleaseNotFound); }
  static Error unsupported_arch() { return Error(Kind::UnsupportedArch); }
  static Error unsupported_update_format() { return Error(Kind::UnsupportedUpdateFormat); }
  static Error unsupported_os() { return Error(Kind::UnsupportedOs); }
  static Error failed_to_determine_extract_path() {
    return Error(Kind::FailedToDetermineExtractPath);
  }
  static Error temp_dir_not_on_same_mount_point() {
    return Error(Kind::TempDirNotOnSameMountPoint);
  }

  // The variants that hold a text.
  static Error target_not_found(std::string platform_key) {
    return Error(Kind::TargetNotFound, std::move(platform_key));
  }
  static Error network(std::string description) {
    return Error(Kind::Network, std::move(description));
  }
  static Error signature_utf8(std::string base64_text) {
    return Error(Kind::SignatureUtf8, std::move(base64_text));
  }

  // The conversions from each wrapped failure kind.
  Error(vanto::IoError error) : kind_(Kind::Io), payload_(std::move(error)) {}
  Error(vanto::semver::ParseError error) : kind_(Kind::Semver), payload_(std::move(error)) {}
  Error(vanto::json::JsonError error) : kind_(Kind::Serialization), payload_(std::move(error)) {}
  Error(vanto::url::ParseError error) : kind_(Kind::UrlParse), payload_(std::move(error)) {}
  Error(vanto::minisign::MinisignError error) : kind_(Kind::Minisign), payload_(std::move(error)) {}
  Error(vanto::base64::DecodeError error) : kind_(Kind::Base64), payload_(std::move(error)) {}
  Error(vanto::http::HttpError error) : kind_(Kind::Request), payload_(std::move(error)) {}
  Error(vanto::http::TypesError error) : kind_(Kind::Http), payload_(std::move(error)) {}
  Error(vanto::PersistError error) : kind_(Kind::PersistError), payload_(std::move(error)) {}

  Error(Error&&) noexcept = default;
  Error& operator=(Error&&) noexcept = default;

  Kind kind() const noexcept { return kind_; }
  // The variant's name, as the debug text shows it: "EmptyEndpoints", "Io", ...
  std::string_view name() const noexcept;
  // The payload of a text variant (`TargetNotFound`, `Network`, `SignatureUtf8`), else null.
  const std::string* text() const noexcept { return std::get_if<std::string>(&payload_); }
  // The wrapped failure of type `T`, or null when this variant holds no such failure.
  template <class T>
  const T* wrapped() const noexcept {
    return std::get_if<T>(&payload_);
  }

  std::string message() const override;
  const vanto::Failure* cause() const noexcept override;

 protected:
  std::string debug_text(vanto::DebugStyle style) const override;

 private:
  explicit Error(Kind kind) : kind_(kind) {}
  Error(Kind kind, std::string text) : kind_(kind), payload_(std::move(text)) {}

  // The wrapped failure, or null for the engine's own variants.
  const vanto::Failure* wrapped_failure() const noexcept;

  Kind kind_;
  std::variant<std::monostate, std::string, vanto::IoError, vanto::semver::ParseError,
               vanto::json::JsonError, vanto::url::ParseError, vanto::minisign::MinisignError,
               vanto::base64::DecodeError, vanto::http::HttpError, vanto::http::TypesError,
               vanto::PersistError>
      payload_;
};

}  // namespace vanto_updater
