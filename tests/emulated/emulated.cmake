# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The emulated analyser for the libusb backend (a umockdev test bed). The
# programs that use it run under EMULATED_RUNNER: libumockdev-preload (as
# umockdev-wrapper), after a sanitizer's runtime in sanitizer builds.
pkg_check_modules(UMOCKDEV REQUIRED IMPORTED_TARGET umockdev-1.0)
set(EMULATED_PRELOAD libumockdev-preload.so.0)
set(EMULATED_TSAN "")
if(ZORVANE_TSAN)
  set(EMULATED_TSAN 1)
endif()
foreach(sanitizer IN ITEMS "ZORVANE_SANITIZE;asan" "ZORVANE_TSAN;tsan")
  list(GET sanitizer 0 option)
  list(GET sanitizer 1 runtime)
  if(${option})
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${runtime}.so
                    OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(EMULATED_PRELOAD "${runtime_path}:${EMULATED_PRELOAD}")
  endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/run_emulated.in ${CMAKE_CURRENT_BINARY_DIR}/run_emulated
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
               @ONLY)
set(EMULATED_RUNNER ${CMAKE_CURRENT_BINARY_DIR}/run_emulated)
add_library(zemulated STATIC ${CMAKE_CURRENT_LIST_DIR}/emulated_analyser.cpp)
target_include_directories(zemulated PUBLIC ${ZORVANE_TESTS_INCLUDE_ROOT})
target_link_libraries(zemulated PUBLIC zlink PkgConfig::UMOCKDEV)
