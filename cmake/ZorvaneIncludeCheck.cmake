# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DFILES=a.cpp;b.h -DSOURCE_DIR=... [-DFOLDER=...] [-DSTAMP=...] -P ZorvaneIncludeCheck.cmake
#
# Refuses the includes of ours that a layer's include root cannot stop,
# because the compiler looks for a quoted include beside the including file
# before it looks on the include path:
#   - an include that climbs ("../app/glitch.h", "<../model/x.h>");
#   - a quoted include with a folder that resolves beside the file
#     ("qt/frm_main.h" in model/ finds model/qt/frm_main.h).
# Our includes name a header from the top of the tree ("model/main_form.h"),
# which only the include root can resolve. FOLDER: the folder, relative to
# SOURCE_DIR, the files count as sitting in (default: where they are).
# Writes STAMP when every file passes; fails naming each refused include.
cmake_minimum_required(VERSION 3.25)
set(refused)
foreach(file ${FILES})
  if(DEFINED FOLDER)
    set(beside ${SOURCE_DIR}/${FOLDER})
  else()
    get_filename_component(beside ${file} DIRECTORY)
  endif()
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    string(REGEX MATCH "include[ \t]*([<\"])([^>\"]*)" _ "${line}")
    set(delimiter "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    set(closing "\"")
    if(delimiter STREQUAL "<")
      set(closing ">")
    endif()
    if(path MATCHES "(^|/)\\.\\.(/|$)")
      list(APPEND refused "${file}: #include ${delimiter}${path}${closing}: climbs out of its folder; name the header from the top of the tree")
    elseif(delimiter STREQUAL "\"" AND path MATCHES "/" AND EXISTS ${beside}/${path})
      list(APPEND refused "${file}: #include \"${path}\": resolves beside the file, past the layer's include root; name the header from the top of the tree")
    endif()
  endforeach()
endforeach()
if(refused)
  list(JOIN refused "\n" text)
  message(FATAL_ERROR "Includes against the layering:\n${text}")
endif()
if(DEFINED STAMP)
  file(TOUCH ${STAMP})
endif()
