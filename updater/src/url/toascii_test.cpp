// Every case of the domain-to-ASCII conformance data, through the host parser of a special URL
// both directly and as the host of "https://{input}/x".

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/escape.hpp"
#include "testing/scratch_dir.hpp"
#include "url/host.hpp"
#include "url/url.hpp"

namespace vanto::url {
namespace {

using Json = nlohmann::json;

struct KnownFailure {
  std::string input;
  std::string reason;
};

// ICU 72 carries the UTS #46 tables of Unicode 15.0; the data follows later versions, which
// changed the status of these code points. Each must keep failing: one that passes is taken
// off this list.
const KnownFailure KNOWN_FAILURES[] = {
    {"\u1E9E.com", "U+1E9E maps to \"ss\" in Unicode 15.0, to U+00DF later"},
    {"\u1E9E.foo.com", "U+1E9E maps to \"ss\" in Unicode 15.0, to U+00DF later"},
    {"\u04C0.com", "U+04C0 is disallowed in Unicode 15.0, mapped to U+04CF later"},
    {"\u2183.com", "U+2183 is disallowed in Unicode 15.0, mapped to U+2184 later"},
    {"\U0002F868.com", "U+2F868 is disallowed in Unicode 15.0, mapped to U+36FC later"},
    {"look\u180Eout.net", "U+180E is disallowed in Unicode 15.0, ignored later"},
    {"look\u206Bout.net", "U+206B is disallowed in Unicode 15.0, ignored later"},
};

const KnownFailure* known_failure(const std::string& input) {
  for (const KnownFailure& known : KNOWN_FAILURES)
    if (known.input == input) return &known;
  return nullptr;
}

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
  std::ifstream file(testing::shared_data_dir() / "toascii.json");
  ASSERT_TRUE(file) << "toascii.json not found";
  const Json items = Json::parse(file);

  std::size_t cases = 0, passed = 0, known_seen = 0;
  std::vector<std::string> failures, known_now_passing;
  for (const Json& item : items) {
    if (!item.is_object()) continue;  // a comment
    ++cases;
    const std::string input = item["input"].get<std::string>();
    const std::string problem = problem_with(item);
    const KnownFailure* known = known_failure(input);
    known_seen += known != nullptr;
    if (problem.empty()) {
      ++passed;
      if (known) known_now_passing.push_back(quote(input));
    } else if (known) {
      std::cout << "  known failure " << quote(input) << " (" << known->reason << "): " << problem
                << "\n";
    } else {
      failures.push_back(quote(input) + ": " + problem);
    }
  }

  std::cout << "toascii: " << passed << " of " << cases << " cases passed\n";
  for (const std::string& failure : failures) std::cout << "  failed " << failure << "\n";
  for (const std::string& name : known_now_passing)
    std::cout << "  known failure now passes, take it off the list: " << name << "\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " unexpected failures";
  EXPECT_TRUE(known_now_passing.empty());
  EXPECT_EQ(known_seen, std::size(KNOWN_FAILURES)) << "a listed failure is not in the data";
}

}  // namespace
}  // namespace vanto::url
