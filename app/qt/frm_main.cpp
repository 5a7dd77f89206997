#include "app/qt/frm_main.h"

namespace zv {

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent) { setWindowTitle("Zorvane"); }

}  // namespace zv
