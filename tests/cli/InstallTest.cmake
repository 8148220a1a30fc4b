# Installs the build into a fresh prefix and runs the installed program through its link in
# <prefix>/bin: it must find the shipped settings beside its real path in <prefix>/lib/scrivet.
# Arguments: -DBUILD_DIR=... -DPREFIX=... -DSOURCE_DIR=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()
foreach(file scrivet-gen HelpParse.ini Header.rtf Classes.rtf ClassMethod.rtf UnitMethod.rtf
        c_Example.rtf u_Example.rtf pme_header.rtf Unit_pme_header_C.rtf Unit_pme_header_R.rtf
        Published.bmp Protected.bmp ReadOnly.bmp Abstract.bmp guide.html)
  if(NOT EXISTS "${PREFIX}/lib/scrivet/${file}")
    message(FATAL_ERROR "not installed: lib/scrivet/${file}")
  endif()
endforeach()
if(NOT IS_SYMLINK "${PREFIX}/bin/scrivet-gen")
  message(FATAL_ERROR "bin/scrivet-gen is no link")
endif()
# The window, in builds that have it, is installed the same way.
if(EXISTS "${BUILD_DIR}/bin/scrivet")
  if(NOT EXISTS "${PREFIX}/lib/scrivet/scrivet" OR NOT IS_SYMLINK "${PREFIX}/bin/scrivet")
    message(FATAL_ERROR "the window is not installed as lib/scrivet/scrivet with a link in bin")
  endif()
endif()
execute_process(COMMAND "${PREFIX}/bin/scrivet-gen" --stdout -q "${SOURCE_DIR}/examples/Gauges.pas"
                OUTPUT_FILE "${PREFIX}/Gauges_gen.rtf" RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the installed scrivet-gen failed: ${ran}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${PREFIX}/Gauges_gen.rtf"
                        "${SOURCE_DIR}/examples/Gauges_gen.rtf" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the installed scrivet-gen wrote another document")
endif()
file(REMOVE_RECURSE "${PREFIX}")
