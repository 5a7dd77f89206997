# scripts/package: zorvane_<version>_amd64.deb with CPack's DEB generator,
# from what cmake --install puts in place under /usr.
set(ZORVANE_MAINTAINER "The Zorvane developers <developers@zorvane.org>" CACHE STRING "Maintainer of the Debian package")

# Debian's files of the package: its copyright (machine-readable, SPDX
# licence names) and its changelog, under /usr/share/doc/zorvane.
set(deb_changelog ${CMAKE_BINARY_DIR}/debian/changelog)
configure_file(contrib/debian/changelog ${deb_changelog} COPYONLY)
add_custom_command(OUTPUT ${deb_changelog}.gz
  COMMAND gzip -9nc ${deb_changelog} > ${deb_changelog}.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/contrib/debian/changelog)
add_custom_target(debian_changelog ALL DEPENDS ${deb_changelog}.gz)
install(FILES contrib/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${deb_changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME changelog.gz)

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
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "program and library of the Zorvane USB logic analyser
The window captures the 16 channels of the Zorvane USB logic analyser (USB
4707:2143) and shows them as waveforms with named channels and buses,
cursors, zoom and edge search; it decodes RS232, I2C and SPI, measures
frequencies, checks for glitches and saves and exports captures (CSV, raw
samples, VCD and sigrok sessions for GTKWave and PulseView).
.
zorvane-cli captures, decodes and converts captures on the command line.
libZorvane is the device library (zorvane.h, pkg-config zorvane, CMake
package Zorvane) with a simulated analyser (ZORVANE_KIT=sim); a udev rule
lets the logged-in user open the analyser.")
# Dependencies from the programs' and the library's ELF files.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# Triggers: ldconfig for the library (triggers); the MIME, desktop and icon
# databases follow through the file triggers their own packages hold on the
# folders the files land in (shared-mime-info, desktop-file-utils,
# gtk-update-icon-cache); postinst and postrm reload udev's rules.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/contrib/debian/postinst ${CMAKE_SOURCE_DIR}/contrib/debian/postrm
                                      ${CMAKE_SOURCE_DIR}/contrib/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
