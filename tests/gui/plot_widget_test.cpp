// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/qt/plot_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>

#include "model/errors.h"

namespace zv {
namespace {

// Drives a PlotWidget by itself, without the main window: synthetic mouse and wheel events go in
// and are checked through its signals, and pictures come out and are checked pixel by pixel, as
// well as through BMP, PDF and print preview. Each test gets a fresh model and widget. The widget
// draws from the model it was constructed on, so a test fills the model first and renders
// afterwards. Expected pixel positions rest on the size and X span set in the constructor.
class PlotWidgetTest : public ::testing::Test {
 protected:
  PlotWidgetTest() : plot(model) {
    // X 0..100 over 376 columns makes 3.76 pixels per unit, which the expected columns below are
    // worked out from.
    model.XAxis.SetMinSpan(0, 100);
    // The margins take 24 pixels left and right, 8 above and 50 below: 424 - 48 = 376 and 358 - 58
    // = 300.
    plot.resize(424, 358);  // data view 376 x 300 at (24, 8)
    plot.show();
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions cannot be used in a
    // constructor.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&plot));
  }
  // Turns data view pixels into widget pixels. Nothing is clamped, so tests also use it to name
  // points outside the view.
  QPoint InView(int x, int y) const { return plot.DataViewRect().topLeft() + QPoint(x, y); }

  // Declared before the plot, so it is constructed first and destroyed last; the plot needs it for
  // its whole life.
  PlotModel model;
  PlotWidget plot;
};

TEST_F(PlotWidgetTest, DataViewSitsInsideTheFixedMargins) {
  EXPECT_EQ(plot.DataViewRect(), QRect(24, 8, 376, 300));
  EXPECT_DOUBLE_EQ(plot.XAtPixel(188), 50);
  // Pixel 376 is one past the last column (375) and maps to the end of the window.
  EXPECT_DOUBLE_EQ(plot.XAtPixel(376), 100);
  // Y runs upwards while pixels run downwards: the top row is Y = 32, and row 150 of 300 is half
  // of that, 16.
  EXPECT_DOUBLE_EQ(plot.YAtPixel(0), 32);
  EXPECT_DOUBLE_EQ(plot.YAtPixel(150), 16);
}

TEST_F(PlotWidgetTest, MouseOnTheDataViewIsReportedInDataViewPixels) {
  QSignalSpy down(&plot, &PlotWidget::MouseDownDataView);
  QSignalSpy move(&plot, &PlotWidget::MouseMoveDataView);
  QSignalSpy up(&plot, &PlotWidget::MouseUpDataView);

  QTest::mousePress(&plot, Qt::LeftButton, Qt::ShiftModifier, InView(10, 20));
  ASSERT_EQ(down.count(), 1);
  EXPECT_EQ(down[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
  EXPECT_TRUE(down[0][1].value<Qt::MouseButtons>() & Qt::LeftButton);
  EXPECT_EQ(down[0][2].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
  EXPECT_EQ(down[0][3].toInt(), 10);
  EXPECT_EQ(down[0][4].toInt(), 20);

  QTest::mouseMove(&plot, InView(200, 150));
  ASSERT_GE(move.count(), 1);
  EXPECT_TRUE(move.last()[0].value<Qt::MouseButtons>() & Qt::LeftButton);
  // The move signal carries no single button, so its coordinates sit one place earlier than in the
  // press and release signals.
  EXPECT_EQ(move.last()[2].toInt(), 200);
  EXPECT_EQ(move.last()[3].toInt(), 150);

  // The drag goes on outside the view, clamped to its edge.
  QTest::mouseMove(&plot, InView(500, -5));
  // InView(500, -5) lies right of and above the view; it is held to the last column, 376 - 1, and
  // to row 0.
  EXPECT_EQ(move.last()[2].toInt(), 375);
  EXPECT_EQ(move.last()[3].toInt(), 0);
  QTest::mouseRelease(&plot, Qt::LeftButton, Qt::NoModifier, InView(500, -5));
  ASSERT_EQ(up.count(), 1);
  EXPECT_EQ(up[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
  // On release the first argument names the button let go, the second the buttons still held, here
  // none.
  EXPECT_EQ(up[0][1].value<Qt::MouseButtons>(), Qt::NoButton);
  EXPECT_EQ(up[0][3].toInt(), 375);
  EXPECT_EQ(up[0][4].toInt(), 0);

  // After the drag, moves outside the view are not reported.
  const int moves = int(move.count());
  QTest::mouseMove(&plot, InView(500, 100));
  EXPECT_EQ(move.count(), moves);
}

TEST_F(PlotWidgetTest, PressOutsideTheDataViewIsNotReported) {
  QSignalSpy down(&plot, &PlotWidget::MouseDownDataView);
  QSignalSpy up(&plot, &PlotWidget::MouseUpDataView);
  // Ten pixels below the last data row, still inside the widget, so the widget gets the press and
  // has to ignore it itself.
  const QPoint onScale(100, plot.DataViewRect().bottom() + 10);
  QTest::mousePress(&plot, Qt::RightButton, Qt::NoModifier, onScale);
  QTest::mouseRelease(&plot, Qt::RightButton, Qt::NoModifier, onScale);
  EXPECT_EQ(down.count(), 0);
  EXPECT_EQ(up.count(), 0);

  // Column 0 and row 299 are the outermost pixels that still belong to the view.
  QTest::mousePress(&plot, Qt::RightButton, Qt::ControlModifier, InView(0, 299));
  ASSERT_EQ(down.count(), 1);
  EXPECT_EQ(down[0][0].value<Qt::MouseButton>(), Qt::RightButton);
  EXPECT_EQ(down[0][2].value<Qt::KeyboardModifiers>(), Qt::ControlModifier);
  EXPECT_EQ(down[0][3].toInt(), 0);
  EXPECT_EQ(down[0][4].toInt(), 299);
  QTest::mouseRelease(&plot, Qt::RightButton, Qt::NoModifier, InView(0, 299));
  EXPECT_EQ(up.count(), 1);
}

TEST_F(PlotWidgetTest, WheelOnTheDataViewIsReported) {
  QSignalSpy wheel(&plot, &PlotWidget::WheelDataView);
  const auto send = [&](QPoint at) {
    // The -120 is in the angle delta's vertical part; the pixel delta is left empty.
    QWheelEvent e(at, plot.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                  Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so the event can live on the stack.
    QApplication::sendEvent(&plot, &e);
  };
  send(InView(30, 40));
  send(QPoint(5, 5));  // the margin
  ASSERT_EQ(wheel.count(), 1);
  EXPECT_EQ(wheel[0][0].toInt(), -120);
  EXPECT_EQ(wheel[0][1].value<Qt::KeyboardModifiers>(), Qt::ControlModifier);
  EXPECT_EQ(wheel[0][2].toInt(), 30);
  EXPECT_EQ(wheel[0][3].toInt(), 40);
}

QColor At(const QImage& img, QPoint p) { return img.pixelColor(p); }
// Text is drawn smoothed: its pixels are white or close to it.
bool Whitish(QColor c) { return c.red() > 160 && c.blue() > 160 && c.green() > 160; }

TEST_F(PlotWidgetTest, RendersBackgroundTracesMarkersAndAnnotations) {
  model.Channel[0].AddXY(0, 16);  // a lime trace across the middle
  model.Channel[0].AddXY(100, 16);
  model.SetMarker(PlotModel::kCursor1Line, 50);
  model.Channel[PlotModel::kCursor1Line].Color = clFuchsia;
  // Annotations are placed in percent of the data view, Y from the bottom: 25 % of 376 is column
  // 94, and 75 % up 300 rows is row 75.
  PlotAnnotation& a = model.Annotation(model.AddAnnotation());
  a.Text = "8";
  a.X = 25;
  a.Y = 75;
  const QImage img = plot.RenderImage(QSize(424, 358));
  // Keeps the picture for a look by eye when the variable is set; the checks don't depend on it.
  if (qEnvironmentVariableIsSet("ZORVANE_SHOT")) img.save(qEnvironmentVariable("ZORVANE_SHOT"));
  const QPoint o = plot.DataViewRect().topLeft();
  EXPECT_EQ(At(img, o + QPoint(63, 113)), QColor(0, 128, 0));     // background, off the grid
  EXPECT_EQ(At(img, QPoint(2, 2)), QColor(Qt::black));            // surround
  EXPECT_EQ(At(img, o + QPoint(30, 150)), QColor(0, 255, 0));     // the trace at y = 16
  EXPECT_EQ(At(img, o + QPoint(188, 150)), QColor(255, 0, 255));  // the marker over the trace
  EXPECT_EQ(At(img, o + QPoint(188, 20)), QColor(255, 0, 255));
  int white = 0;  // the annotation's text around (94, 75)
  // A box of 21 x 21 pixels centred on the label. Only text counts here, as the green background
  // and lime trace have too little red and blue.
  for (int y = 65; y < 86; ++y)
    for (int x = 84; x < 105; ++x) white += Whitish(At(img, o + QPoint(x, y)));
  EXPECT_GT(white, 5);
  int scale = 0;  // white X scale labels under the data view
  for (int y = 310; y < 330; ++y)
    for (int x = 0; x < 424; ++x) scale += Whitish(At(img, QPoint(x, y)));
  EXPECT_GT(scale, 20);
}

// Data view 376 x 300 over X 0..100, Y 0..32: X maps to column floor(3.76 x)
// (the right edge into the last column), Y to row floor(9.375 (32 - y)).
TEST_F(PlotWidgetTest, EdgesMarkersAndLabelsLandOnTheirPixels) {
  // Y = 30.5 falls on row floor(9.375 * 1.5) = 14, Y = 31.5 on row floor(9.375 * 0.5) = 4, and X =
  // 50 on column 188.
  model.Channel[0].AddXY(0, 30.5);  // low, an edge at X = 50, high
  model.Channel[0].AddXY(50, 30.5);
  model.Channel[0].AddXY(50, 31.5);
  model.Channel[0].AddXY(100, 31.5);
  model.SetMarker(PlotModel::kCursor1Line, 0);
  // X = 100 would give column 376, outside the view, so this marker checks that the right edge
  // goes into column 375.
  model.SetMarker(PlotModel::kCursor2Line, 100);
  model.Channel[PlotModel::kCursor1Line].Color = model.Channel[PlotModel::kCursor2Line].Color = clFuchsia;
  PlotAnnotation& a = model.Annotation(model.AddAnnotation());
  a.Text = "1";
  a.X = 25;
  a.Y = 75;
  const QImage img = plot.RenderImage(QSize(424, 358));
  const QPoint o = plot.DataViewRect().topLeft();
  const QColor lime(0, 255, 0), fuchsia(255, 0, 255);
  for (int y = 4; y <= 14; ++y) EXPECT_EQ(At(img, o + QPoint(188, y)), lime) << y;  // the edge's column
  EXPECT_EQ(At(img, o + QPoint(187, 14)), lime);                                    // low up to it, high after it
  EXPECT_NE(At(img, o + QPoint(187, 4)), lime);
  EXPECT_EQ(At(img, o + QPoint(189, 4)), lime);
  EXPECT_NE(At(img, o + QPoint(189, 14)), lime);
  for (int y : {0, 150, 299}) {  // markers on both edges, over the full height
    EXPECT_EQ(At(img, o + QPoint(0, y)), fuchsia) << y;
    EXPECT_EQ(At(img, o + QPoint(375, y)), fuchsia) << y;
  }
  // The label's text is centred on (94, 75): 25 % from the left, 75 % from the bottom.
  int left = 1000, right = -1, top = 1000, bottom = -1;
  // The searched area ends well left of the edge in column 188 and starts below the trace's rows,
  // 4 to 14.
  for (int y = 25; y < 125; ++y)
    for (int x = 44; x < 144; ++x)
      if (Whitish(At(img, o + QPoint(x, y)))) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  // With no text found, right is still -1 and the centres below would mean nothing.
  ASSERT_GE(right, 0);
  EXPECT_NEAR((left + right) / 2.0, 94, 2.0);
  EXPECT_NEAR((top + bottom) / 2.0, 75, 3.0);  // ink of a digit sits a little above the line's middle
}

TEST_F(PlotWidgetTest, TraceOutsideTheWindowIsClippedToTheDataView) {
  model.XAxis.SetMinSpan(1000, 100);
  // Neither end point is inside the window 1000..1100, so the line shows only if the segment
  // between them is clipped, not dropped.
  model.Channel[1].AddXY(0, 16);  // starts far left of the window
  model.Channel[1].AddXY(2000, 16);
  const QImage img = plot.RenderImage(QSize(424, 358));
  const QPoint o = plot.DataViewRect().topLeft();
  EXPECT_EQ(At(img, o + QPoint(0, 150)), QColor(0, 255, 0));
  EXPECT_EQ(At(img, o + QPoint(375, 150)), QColor(0, 255, 0));
  // Three columns outside the view on either side must stay black, so the trace does not spill
  // into the margins.
  EXPECT_EQ(At(img, o + QPoint(-3, 150)), QColor(Qt::black));
  EXPECT_EQ(At(img, o + QPoint(378, 150)), QColor(Qt::black));
}

// Copies the four bytes as they stand, which gives BMP's little-endian numbers on a little-endian
// host. The caller makes sure that at + 4 bytes exist.
uint32_t Le32(const QByteArray& b, int at) {
  uint32_t v;
  std::memcpy(&v, b.constData() + at, 4);
  return v;
}

TEST_F(PlotWidgetTest, SaveToBitmapWritesA24BitBmpOfTheWidgetSize) {
  model.Channel[0].AddXY(0, 16);
  model.Channel[0].AddXY(100, 16);
  // At 24 bits an odd width needs padding: 321 * 3 = 963 bytes, filled up to 964 a row.
  plot.resize(321, 123);
  QTemporaryDir dir;
  const QString path = dir.filePath("plot.bmp");
  plot.SaveToBitmap(path);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray b = f.readAll();
  // The file header (14 bytes) and the info header (40) must be there before their fields are
  // read: file size at 2, width at 18, height at 22, bits per pixel at 28.
  ASSERT_GE(b.size(), 54);
  EXPECT_EQ(b.left(2), QByteArray("BM"));
  EXPECT_EQ(Le32(b, 2), uint32_t(b.size()));
  EXPECT_EQ(Le32(b, 18), 321u);
  EXPECT_EQ(Le32(b, 22), 123u);
  EXPECT_EQ(b[28], 24);
  const QImage back(path, "BMP");
  EXPECT_EQ(back.size(), QSize(321, 123));
  // QImage's comparison also takes the format into account, so the image read back is converted
  // first.
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), plot.RenderImage(QSize(321, 123)));
}

TEST_F(PlotWidgetTest, SaveToBitmapReportsAFileThatCannotBeWritten) {
  QTemporaryDir dir;
  // The parent folders do not exist, so the file cannot be created.
  EXPECT_THROW(plot.SaveToBitmap(dir.filePath("no/such/folder/plot.bmp")), FileError);
}

TEST_F(PlotWidgetTest, PrintsOnePageWithThePlotsSettings) {
  QTemporaryDir dir;
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("plot.pdf"));
  plot.Print(printer);
  EXPECT_EQ(printer.docName(), "Untitled");
  EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Inch), QMarginsF(1, 1, 1, 1));
  QFile pdf(dir.filePath("plot.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));

  QPrinter broken;
  broken.setOutputFormat(QPrinter::PdfFormat);
  broken.setOutputFileName(dir.filePath("no/such/folder/plot.pdf"));
  // An output file that cannot be opened has to surface as an exception, not as a print that
  // silently did nothing.
  EXPECT_THROW(plot.Print(broken), PlatformError);
}

TEST_F(PlotWidgetTest, PrintPreviewOpensModalAndCloses) {
  QString title;
  // PrintPreview blocks until its dialog closes, so the closing is queued beforehand and runs in
  // the dialog's own event loop. The captured title outlives it for the same reason.
  QTimer::singleShot(0, [&] {
    if (auto* d = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
      title = d->printer()->docName();
      d->reject();
    }
  });
  plot.PrintPreview(&plot);
  // The title is filled in only if the preview was found as the active modal widget, so this also
  // checks that it opened modal.
  EXPECT_EQ(title, "Untitled");
}

}  // namespace
}  // namespace zv
