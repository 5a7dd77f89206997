// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The XY plot that draws the waveforms: paints a PlotModel it is given (not
// owned) and reports mouse input on its data view. Layout, decimation and
// scales live in view/plot_layout.h and view/plot_decimate.h; this class only
// paints their results and forwards events.
//
// Mouse: a press inside the data view emits MouseDownDataView and starts a
// drag; while any button of that drag is held, moves and releases are
// reported wherever the pointer goes, with the position clamped to the data
// view (0..width-1, 0..height-1), so a drag that leaves the view ends on its
// edge. Without a drag, moves are reported only over the data view; presses
// outside it are ignored. Positions are data-view pixels (0, 0 = top left).
// LeaveDataView tells that the pointer has left the data view (without a
// drag: moved off it or out of the widget).
// The widget neither zooms nor pans nor shows a menu: the wheel is reported
// by WheelDataView and nothing else happens.
#include <QImage>
#include <QLine>
#include <QSize>
#include <QString>
#include <QWidget>
#include <vector>

#include "model/plot_model.h"
#include "view/plot_decimate.h"
#include "view/plot_layout.h"

class QPainter;
class QPrinter;

namespace zv {

class PlotWidget : public QWidget {
  Q_OBJECT
 public:
  explicit PlotWidget(PlotModel& model, QWidget* parent = nullptr);

  PlotModel& Model() { return model_; }
  // Point lines are drawn with their block shortcuts (the default) or point
  // by point, the exact picture the shortcuts approximate (for checks).
  void SetPointBlocks(UseBlocks use) { blocks_ = use; }

  // The data view in widget pixels, for the widget's present size.
  QRect DataViewRect() const;
  // Axis positions at a data-view pixel (px 0 = X Min, px width = X Max;
  // py 0 = Y Max, py height = Y Min).
  double XAtPixel(double px) const;
  double YAtPixel(double py) const;

  // Paints the whole plot (surround, data view, grid, traces, markers,
  // scale labels, annotations) into `size` pixels at the painter's origin.
  void RenderTo(QPainter& painter, QSize size) const;
  QImage RenderImage(QSize size) const;

  // Writes the plot at its on-screen size as a 24-bit BMP, through a
  // temporary file renamed over `path`. Throws FileError with the system's
  // text when the file cannot be written.
  void SaveToBitmap(const QString& path) const;
  void SaveToBitmap(const std::string& path) const;  // the file system's bytes
  // Prints the plot on one page, scaled to fit inside margins of 1 inch,
  // document name "Untitled". Throws PlatformError when printing fails.
  void Print(QPrinter& printer) const;
  // The modal print preview of the plot with the same print settings; its
  // page settings offer the document name as well.
  void PrintPreview(QWidget* parent);
  // Applies the plot's print settings (document name, margins) to a printer.
  static void ApplyPrintSettings(QPrinter& printer);

 signals:
  // buttons: the buttons held after the event; modifiers: the keys held.
  void MouseDownDataView(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x,
                         int y);
  void MouseMoveDataView(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
  void MouseUpDataView(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
  void WheelDataView(int angleDeltaY, Qt::KeyboardModifiers modifiers, int x, int y);
  void LeaveDataView();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QPoint ToDataView(QPointF widgetPos, bool clamp) const;
  bool PrintPage(QPrinter& printer) const;

  PlotModel& model_;
  bool dragging_ = false;
  UseBlocks blocks_ = UseBlocks::Yes;
  // Scratch buffers of the painter, kept to avoid reallocating per paint.
  mutable std::vector<PixelLine> lines_;
  mutable std::vector<QLine> qlines_;
  mutable std::vector<QPoint> qpoints_;
};

}  // namespace zv
