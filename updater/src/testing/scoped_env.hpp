#pragma once

// Environment variables set or removed for one test and put back as they were afterwards.

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vanto::testing {

class ScopedEnv {
 public:
  // Each pair names a variable and its value for the test; nullopt removes the variable.
  using Setting = std::pair<std::string, std::optional<std::string>>;
  ScopedEnv(std::initializer_list<Setting> settings);
  // Restores every variable to what it held before, in reverse order.
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  // Sets or removes one more variable, restored with the others.
  void set(const std::string& name, const std::optional<std::string>& value);

 private:
  std::vector<Setting> saved_;
};

// The proxy variables that libcurl reads, in both letter cases.
inline constexpr const char* PROXY_VARIABLES[] = {"http_proxy",  "HTTP_PROXY", "https_proxy",
                                                  "HTTPS_PROXY", "all_proxy",  "ALL_PROXY",
                                                  "no_proxy",    "NO_PROXY"};

// Removes every proxy variable, so that requests to 127.0.0.1 go there directly.
void clear_proxies(ScopedEnv& env);

}  // namespace vanto::testing
