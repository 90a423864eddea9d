# Each folder under <part>/src (updater, installer) is one module: a static library made of the
# folder's .cpp files, with its *_test.cpp files as one GoogleTest program beside it. A part
# names its libraries and test programs by setting, before its modules, VANTO_MODULE_PREFIX
# (libraries <prefix>_<name>; default vanto) and VANTO_TEST_PREFIX (test programs
# <test prefix><name>_tests; default none).

set(VANTO_WARNINGS -Wall -Wextra -Wpedantic -Werror)

# vanto_module(NAME [EXTRA_SOURCES files...] [DEPS targets...])
function(vanto_module name)
  cmake_parse_arguments(ARG "" "" "EXTRA_SOURCES;DEPS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/src/${name})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$|_fuzz\\.cpp$")
  if(NOT DEFINED VANTO_MODULE_PREFIX)
    set(VANTO_MODULE_PREFIX vanto)
  endif()
  set(target ${VANTO_MODULE_PREFIX}_${name})
  set(test_program ${VANTO_TEST_PREFIX}${name}_tests)
  if(sources OR ARG_EXTRA_SOURCES)
    add_library(${target} STATIC ${sources} ${ARG_EXTRA_SOURCES})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_compile_options(${target} PRIVATE ${VANTO_WARNINGS})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()

  if(VANTO_FUZZ)
    file(GLOB fuzzers CONFIGURE_DEPENDS ${dir}/*_fuzz.cpp)
    foreach(fuzzer ${fuzzers})
      get_filename_component(fuzz_name ${fuzzer} NAME_WE)
      add_executable(${fuzz_name} ${fuzzer})
      target_compile_options(${fuzz_name} PRIVATE ${VANTO_WARNINGS} -fsanitize=fuzzer)
      target_link_options(${fuzz_name} PRIVATE -fsanitize=fuzzer)
      target_link_libraries(${fuzz_name} PRIVATE ${target})
      set(seeds ${dir}/fuzz_seeds/${fuzz_name})
      add_test(NAME ${fuzz_name}
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/run-fuzzer $<TARGET_FILE:${fuzz_name}>
                ${VANTO_FUZZ_SECONDS} ${seeds})
    endforeach()
  endif()

  if(VANTO_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
    if(tests)
      add_executable(${test_program} ${tests})
      target_compile_options(${test_program} PRIVATE ${VANTO_WARNINGS})
      target_link_libraries(${test_program} PRIVATE ${target} vanto_testing GTest::gmock
        GTest::gtest_main)
      # A test that needs root and runs unprivileged says so (testing/needs_root.hpp) and counts
      # as skipped, as one that GoogleTest skipped does.
      gtest_discover_tests(${test_program} DISCOVERY_MODE PRE_TEST
        PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]|needs root, skipped: ")
    endif()
  endif()
endfunction()

# vanto_probe(NAME SOURCE FOR PROGRAM DEFINE MACRO [DEPS targets...]): a program that PROGRAM
# (a test program or a benchmark) starts, built before it and handed to it as MACRO="<its path>".
# A probe already declared for another program is built once and handed to both.
function(vanto_probe name source)
  cmake_parse_arguments(ARG "" "FOR;DEFINE" "DEPS" ${ARGN})
  if(NOT TARGET ${name})
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE ${VANTO_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  endif()
  add_dependencies(${ARG_FOR} ${name})
  target_compile_definitions(${ARG_FOR} PRIVATE ${ARG_DEFINE}="$<TARGET_FILE:${name}>")
endfunction()
