# The installer's build-time settings, as cache variables: the update server's host and the
# public key that release packages are verified with. The program reads them from the build
# alone, through one generated header; nothing at run time (environment, arguments) changes
# them. The defaults make a build without settings of its own fail clearly when it runs: the
# host lies under the reserved .invalid domain, which never resolves, and the key's secret half
# does not exist, so no package verifies.

set(QUILLO_UPDATE_HOST "updates.quillo.invalid" CACHE STRING
    "The update server's host, with an optional :port; the endpoint is https://<host>/update/...")
# Made once with `minisign -G -W`; the secret key was destroyed at once, unseen by anyone.
set(QUILLO_PUBLIC_KEY
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgRTk2MUNCODQ1NjkzMzYwNgpSV1FHTnBOV2hNdGg2WjBrT09NUkpEcDF3Q0dnWXBwQ3FPNlUzb3VKN1VleGNCMXh1RnZOVVhQdwo="
    CACHE STRING "The base64 text of the minisign public-key file that verifies release packages")

include(${CMAKE_CURRENT_LIST_DIR}/public_key_check.cmake)

if(QUILLO_UPDATE_HOST STREQUAL "")
  message(FATAL_ERROR "QUILLO_UPDATE_HOST is empty: give the update server's host")
endif()
vanto_check_public_key(QUILLO_PUBLIC_KEY "${QUILLO_PUBLIC_KEY}")

# vanto_build_settings_header(OUTPUT): writes the settings into OUTPUT as C++ string literals.
function(vanto_build_settings_header output)
  string(REPLACE "\\" "\\\\" host "${QUILLO_UPDATE_HOST}")
  string(REPLACE "\"" "\\\"" host "${host}")
  string(REPLACE "\n" "\\n" host "${host}")
  set(QUILLO_UPDATE_HOST_LITERAL "\"${host}\"")
  set(QUILLO_PUBLIC_KEY_LITERAL "\"${QUILLO_PUBLIC_KEY}\"")
  configure_file(${PROJECT_SOURCE_DIR}/installer/build_settings.hpp.in ${output} @ONLY)
endfunction()
