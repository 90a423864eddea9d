// Every case of the URL Standard's conformance data: parse the input (against the base when
// there is one) and compare the serialization and every component with what the data expects.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/escape.hpp"
#include "url/conformance_tally.hpp"
#include "url/url.hpp"

namespace vanto::url {
namespace {

using Json = nlohmann::json;

// Cases that cannot pass, named as case_name() gives them, each with its reason; one that passes is
// taken off this list. None at present: no case here depends on the UTS #46 mappings that changed
// after Unicode 15.0 (ICU 72's tables), which toascii_test.cpp lists.
const std::vector<KnownFailure> KNOWN_FAILURES = {};

std::string case_name(const Json& item) {
  std::string name = quote(item["input"].get<std::string>());
  if (!item["base"].is_null()) name += " against " + quote(item["base"].get<std::string>());
  return name;
}

// What is wrong with the parse of `item`, or empty when it gives what the data expects.
std::string problem_with(const Json& item) {
  std::optional<Url> base;
  if (!item["base"].is_null()) {
    Result<Url, ParseError> parsed = Url::parse(item["base"].get<std::string>());
    if (!parsed) return "base failed: " + parsed.error().message();
    base = *parsed;
  }
  Result<Url, ParseError> url =
      Url::parse(item["input"].get<std::string>(), base ? &*base : nullptr);
  if (item.value("failure", false)) return url ? "parsed as " + quote(url->href()) : "";
  if (!url) return "failed: " + url.error().message();

  const std::pair<const char*, std::string> components[] = {
      {"href", url->href()},
      {"protocol", std::string(url->protocol())},
      {"username", std::string(url->username())},
      {"password", std::string(url->password())},
      {"host", std::string(url->host())},
      {"hostname", std::string(url->hostname())},
      {"port", std::string(url->port())},
      {"pathname", std::string(url->pathname())},
      {"search", std::string(url->search())},
      {"hash", std::string(url->hash())},
      {"origin", url->origin()},
  };
  std::string problem;
  for (const auto& [name, actual] : components) {
    if (!item.contains(name)) continue;
    const std::string expected = item[name].get<std::string>();
    if (actual != expected)
      problem += std::string(problem.empty() ? "" : ", ") + name + " " + quote(actual) +
                 " instead of " + quote(expected);
  }
  return problem;
}

TEST(UrlTestData, EveryCaseParsesAsTheStandardSays) {
  std::ifstream file(std::filesystem::path(URL_CONFORMANCE_DATA) / "urltestdata.json");
  ASSERT_TRUE(file) << "urltestdata.json not found";
  const Json items = Json::parse(file);

  ConformanceTally tally("urltestdata", KNOWN_FAILURES);
  for (const Json& item : items) {
    if (!item.is_object()) continue;  // a comment
    tally.record(case_name(item), problem_with(item));
  }
  tally.finish();
}

}  // namespace
}  // namespace vanto::url
