#include "check/endpoint_url.hpp"

#include <gtest/gtest.h>

#include "url/url.hpp"

namespace vanto_updater {
namespace {

using vanto::semver::Version;

// The endpoint as the configuration holds it: parsed, so braces in its path are encoded.
std::string stored(const char* endpoint) { return vanto::url::Url::parse(endpoint)->href(); }

TEST(EndpointUrl, FillsEveryPlaceholderInBothForms) {
  struct Case {
    const char* endpoint;
    const char* version;
    const char* target;
    const char* filled;
  };
  const Case cases[] = {
      {"https://u.example/update/{{target}}-{{arch}}/{{current_version}}", "0.0.0", "macos",
       "https://u.example/update/macos-x86_64/0.0.0"},
      {"https://u.example/{{current_version}}?v={{current_version}}", "1.2.3+build.7", "macos",
       "https://u.example/1.2.3%2Bbuild.7?v=1.2.3%2Bbuild.7"},
      {"https://u.example/{{target}}/{{target}}?t={{target}}&a={{arch}}", "0.0.0", "macos",
       "https://u.example/macos/macos?t=macos&a=x86_64"},
      // Text put in by an earlier step is searched by the later ones.
      {"https://u.example/{{target}}", "0.0.0", "os-{{arch}}", "https://u.example/os-x86_64"},
      // Matching is exact: lower-case escapes are not the placeholder.
      {"https://u.example/%7b%7btarget%7d%7d/{{target}}", "0.0.0", "macos",
       "https://u.example/%7b%7btarget%7d%7d/macos"},
  };
  for (const Case& c : cases) {
    std::string version = encode_version(*Version::parse(c.version));
    EXPECT_EQ(fill_placeholders(stored(c.endpoint), version, c.target, "x86_64"), c.filled)
        << c.endpoint;
  }
}

TEST(EndpointUrl, EncodesOnlyControlsPlusAndNonAsciiOfTheVersion) {
  EXPECT_EQ(encode_version(*Version::parse("1.2.3-rc.1+build.7")), "1.2.3-rc.1%2Bbuild.7");
  EXPECT_EQ(encode_version(*Version::parse("1.0.0+a-b.0")), "1.0.0%2Ba-b.0");
}

}  // namespace
}  // namespace vanto_updater
