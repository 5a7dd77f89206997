# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install: the programs, the device library with its header, the
# device client for programs of others (pkg-config and CMake package), and
# the desktop integration, man pages and completion, where Debian puts them.
#
# In three components, the Debian packages of cmake/ZorvanePackage.cmake:
# Runtime (libzorvane1: the shared library), Development (libzorvane-dev:
# its link, the headers, the device client's static layers, pkg-config and
# CMake files) and Program (zorvane: the programs, their desktop files, man
# pages, completion and the udev rule). Every destination is relative, so
# cmake --install --prefix DIR writes inside DIR only.
include(CMakePackageConfigHelpers)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME Program)

set(ZORVANE_HOMEPAGE "https://github.com/zorvane/zorvane" CACHE STRING "The project's home page (AppStream, pkg-config)")
set(ZORVANE_APP_ID "io.github.zorvane.Zorvane")  # AppStream component and desktop file id
set(ZORVANE_RELEASE_DATE "2026-12-24")           # of the release PROJECT_VERSION
set(ZORVANE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Zorvane)

# The programs find libZorvane.so through the system's search path; beside
# a prefix the linker does not search, through a path relative to themselves.
list(FIND CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES ${CMAKE_INSTALL_FULL_LIBDIR} system_libdir)
set(programs zorvane-cli)
if(ZORVANE_GUI)
  list(APPEND programs analyzer)
endif()
if(system_libdir EQUAL -1)
  file(RELATIVE_PATH lib_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  set_target_properties(${programs} PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_bin}")
endif()
install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The library (SONAME libZorvane.so.1, the .so link for linking) and the
# device client over it: Zorvane::Zorvane and Zorvane::client.
set_target_properties(Zorvane PROPERTIES EXPORT_NAME Zorvane)
set_target_properties(zorvane_client PROPERTIES EXPORT_NAME client)
set_target_properties(zdevice PROPERTIES OUTPUT_NAME zorvane-device EXPORT_NAME device)
set_target_properties(zmodel PROPERTIES OUTPUT_NAME zorvane-model EXPORT_NAME model)
set_target_properties(zprotocol PROPERTIES EXPORT_NAME protocol)
set_target_properties(zorvane_header PROPERTIES EXPORT_NAME header)
set_target_properties(zorvane_exports PROPERTIES EXPORT_NAME exports)
install(TARGETS Zorvane EXPORT ZorvaneTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development)
install(TARGETS zorvane_client zdevice zmodel zprotocol zorvane_header zorvane_exports EXPORT ZorvaneTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
install(FILES usblink/include/zorvane.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)
foreach(folder protocol model device)
  file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
  install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zorvane/${folder} COMPONENT Development)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/generated/model/version.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zorvane/model
        COMPONENT Development)
install(EXPORT ZorvaneTargets NAMESPACE Zorvane:: DESTINATION ${ZORVANE_CMAKE_DIR} COMPONENT Development)
configure_package_config_file(cmake/ZorvaneConfig.cmake.in ${CMAKE_BINARY_DIR}/ZorvaneConfig.cmake
                              INSTALL_DESTINATION ${ZORVANE_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/ZorvaneConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/ZorvaneConfig.cmake ${CMAKE_BINARY_DIR}/ZorvaneConfigVersion.cmake
        DESTINATION ${ZORVANE_CMAKE_DIR} COMPONENT Development)
file(RELATIVE_PATH ZORVANE_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" ZORVANE_PC_TO_PREFIX "${ZORVANE_PC_TO_PREFIX}")
configure_file(contrib/zorvane.pc.in ${CMAKE_BINARY_DIR}/zorvane.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/zorvane.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)

# Desktop integration: menu entry, icon, the capture files' type, AppStream
# metadata, and the udev rule that lets the logged-in user open the analyser.
if(ZORVANE_GUI)
  install(FILES contrib/zorvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
          RENAME ${ZORVANE_APP_ID}.desktop)
  # 64 px drawn, the smaller sizes scaled down from it (contrib/icons/).
  foreach(size 16 32 48 64)
    set(icon contrib/icons/zorvane-${size}.png)
    if(size EQUAL 64)
      set(icon contrib/zorvane.png)
    endif()
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zorvane.png)
  endforeach()
  install(FILES contrib/zorvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES contrib/zorvane-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME zorvane.xml)
  configure_file(contrib/zorvane.metainfo.xml.in ${CMAKE_BINARY_DIR}/${ZORVANE_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${ZORVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
# Under the prefix, as distributions place it (/usr/lib/udev/rules.d); for a
# source build the README copies it to /etc/udev/rules.d. lib/, not LIBDIR:
# udev reads no multiarch folder.
install(FILES contrib/70-zorvane.rules DESTINATION lib/udev/rules.d)
install(FILES contrib/completion/zorvane-cli DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# Man pages from the programs' --help (help2man), built with them.
# Not in the sanitizer and fuzz builds, which nobody installs.
find_program(HELP2MAN help2man)
set(man_default OFF)
if(HELP2MAN AND NOT (ZORVANE_SANITIZE OR ZORVANE_TSAN OR ZORVANE_FUZZ))
  set(man_default ON)
endif()
option(ZORVANE_MAN_PAGES "Build and install the man pages (help2man)" ${man_default})
if(ZORVANE_MAN_PAGES)
  set(man_dir ${CMAKE_BINARY_DIR}/man)
  file(MAKE_DIRECTORY ${man_dir})
  set(pages)
  set(man_programs ${programs})
  if(TARGET zorvane-decode)
    list(APPEND man_programs zorvane-decode)  # sigrok's decoders' process
  endif()
  foreach(program ${man_programs})
    set(commands OFF)
    if(program STREQUAL "zorvane-cli")
      set(commands ON)
    endif()
    add_custom_command(OUTPUT ${man_dir}/${program}.1.gz
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DCOMMANDS=${commands}
              -DINCLUDE=${CMAKE_SOURCE_DIR}/contrib/man/${program}.h2m -DOUT=${man_dir}/${program}.1.gz
              -P ${CMAKE_SOURCE_DIR}/cmake/ZorvaneManPage.cmake
      DEPENDS ${program} ${CMAKE_SOURCE_DIR}/contrib/man/${program}.h2m ${CMAKE_SOURCE_DIR}/cmake/ZorvaneManPage.cmake
      COMMENT "Man page ${program}.1")
    list(APPEND pages ${man_dir}/${program}.1.gz)
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
