# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Precompiled headers: the Qt classes' layers parse Qt's widget headers once
# instead of once per source, the suites GoogleTest's (and the GUI suite Qt's
# and QTest's). Our own headers stay out: a source still includes what it
# uses (scripts/lint checks the sources without the precompiled header).
# The first Qt layer and the first plain suite build their header; the other
# Qt layers and plain suites reuse it (their flags agree; GCC refuses a
# header built with other flags, -Winvalid-pch). ccache caches compiles
# through them too (scripts/build), so the plain suites still share their
# compiles with the no-GUI build.
#   zorvane_precompile_qt(TARGET)
#   zorvane_precompile_suite(TARGET [QT])
option(ZORVANE_PCH "Precompile Qt's and GoogleTest's headers in the Qt classes' layers and the suites" ON)

set(ZORVANE_PCH_QT <QAction> <QApplication> <QComboBox> <QLabel> <QLineEdit> <QMenu> <QPainter> <QTimer>
                   <QToolBar> <QWidget>)

# One header per KIND for every TARGET that asks for it: the first builds it.
function(zorvane_precompile kind target)
  get_property(first GLOBAL PROPERTY ZORVANE_PCH_FIRST_${kind})
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
    set_property(GLOBAL PROPERTY ZORVANE_PCH_FIRST_${kind} ${target})
  endif()
endfunction()

function(zorvane_precompile_qt target)
  if(ZORVANE_PCH)
    zorvane_precompile(qt ${target} ${ZORVANE_PCH_QT})
  endif()
endfunction()

function(zorvane_precompile_suite target)
  if(NOT ZORVANE_PCH)
    return()
  endif()
  if("QT" IN_LIST ARGN)
    zorvane_precompile(gui_suite ${target} ${ZORVANE_PCH_QT} <QTest> <gtest/gtest.h>)
  else()
    zorvane_precompile(suite ${target} <gtest/gtest.h>)
  endif()
  # Through a precompiled header GCC 12 reports its known false positives
  # inside std::string's operator+ (GCC bug 105651, fixed in 13) that it
  # keeps to the system headers otherwise.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
  endif()
endfunction()
