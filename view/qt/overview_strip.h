// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The overview strip under the plot and its panes: the whole capture in the
// plot's width (view/overview.h does the sums). From the top: a row of
// differences to a compared capture, a line of activity per plot row, a row
// of the decoders' annotation density with their errors in red; the trigger,
// markers and both cursors as lines over all of it, and the view's window as
// a frame. A press on an edge of the frame resizes the window, on the frame
// moves it, elsewhere centres the view there; a click centres it.
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "model/capture_diff.h"
#include "model/main_form.h"
#include "view/overview.h"

namespace zv {

// The decoders' share of each column: annotations touching it, and whether
// one of them is an error.
struct OverviewMarks {
  std::vector<uint32_t> Count;
  std::vector<uint8_t> Error;
};

class OverviewStrip : public QWidget {
  Q_OBJECT
 public:
  // run: runs a handler as the window does (its guard, then the mirror).
  OverviewStrip(MainForm& f, std::function<void(const std::function<void()>&)> run, QWidget* parent = nullptr);

  // The horizontal extent the capture is drawn in (the plot's data view),
  // in this widget's pixels.
  void SetSpan(int left, int width);
  QRect SpanRect() const;
  // The decoders' marks for a number of columns over the capture's length;
  // revision: grows whenever they change.
  using MarksSource = std::function<void(int columns, SamplePos length, OverviewMarks& out)>;
  void SetMarksSource(MarksSource source, std::function<uint64_t()> revision);
  void SetDifferences(std::shared_ptr<const CaptureDiff> diff);
  // The activity and the decoders' marks as last drawn (for checks).
  const OverviewActivity& Activity() const { return activity_; }
  const OverviewMarks& Marks() const { return marks_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  OverviewScale Scale() const;
  double XIn(const QMouseEvent* event) const;
  void Refresh(int columns);

  MainForm& f_;
  std::function<void(const std::function<void()>&)> run_;
  int left_ = 0, width_ = 0;
  // What the activity and marks were worked out for.
  const Capture* activityOf_ = nullptr;
  uint64_t activitySerial_ = ~uint64_t(0);
  OverviewActivity activity_;
  MarksSource marksSource_;
  std::function<uint64_t()> marksRevision_;
  uint64_t marksOf_ = ~uint64_t(0);
  int marksColumns_ = -1;
  OverviewMarks marks_;
  std::shared_ptr<const CaptureDiff> diff_;
  bool dragging_ = false;
  bool moved_ = false;
  OverviewDrag drag_;
};

}  // namespace zv
