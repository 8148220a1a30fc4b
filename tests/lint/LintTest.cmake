# scripts/lint.sh on a small tree with one line of each kind, allowed and forbidden, then on the
# source tree itself, which must keep the rules.
#   cmake -DSOURCE_DIR=... -DWORK=... -P LintTest.cmake
set(lint ${SOURCE_DIR}/scripts/lint.sh)
file(REMOVE_RECURSE ${WORK})

# file -> lines; the expected findings below name the forbidden ones.
set(files
  "platform/a.h|#include \"platform/Text.h\"\n#include \"components/qvCommon.h\""
  "components/b.cpp|#include \"platform/Text.h\"\n#include \"generator/Help_Parser.h\""
  "generator/c.cpp|#include \"components/qvINI_File.h\"\n#include \"rtf/Reader.h\"\n#include <string>"
  "rtf/d.cpp|#include \"rtf/Reader.h\"\n#include \"components/qvCommon.h\""
  "project/e.cpp|#include \"rtf/Reader.h\"\n#include \"cli/Options.h\""
  "html/f.cpp|#include \"project/P.h\"\n#include \"app/RtfView.h\""
  "cli/g.cpp|#include \"html/H.h\"\n#include \"app/X.h\"\n#include \"Local.h\""
  "cli/h.h|  #  include <QString>"
  "tests/rtf/i.cpp|#include <QtCore/QObject>\n#include <queue>"
  "tests/app/j.cpp|#include <QWidget>"
  "app/k.cpp|#include <QWidget>\n#include \"cli/Options.h\""
)
foreach(entry ${files})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 text)
  string(REPLACE "\\n" "\n" text "${text}")
  file(WRITE ${WORK}/${name} "${text}\n")
endforeach()

set(expected
  "platform/a.h:2: error: platform/ includes from components/"
  "components/b.cpp:2: error: components/ includes from generator/"
  "generator/c.cpp:2: error: generator/ includes from rtf/"
  "rtf/d.cpp:2: error: rtf/ includes from components/"
  "project/e.cpp:2: error: project/ includes from cli/"
  "html/f.cpp:2: error: html/ includes from app/"
  "cli/g.cpp:2: error: cli/ includes from app/"
  "cli/h.h:1: error: Qt outside app/"
  "tests/rtf/i.cpp:1: error: Qt outside app/"
)
execute_process(COMMAND bash ${lint} ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(status EQUAL 0)
  message(FATAL_ERROR "lint passed a tree that breaks the rules:\n${out}")
endif()
foreach(line ${expected})
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "lint did not report \"${line}\":\n${out}")
  endif()
endforeach()
string(REGEX MATCHALL "error:" errors "${out}")
list(LENGTH errors count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
  message(FATAL_ERROR "lint reported ${count} errors, ${wanted} expected:\n${out}")
endif()

execute_process(COMMAND bash ${lint} ${SOURCE_DIR} RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the source tree breaks the include rules:\n${out}")
endif()
file(REMOVE_RECURSE ${WORK})
