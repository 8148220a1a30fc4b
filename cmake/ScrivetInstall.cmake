# scrivet_install_program(TARGET): installs a program into <prefix>/lib/scrivet beside the shipped
# settings and templates, because the programs find "HelpParse.ini" beside the real path of their
# executable, and gives it a link in <prefix>/bin (a copy where links cannot be made).
function(scrivet_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${SCRIVET_INSTALL_DIR})
  set(name ${target}${CMAKE_EXECUTABLE_SUFFIX})
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK ../${SCRIVET_INSTALL_DIR}/${name} \"\${bin}/${name}\" SYMBOLIC COPY_ON_ERROR)
    message(STATUS \"Installing: \${bin}/${name} -> ../${SCRIVET_INSTALL_DIR}/${name}\")
  ")
endfunction()
