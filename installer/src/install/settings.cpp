/*
 * Puts a run's settings together from two build constants, the host being wrapped into a URL
 * template.
 */
#include "install/settings.hpp"

#include "build_settings.hpp"

namespace install {

std::string endpoint_template(std::string_view host) {
  return "https://" + std::string(host) + "/update/{{target}}-{{arch}}/{{current_version}}";
}

Settings build_settings() {
  return Settings{.endpoint_template = endpoint_template(BUILD_UPDATE_HOST),
                  .public_key = BUILD_PUBLIC_KEY};
}

}  // namespace install
