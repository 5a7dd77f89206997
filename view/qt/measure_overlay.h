// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The small box beside the mouse over a channel row that shows the pulse
// under it. A window of its own (as a tool tip is), so moving it never
// repaints the plot beneath; it takes no input.
#include <QLabel>
#include <string>
#include <vector>

namespace zv {

class MeasureOverlay : public QLabel {
  Q_OBJECT
 public:
  explicit MeasureOverlay(QWidget* plot);

  // Shows the lines beside the global position `at`, kept inside `bounds`
  // (the plot's global rectangle): below right of the pointer, or left of /
  // above it where there is no room.
  void ShowAt(const std::vector<std::string>& lines, QPoint at, const QRect& bounds);
};

}  // namespace zv
