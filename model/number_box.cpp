#include "model/number_box.h"

namespace zv {

bool NumberBoxKeyAccepted(char32_t key, MainForm& f, void (*enter)(MainForm&)) {
  if (key == kKeyBackspace || key == U'.' || (key >= U'0' && key <= U'9')) return true;
  if (key == kKeyEnter || key == U'\n') {
    enter(f);
    return false;
  }
  f.ShowMessage(kTextEnterNumber);
  return false;
}

}  // namespace zv
