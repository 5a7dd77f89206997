#include "app/qt/wiring.h"

namespace zv {

void WireAll(TFrmMain& w) {
  WireDevice(w);
  WireView(w);
}

}  // namespace zv
