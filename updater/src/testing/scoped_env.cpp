/*
 * Puts a variable's old value on a list before changing it, whether the change comes from the
 * constructor or from clear_proxies, and plays the list back on destruction.
 */
#include "testing/scoped_env.hpp"

#include <stdlib.h>

#include <cstdlib>

namespace vanto::testing {
namespace {

void apply(const std::string& name, const std::optional<std::string>& value) {
  if (value)
    ::setenv(name.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name.c_str());
}

}  // namespace

ScopedEnv::ScopedEnv(std::initializer_list<Setting> settings) {
  for (const auto& [name, value] : settings) set(name, value);
}

ScopedEnv::~ScopedEnv() {
  // Newest first matters when a name is set twice: going from A to B to C saves A and B, and only
  // the backward walk ends on A.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) apply(it->first, it->second);
}

void ScopedEnv::set(const std::string& name, const std::optional<std::string>& value) {
  const char* old = std::getenv(name.c_str());
  saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  apply(name, value);
}

void clear_proxies(ScopedEnv& env) {
  for (const char* name : PROXY_VARIABLES) env.set(name, std::nullopt);
}

}  // namespace vanto::testing
