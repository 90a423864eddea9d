/*
 * Fills an endpoint's placeholders by plain text replacement. The version is expected already
 * encoded by encode_version, while target and arch go in as given.
 */
#include "check/endpoint_url.hpp"

#include "url/percent_encode.hpp"

namespace vanto_updater {
namespace {

// A bare "+" in a query is commonly read as a space, so 1.2.3+build.7 goes in as 1.2.3%2Bbuild.7.
constexpr vanto::url::AsciiSet VERSION_SET = vanto::url::C0_CONTROL_SET.add('+');

// Every match of `from`, left to right and not overlapping, replaced by `to`.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  // `from` must not be empty: find would match at 0 each time and the loop would not end.
  for (std::size_t at; (at = text.find(from)) != std::string_view::npos;) {
    out.append(text.substr(0, at)).append(to);
    text.remove_prefix(at + from.size());
  }
  return out.append(text);
}

}  // namespace

std::string encode_version(const vanto::semver::Version& version) {
  std::string encoded;
  vanto::url::percent_encode(version.to_string(), VERSION_SET, encoded);
  return encoded;
}

std::string fill_placeholders(std::string endpoint, std::string_view encoded_version,
                              std::string_view target, std::string_view arch) {
  // Parsing a URL encodes the braces in its path but leaves those in its query, so both forms
  // occur.
  const std::pair<std::string_view, std::string_view> replacements[] = {
      {"%7B%7Bcurrent_version%7D%7D", encoded_version},
      {"%7B%7Btarget%7D%7D", target},
      {"%7B%7Barch%7D%7D", arch},
      {"{{current_version}}", encoded_version},
      {"{{target}}", target},
      {"{{arch}}", arch},
  };
  for (const auto& [placeholder, value] : replacements)
    endpoint = replace_all(endpoint, placeholder, value);
  return endpoint;
}

}  // namespace vanto_updater
