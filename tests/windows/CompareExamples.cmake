# Runs scrivet-gen.exe on examples/ and compares every document byte for byte with the one
# committed beside its unit (made by the Linux build).
#   cmake -DGEN=... -DEMULATOR=... -DEXAMPLES=... -DOUT=... -P CompareExamples.cmake
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND ${EMULATOR} "${GEN}" -q -o "${OUT}" "${EXAMPLES}"
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scrivet-gen failed (${status}):\n${errors}")
endif()
file(GLOB expected_documents "${EXAMPLES}/*_gen.rtf")
if(NOT expected_documents)
  message(FATAL_ERROR "no committed documents in ${EXAMPLES}")
endif()
foreach(expected IN LISTS expected_documents)
  get_filename_component(name "${expected}" NAME)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${expected}" "${OUT}/${name}"
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${OUT}/${name} differs from ${expected}")
  endif()
  message(STATUS "${name}: the same bytes")
endforeach()
