#pragma once
#include <QMainWindow>

namespace zv {

class TFrmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFrmMain(QWidget* parent = nullptr);
};

}  // namespace zv
