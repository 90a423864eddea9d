#pragma once

// What an install run is configured with: the update server's endpoint template and the public
// key that release packages are verified with. The shipped program takes both from its build
// (the CMake cache variables QUILLO_UPDATE_HOST and QUILLO_PUBLIC_KEY) and from nowhere else.

#include <string>
#include <string_view>

namespace install {

struct Settings {
  // A URL whose text holds "{{target}}", "{{arch}}" and "{{current_version}}"; parsed by each
  // run.
  std::string endpoint_template;
  // The base64 text of a minisign public-key file.
  std::string public_key;
};

// "https://" + `host` + "/update/{{target}}-{{arch}}/{{current_version}}"; `host` may end in
// ":port". Cannot fail; whether the result is a URL is the run's to find out.
std::string endpoint_template(std::string_view host);

// The settings this program was built with.
Settings build_settings();

}  // namespace install
