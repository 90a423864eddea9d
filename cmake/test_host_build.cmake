# The installer as shipped, built for the end-to-end test: its update host is the test's own
# name (the test's proxy carries it to the release server that the test starts), and its key
# is a pair made when the build tree is first configured, whose secret half stays in the build
# tree for the test to sign its releases with.
#
# vanto_test_host_installer(TARGET DIR HOST): the program TARGET, laid out as
# DIR/quillo.app/Contents/MacOS/quillo beside its Info.plist, with the update host HOST and the
# key pair DIR/key/minisign.pub and DIR/key/minisign.key.

function(vanto_test_release_key dir out)
  if(NOT EXISTS ${dir}/minisign.pub OR NOT EXISTS ${dir}/minisign.key)
    find_program(VANTO_MINISIGN minisign REQUIRED)
    file(REMOVE_RECURSE ${dir})
    file(MAKE_DIRECTORY ${dir})
    execute_process(COMMAND ${VANTO_MINISIGN} -G -W -p ${dir}/minisign.pub -s ${dir}/minisign.key
                    RESULT_VARIABLE made OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT made EQUAL 0)
      message(FATAL_ERROR "minisign could not make the test key pair: ${errors}")
    endif()
  endif()
  find_program(VANTO_BASE64_TOOL base64 REQUIRED)
  execute_process(COMMAND ${VANTO_BASE64_TOOL} -w0 ${dir}/minisign.pub
                  OUTPUT_VARIABLE key RESULT_VARIABLE encoded)
  if(NOT encoded EQUAL 0)
    message(FATAL_ERROR "cannot read the test key ${dir}/minisign.pub")
  endif()
  set(${out} ${key} PARENT_SCOPE)
endfunction()

function(vanto_test_host_installer target dir host)
  vanto_test_release_key(${dir}/key public_key)
  vanto_check_public_key(TEST_PUBLIC_KEY "${public_key}")
  # The shipped program's settings header, for this host and key.
  set(QUILLO_UPDATE_HOST ${host})
  set(QUILLO_PUBLIC_KEY ${public_key})
  vanto_build_settings_header(${dir}/generated/build_settings.hpp)

  # The shipped entry and settings, compiled again over the installer's libraries. This
  # program's own copy of the settings is linked first, so the libraries' copy (its every
  # symbol already defined) is never taken from its archive.
  add_executable(${target} ${PROJECT_SOURCE_DIR}/installer/src/main.cpp
                 ${PROJECT_SOURCE_DIR}/installer/src/install/settings.cpp)
  target_compile_options(${target} PRIVATE ${VANTO_WARNINGS})
  target_include_directories(${target} PRIVATE ${dir}/generated)
  target_link_libraries(${target} PRIVATE installer_app)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME quillo
    RUNTIME_OUTPUT_DIRECTORY ${dir}/quillo.app/Contents/MacOS)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_BINARY_DIR}/Info.plist
            ${dir}/quillo.app/Contents/Info.plist
    VERBATIM)
endfunction()
