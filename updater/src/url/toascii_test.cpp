// Every case of the domain-to-ASCII conformance data, through the host parser of a special URL
// both directly and as the host of "https://{input}/x".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/escape.hpp"
#include "url/conformance_tally.hpp"
#include "url/host.hpp"
#include "url/url.hpp"

namespace vanto::url {
namespace {

using Json = nlohmann::json;

// ICU 72 carries the UTS #46 tables of Unicode 15.0; the data follows later versions, which
// changed the status of these code points. Each must keep failing: one that passes is taken
// off this list.
const KnownFailure KNOWN_FAILURES[] = {
    {quote("\u1E9E.com"), "U+1E9E maps to \"ss\" in Unicode 15.0, to U+00DF later"},
    {quote("\u1E9E.foo.com"), "U+1E9E maps to \"ss\" in Unicode 15.0, to U+00DF later"},
    {quote("\u04C0.com"), "U+04C0 is disallowed in Unicode 15.0, mapped to U+04CF later"},
    {quote("\u2183.com"), "U+2183 is disallowed in Unicode 15.0, mapped to U+2184 later"},
    {quote("\U0002F868.com"), "U+2F868 is disallowed in Unicode 15.0, mapped to U+36FC later"},
    {quote("look\u180Eout.net"), "U+180E is disallowed in Unicode 15.0, ignored later"},
    {quote("look\u206Bout.net"), "U+206B is disallowed in Unicode 15.0, ignored later"},
};

// What is wrong with the conversion of `item`, or empty when it gives what the data expects.
std::string problem_with(const Json& item) {
  const std::string input = item["input"].get<std::string>();
  Result<std::string, ParseError> host = parse_host(input, false);
  Result<Url, ParseError> url = Url::parse("https://" + input + "/x");
  if (item["output"].is_null()) {
    if (host) return "host parsed as " + quote(*host);
    if (url) return "URL parsed as " + quote(url->href());
    return "";
  }
  const std::string expected = item["output"].get<std::string>();
  if (!host) return "host failed: " + host.error().message();
  if (*host != expected) return "host " + quote(*host) + " instead of " + quote(expected);
  if (!url) return "URL failed: " + url.error().message();
  if (url->href() != "https://" + expected + "/x" || url->host() != expected ||
      url->hostname() != expected || url->pathname() != "/x")
    return "URL " + quote(url->href());
  return "";
}

TEST(ToAscii, EveryCaseConvertsAsTheStandardSays) {
  std::ifstream file(std::filesystem::path(URL_CONFORMANCE_DATA) / "toascii.json");
  ASSERT_TRUE(file) << "toascii.json not found";
  const Json items = Json::parse(file);

  ConformanceTally tally("toascii", KNOWN_FAILURES);
  for (const Json& item : items) {
    if (!item.is_object()) continue;  // a comment
    tally.record(quote(item["input"].get<std::string>()), problem_with(item));
  }
  tally.finish();
}

}  // namespace
}  // namespace vanto::url
