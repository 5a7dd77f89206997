// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/qt/measure_overlay.h"

#include "view/measure_text.h"

namespace zv {

// Shows measurement text in a small framed window beside the mouse. The constructor lets it appear
// without activation and pass mouse events through. ShowAt sets the text and size before it works
// out the position, because the edge checks need the new width and height.
MeasureOverlay::MeasureOverlay(QWidget* plot) : QLabel(plot, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName("MeasureOverlay");
  setAccessibleName(QString::fromUtf8("鼠标处脉冲测量"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setMargin(4);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setStyleSheet("QLabel { background: #ffffe1; color: black; }");
}

void MeasureOverlay::ShowAt(const std::vector<std::string>& lines, QPoint at, const QRect& bounds) {
  const QString text = QString::fromStdString(JoinLines(lines));
  if (this->text() != text) {
    setText(text);
    adjustSize();
  }
  constexpr int kGap = 16;
  QPoint p = at + QPoint(kGap, kGap);
  // Example: at.x() 950, width 100 and right edge 1000 give 966 + 100, too far, so x becomes 950 -
  // 16 - 100 = 834.
  if (p.x() + width() > bounds.right()) p.setX(std::max(bounds.left(), at.x() - kGap - width()));
  if (p.y() + height() > bounds.bottom()) p.setY(std::max(bounds.top(), at.y() - kGap - height()));
  if (pos() != p) move(p);
  if (!isVisible()) show();
}

}  // namespace zv
