// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/about_box.h"

#include <QApplication>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QScreen>
#include <algorithm>

#include "app/about.h"
#include "app/qt/resources.h"
#include "app/qt/svg_icon.h"
#include "model/capture_state.h"
#include "model/qt/main_lock.h"

namespace zv {

namespace {
// A label at its place, at least its given size and as large as its text
// needs in the font at hand (labels size themselves to their caption).
void Place(QLabel* label, int x, int y, int w, int h) {
  const QFontMetrics fm = label->fontMetrics();
  label->setGeometry(x, y, std::max(w, fm.horizontalAdvance(label->text())), std::max(h, fm.height()));
}
}  // namespace

TAboutBox::TAboutBox(const CaptureState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      state_(state) {
  InitResources();
  setWindowTitle("关于..");
  setModal(false);
  setFixedSize(308, 168);

  auto* panel = new QFrame(this);
  panel->setGeometry(8, 8, 289, 153);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);

  auto* icon = new QLabel(panel);
  icon->setObjectName("ProgramIcon");
  icon->setGeometry(8, 8, 33, 33);
  // Drawn from the SVG at the screen's device pixels: sharp on a 2x screen.
  icon->setPixmap(SvgIcon(":/zorvane.svg", false).pixmap(QSize(33, 33), qApp->devicePixelRatio()));

  auto* product = new QLabel(kAboutProduct, panel);
  product->setObjectName("ProductName");
  QFont pf = product->font();
  pf.setPixelSize(21);
  product->setFont(pf);
  product->setStyleSheet("color: blue;");
  Place(product, 88, 16, 125, 24);

  lblSw_ = new QLabel(QString::fromStdString(AboutSoftwareText()), panel);
  lblSw_->setObjectName("LblSw");
  Place(lblSw_, 176, 56, 105, 13);
  lblHw_ = new QLabel(panel);
  lblHw_->setObjectName("LblHw");
  lblFw_ = new QLabel(panel);
  lblFw_->setObjectName("LblFw");
}

void TAboutBox::showEvent(QShowEvent* event) {
  lblHw_->setText(QString::fromStdString(AboutHardwareText(state_.HwVersion)));
  lblFw_->setText(QString::fromStdString(AboutFirmwareText(state_.FwVersion)));
  Place(lblHw_, 176, 80, 105, 13);
  Place(lblFw_, 176, 104, 105, 13);
  if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
}

void TAboutBox::hideEvent(QHideEvent* event) {
  // Closing the box (close box, Escape) always leaves the main window
  // usable, even when a dialog had disabled it.
  if (!event->spontaneous() && parentWidget()) EnableMain(parentWidget());
  QDialog::hideEvent(event);
}

}  // namespace zv
