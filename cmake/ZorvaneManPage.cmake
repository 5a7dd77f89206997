# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DPROGRAM=... -DNAME=... -DINCLUDE=... -DOUT=... [-DCOMMANDS=ON]
#       -P ZorvaneManPage.cmake
# Writes the man page OUT (gzip -9n) of PROGRAM from its --help and
# --version with help2man, with the sections of INCLUDE. COMMANDS: a
# section per command of the help's "Commands:" table, from the command's
# own --help, so every command the program has is in its page.
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)
get_filename_component(work ${OUT} DIRECTORY)
# The helps hold "…" and Chinese: help2man and the programs run in a UTF-8
# locale, help2man's own included (--locale: in its default, C, it writes each
# byte of such a character as "?").
set(utf8 ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 LANG=C.UTF-8)
set(includes ${INCLUDE})

if(COMMANDS)
  execute_process(COMMAND ${utf8} ${PROGRAM} --help OUTPUT_VARIABLE top RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed")
  endif()
  string(REGEX REPLACE ".*\nCommands:\n" "" table "${top}")
  string(REGEX REPLACE "\n\n.*" "" table "${table}")
  # The command's words at the start of each row: up to two lower-case words
  # before its arguments (the summaries may hold anything, ';' too).
  string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*( [a-z][a-z0-9-]*)?" heads "\n${table}")
  set(section "[COMMANDS]\n")
  foreach(head ${heads})
    string(STRIP "${head}" words)
    string(REPLACE " " ";" args "${words}")
    execute_process(COMMAND ${utf8} ${PROGRAM} ${args} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${PROGRAM} ${words} --help failed")
    endif()
    # As roff: backslashes escaped, no line taken for a request.
    string(REPLACE "\\" "\\e" help "${help}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
    string(APPEND section ".SS \"${words}\"\n.nf\n${help}.fi\n")
  endforeach()
  set(commands_h2m ${OUT}.commands.h2m)
  file(WRITE ${commands_h2m} "${section}")
  list(APPEND includes ${commands_h2m})
endif()

set(include_args)
foreach(i ${includes})
  list(APPEND include_args --include=${i})
endforeach()
get_filename_component(page ${OUT} NAME_WLE)
execute_process(COMMAND ${utf8} ${HELP2MAN} --locale=C.UTF-8 --no-info --no-discard-stderr ${include_args} --output=${work}/${page} ${PROGRAM}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "help2man ${PROGRAM} failed")
endif()
execute_process(COMMAND ${GZIP} -9nf ${work}/${page} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip ${page} failed")
endif()
