# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/package: three Debian packages with CPack's DEB generator, one per
# install component (cmake/ZorvaneInstall.cmake), from what cmake --install
# puts in place under /usr: libzorvane1_<version>_amd64.deb (the library,
# named for its SONAME libZorvane.so.1), libzorvane-dev_<version>_amd64.deb
# and zorvane_<version>_amd64.deb (the programs).
set(ZORVANE_MAINTAINER "The Zorvane developers <developers@zorvane.org>" CACHE STRING "Maintainer of the Debian package")

# Debian's files of each package: its copyright (machine-readable, SPDX
# licence names) and its changelog, under /usr/share/doc/<package>.
set(deb_changelog ${CMAKE_BINARY_DIR}/debian/changelog)
configure_file(contrib/debian/changelog ${deb_changelog} COPYONLY)
add_custom_command(OUTPUT ${deb_changelog}.gz
  COMMAND gzip -9nc ${deb_changelog} > ${deb_changelog}.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/contrib/debian/changelog)
add_custom_target(debian_changelog ALL DEPENDS ${deb_changelog}.gz)
foreach(package libzorvane1 libzorvane-dev zorvane)
  if(package STREQUAL "libzorvane1")
    set(component Runtime)
  elseif(package STREQUAL "libzorvane-dev")
    set(component Development)
  else()
    set(component Program)
  endif()
  install(FILES contrib/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  install(FILES ${deb_changelog}.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} RENAME changelog.gz
          COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zorvane developers")
set(CPACK_PACKAGE_CONTACT ${ZORVANE_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL ${ZORVANE_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZORVANE_MAINTAINER})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Development Program)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libzorvane1)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libzorvane-dev)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME zorvane)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# Each package depends on the one below it, of this very version.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS Runtime)
set(CPACK_COMPONENT_PROGRAM_DEPENDS Runtime)
# The window's texts are Chinese: without a CJK font they show as boxes.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
# The Python module is built for the system's interpreter (its ABI tag in the
# file name), and hands out numpy arrays; its batch runs on Dask.
if(ZORVANE_PYTHON)
  set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS
      "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}~), python3 (<< ${Python3_VERSION_MAJOR}.${Python3_NEXT_MINOR}), python3-numpy")
  set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS "python3-distributed")
endif()
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "device library of the Zorvane USB logic analyser
libZorvane is the device library of the Zorvane 16-channel USB logic analyser
(USB 4707:2143): four C exports that set the analyser up and read and write
its pipes, over libusb, with a simulated analyser (ZORVANE_KIT=sim).")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "device library of the Zorvane USB logic analyser (development files)
The header zorvane.h and the link of libZorvane, the device client's static
libraries and headers (capture without the window), pkg-config zorvane and
the CMake package Zorvane (Zorvane::Zorvane, Zorvane::client).")
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION "program of the Zorvane USB logic analyser
The window captures the 16 channels of the Zorvane USB logic analyser (USB
4707:2143) and shows them as waveforms with named channels and buses,
cursors, zoom and edge search; it decodes RS232, I2C and SPI, measures
frequencies, checks for glitches and saves and exports captures (CSV, raw
samples, VCD and sigrok sessions for GTKWave and PulseView).
.
zorvane-cli captures, decodes and converts captures on the command line; the
Python module zorvane gives scripts the captures as numpy arrays, the decoders
and the running window (analyzer --remote). A udev rule lets the logged-in
user open the analyser.")
# Dependencies from the programs' and the library's ELF files.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The programs link libZorvane.so.1 of the libzorvane1 package built beside
# them: dpkg-shlibdeps finds it in that package's staging folder, the
# dependency is the component's above.
# (the staging folder is named for CPACK_PACKAGE_FILE_NAME).
set(CPACK_PACKAGE_FILE_NAME zorvane-${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${CMAKE_BINARY_DIR}/_CPack_Packages/Linux/DEB/${CPACK_PACKAGE_FILE_NAME}/Runtime${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
# Triggers: ldconfig for the library (triggers); the MIME, desktop and icon
# databases follow through the file triggers their own packages hold on the
# folders the files land in (shared-mime-info, desktop-file-utils,
# gtk-update-icon-cache); the program's postinst and postrm reload udev's rules.
# CPack gives a package holding a shared library a postinst and postrm that
# call ldconfig unless its control files name their own; the library's
# package names two that do not exist, so it has none, as debhelper builds
# libraries (lintian: maintscript-calls-ldconfig, maintainer-script-empty).
# scripts/package drops CPack's warning of the two missing files.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/contrib/debian/triggers
                                              ${CMAKE_BINARY_DIR}/debian/no-script/postinst ${CMAKE_BINARY_DIR}/debian/no-script/postrm)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/contrib/debian/postinst ${CMAKE_SOURCE_DIR}/contrib/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
