// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/box_checks.h"

#include "model/errors.h"
#include "model/period_box.h"

namespace zv {

int32_t BoxValue(const std::string& text) {
  int32_t v = StrToInt(text);
  // A negative depth or position would wrap AddrEnd/TrigPst round to huge
  // unsigned values; the boxes take digits only, so a sign is no valid entry.
  if (v < 0) throw ConversionError("'" + text + "' is not a valid integer value");
  return v;
}

bool DepthBoxKeyAccepted(char32_t key, MainForm& f, FocusTarget box) {
  return NumberBoxKeyAccepted(key, f, box == FocusTarget::EdtAddrEnd ? EdtAddrEndExit : EdtTrigPstExit);
}

void EdtAddrEndExit(MainForm& f) {
  auto refuse = [&f](const char* text) {
    f.ShowMessage(text);
    f.FocusRequest = FocusTarget::EdtAddrEnd;
  };
  if (f.EdtAddrEnd.Text.empty()) return refuse(kTextDepthEmpty);
  // The depth of an opened capture longer than the memory stands as it is.
  if (ExtraDepthShown(f)) {
    f.St.AddrEnd = f.St.Cap->AddrEnd;
    f.RequestRedraw();
    return;
  }
  int32_t depth = BoxValue(f.EdtAddrEnd.Text);
  if (depth == 0) return refuse(kTextDepthZero);
  if (depth > 512) return refuse(kTextDepthTooLarge);
  // The trigger box is read before the depth is taken: a text there that is
  // no whole number abandons the check with nothing changed.
  const int32_t trig = BoxValue(f.EdtTrigPst.Text);
  f.St.AddrEnd = SamplePos(depth) * 1024 - 1;
  if (trig < depth) {
    f.RequestRedraw();
  } else {
    f.ShowMessage(kTextTrigTooLarge);
    f.FocusRequest = FocusTarget::EdtTrigPst;
  }
}

void EdtTrigPstExit(MainForm& f) {
  if (f.EdtTrigPst.Text.empty()) {
    f.ShowMessage(kTextTrigEmpty);
    f.FocusRequest = FocusTarget::EdtTrigPst;
    return;
  }
  int32_t trig = BoxValue(f.EdtTrigPst.Text);
  const SamplePos depth = (f.St.AddrEnd + 1) / 1024;
  if (SamplePos(trig) < depth) {
    f.St.TrigPst = SamplePos(trig) * 1024;
    f.RequestRedraw();
  } else {
    f.ShowMessage(kTextTrigTooLarge);
    f.FocusRequest = FocusTarget::EdtTrigPst;
  }
}

}  // namespace zv
