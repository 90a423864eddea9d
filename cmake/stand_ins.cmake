# Test stand-ins for the system's tools: each an executable named as the tool, alone in a
# folder of its own in the build tree, so that a test can put that folder first on PATH.

# vanto_stand_in(TOOL SOURCE): the target TOOL_stand_in, built as stand_ins/TOOL/TOOL.
function(vanto_stand_in tool source)
  set(target ${tool}_stand_in)
  add_executable(${target} ${source})
  target_compile_options(${target} PRIVATE ${VANTO_WARNINGS})
  target_link_libraries(${target} PRIVATE vanto_testing)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${tool}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/stand_ins/${tool})
endfunction()

# vanto_use_stand_in(TARGET TOOL): TARGET is built after the stand-in and is given its folder
# as the compile definition <TOOL>_STAND_IN_DIR (OPEN_STAND_IN_DIR for `open`).
function(vanto_use_stand_in target tool)
  string(TOUPPER ${tool} upper)
  add_dependencies(${target} ${tool}_stand_in)
  target_compile_definitions(${target} PRIVATE
    ${upper}_STAND_IN_DIR="$<TARGET_FILE_DIR:${tool}_stand_in>")
endfunction()
