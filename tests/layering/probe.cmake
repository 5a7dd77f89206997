# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DCXX=... -DFLAGS=... -DSOURCE_DIR=... -DFOLDER=... -DWORK=...
#       -DINCLUDE=header -DEXPECT=builds|refused -P probe.cmake
#
# A source of FOLDER's layer holding the one line #include "INCLUDE": checked
# as the build checks the layer's files (cmake/ZorvaneIncludeCheck.cmake),
# then compiled with the layer's include root and definitions (FLAGS). Passes
# when it builds (EXPECT=builds), or when it does not and the failure names
# the header (EXPECT=refused: no other fault may stand in for the guard).
cmake_minimum_required(VERSION 3.25)
include(${FLAGS})
string(MAKE_C_IDENTIFIER "${INCLUDE}" probe_name)
set(probe ${WORK}/${probe_name}.cpp)
file(WRITE ${probe} "#include \"${INCLUDE}\"\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DFILES=${probe} -DFOLDER=${FOLDER} -DSOURCE_DIR=${SOURCE_DIR}
                        -P ${SOURCE_DIR}/cmake/ZorvaneIncludeCheck.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
set(stage "the include check")
if(rc EQUAL 0)
  set(args)
  foreach(dir ${PROBE_INCLUDES})
    list(APPEND args -I${dir})
  endforeach()
  foreach(def ${PROBE_DEFINES})
    list(APPEND args -D${def})
  endforeach()
  execute_process(COMMAND ${CXX} -std=c++20 -fPIC -fsyntax-only ${args} ${probe}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(stage "the compiler")
endif()

if(EXPECT STREQUAL "builds")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${FOLDER}/: #include \"${INCLUDE}\" should build, ${stage} refused it:\n${out}")
  endif()
  message(STATUS "${FOLDER}/: #include \"${INCLUDE}\" builds")
else()
  if(rc EQUAL 0)
    message(FATAL_ERROR "${FOLDER}/: #include \"${INCLUDE}\" builds, against the layering")
  endif()
  string(FIND "${out}" "${INCLUDE}" named)
  if(named EQUAL -1)
    message(FATAL_ERROR "${FOLDER}/: #include \"${INCLUDE}\" failed for another reason:\n${out}")
  endif()
  message(STATUS "${FOLDER}/: #include \"${INCLUDE}\" refused by ${stage}")
endif()
