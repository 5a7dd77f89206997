/*
 * Menu handlers for the glitch check: one only counts, the other filters and redraws.
 */
#include "app/glitch.h"

namespace zv {

void MenuCheckClick(MainForm& f) { f.ShowMessage(GlitchCountText(CheckGlitches(f.St, false))); }

void MenuFilterClick(MainForm& f) {
  CheckGlitches(f.St, true);
  f.ShowMessage(kTextFilterDone);
  f.RequestRedraw();
}

}  // namespace zv
