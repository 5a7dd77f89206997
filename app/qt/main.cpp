#include <QApplication>

#include "app/qt/frm_main.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Zorvane");
  QApplication::setApplicationDisplayName("Zorvane");
  zv::TFrmMain main;
  main.showMaximized();
  return app.exec();
}
