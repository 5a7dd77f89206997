# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Precompiled headers: the Qt classes' layers parse Qt's widget headers once
# per layer instead of once per source. Our own headers stay out: a source
# still includes what it uses (scripts/lint checks the sources without the
# precompiled header).
# Not in the suites: through a precompiled header GCC 12 reports its known
# false positives inside std::string (-Warray-bounds, -Wstringop-overflow)
# that it keeps to the system headers otherwise; and the plain suites share
# their compiles with the no-GUI build through ccache, which a precompiled
# header would end.
#   zorvane_precompile_qt(TARGET)
option(ZORVANE_PCH "Precompile Qt's headers in the Qt classes' layers" ON)

set(ZORVANE_PCH_QT <QAction> <QApplication> <QComboBox> <QLabel> <QLineEdit> <QMenu> <QPainter> <QTimer>
                   <QToolBar> <QWidget>)

function(zorvane_precompile_qt target)
  if(ZORVANE_PCH)
    target_precompile_headers(${target} PRIVATE ${ZORVANE_PCH_QT})
  endif()
endfunction()
