#pragma once
// A busy bar ("解码中…") over a window's top right corner, just under a
// widget of it (the tool bar: over the plot), while decoders run off the
// window's thread; hidden otherwise. It follows the window's size and takes
// no room in any layout.
#include <QProgressBar>

namespace zv {

class DecodeProgress : public QProgressBar {
  Q_OBJECT
 public:
  DecodeProgress(QWidget* over, QWidget* below);
  void SetBusy(bool busy);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Place();
  QWidget* below_;
};

}  // namespace zv
