#include "app/qt/wiring.h"

namespace zv {

void WireAll(TFrmMain& w) {
  WireDevice(w);
  WireAcquisition(w);
  WireView(w);
}

}  // namespace zv
