# Every part is required: a copy of the tree without one part's CMakeLists.txt fails to
# configure, naming the part, and the unchanged copy configures.
#   cmake -DSOURCE_DIR=... -DWORK=... -P MissingPartTest.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/src)
file(GLOB entries RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(entry ${entries})
  if(NOT entry MATCHES "^(build.*|out|\\.git)$")
    file(COPY ${SOURCE_DIR}/${entry} DESTINATION ${WORK}/src)
  endif()
endforeach()

function(configure name expect_success)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${WORK}/src -B ${WORK}/${name} -DSCRIVET_BUILD_APP=OFF
            -DSCRIVET_BUILD_BENCH=OFF
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect_success AND NOT status EQUAL 0)
    message(FATAL_ERROR "the whole tree does not configure:\n${out}")
  endif()
  if(NOT expect_success AND status EQUAL 0)
    message(FATAL_ERROR "configured without ${name}:\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

configure(whole TRUE)
foreach(part tests/rtf rtf)
  file(RENAME ${WORK}/src/${part}/CMakeLists.txt ${WORK}/src/${part}/CMakeLists.txt.away)
  string(REPLACE "/" "_" name ${part})
  configure(${name} FALSE)
  string(FIND "${output}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the failed configure does not name ${part}:\n${output}")
  endif()
  file(RENAME ${WORK}/src/${part}/CMakeLists.txt.away ${WORK}/src/${part}/CMakeLists.txt)
endforeach()
file(REMOVE_RECURSE ${WORK})
