#include "app/qt/about_box.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QScreen>

#include "app/about.h"
#include "app/capture_state.h"

namespace zv {

TAboutBox::TAboutBox(const CaptureState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      state_(state) {
  setWindowTitle("关于..");
  setModal(false);
  setFixedSize(308, 168);

  auto* panel = new QFrame(this);
  panel->setGeometry(8, 8, 289, 153);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);

  auto* icon = new QLabel(panel);
  icon->setGeometry(8, 8, 33, 33);
  icon->setPixmap(QPixmap(":/zorvane.png"));
  icon->setScaledContents(true);

  auto* product = new QLabel(kAboutProduct, panel);
  product->setGeometry(88, 16, 160, 24);
  QFont pf = product->font();
  pf.setPixelSize(21);
  product->setFont(pf);
  product->setStyleSheet("color: blue;");

  lblSw_ = new QLabel(kAboutSoftware, panel);
  lblSw_->setGeometry(150, 56, 131, 16);
  lblHw_ = new QLabel(panel);
  lblHw_->setGeometry(150, 80, 131, 16);
  lblFw_ = new QLabel(panel);
  lblFw_->setGeometry(150, 104, 131, 16);
}

void TAboutBox::showEvent(QShowEvent* event) {
  lblHw_->setText(QString::fromStdString(AboutHardwareText(state_.HwVersion)));
  lblFw_->setText(QString::fromStdString(AboutFirmwareText(state_.FwVersion)));
  if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
}

void TAboutBox::closeEvent(QCloseEvent* event) {
  // Closing the box always leaves the main window usable, even when a
  // dialog had disabled it.
  if (parentWidget()) parentWidget()->setEnabled(true);
  QDialog::closeEvent(event);
}

}  // namespace zv
