# The check of a minisign public key given as the base64 text of its key file: two lines, the
# second the base64 of 42 bytes beginning "Ed" (the algorithm), then the key id and the key.
# The check parses the key rather than counting its characters: minisign writes the key id in
# its comment line without leading zeros, so some keys are shorter than 152 characters.
#
# At configure time: include() this file and call vanto_check_public_key(NAME KEY).
# As a script, for the tests: cmake -DKEY=<text> -P public_key_check.cmake
# Both end in a fatal error naming the fault of a malformed key.

# Sets `out` to what the base64 `text` decodes to, run through `filter` (a command, or none),
# or to "" when `text` is not base64 with its padding.
function(vanto_base64_decode text out)
  find_program(VANTO_BASE64_TOOL base64 REQUIRED)
  set(${out} "" PARENT_SCOPE)
  string(LENGTH "${text}" length)
  math(EXPR misfit "${length} % 4")
  if(NOT text MATCHES "^[A-Za-z0-9+/]+=?=?$" OR NOT misfit EQUAL 0)
    return()
  endif()
  set(filter ${ARGN})
  if(filter)
    set(filter COMMAND ${filter})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${text}"
                  COMMAND ${VANTO_BASE64_TOOL} -d ${filter}
                  OUTPUT_VARIABLE decoded RESULTS_VARIABLE statuses ERROR_QUIET)
  foreach(status ${statuses})
    if(NOT status EQUAL 0)
      return()
    endif()
  endforeach()
  set(${out} "${decoded}" PARENT_SCOPE)
endfunction()

function(vanto_check_public_key name key)
  vanto_base64_decode("${key}" key_file)
  if(key_file STREQUAL "")
    message(FATAL_ERROR "${name} is not base64 text (the text of a minisign public-key file "
                        "such as minisign.pub, encoded as one base64 line): \"${key}\"")
  endif()

  # The key line is the second line; a carriage return before its line break is allowed.
  string(FIND "${key_file}" "\n" first_break)
  if(first_break EQUAL -1)
    message(FATAL_ERROR "${name} is not a minisign public-key file: it has one line, not two "
                        "(a comment and the key)")
  endif()
  math(EXPR key_start "${first_break} + 1")
  string(SUBSTRING "${key_file}" ${key_start} -1 key_line)
  string(FIND "${key_line}" "\n" second_break)
  string(SUBSTRING "${key_line}" 0 ${second_break} key_line)
  string(REGEX REPLACE "\r$" "" key_line "${key_line}")

  find_program(VANTO_OD_TOOL od REQUIRED)
  vanto_base64_decode("${key_line}" key_hex ${VANTO_OD_TOOL} -An -v -tx1)
  string(REGEX REPLACE "[ \n]" "" key_hex "${key_hex}")
  string(LENGTH "${key_hex}" hex_digits)
  if(NOT hex_digits EQUAL 84)
    message(FATAL_ERROR "${name} is not a minisign public-key file: its key line does not hold "
                        "the 42 bytes of an algorithm, a key id and an Ed25519 key: "
                        "\"${key_line}\"")
  endif()
  if(NOT key_hex MATCHES "^4564")
    message(FATAL_ERROR "${name} is not a minisign public-key file: its key line does not begin "
                        "with the algorithm \"Ed\"")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  vanto_check_public_key(KEY "${KEY}")
  message(STATUS "the key is a minisign public key")
endif()
