// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialogs/qt/dialogs_wiring.h"

#include "dialogs/qt/frm_channel_set.h"
#include "dialogs/qt/frm_trig_set.h"
#include "model/qt/main_lock.h"
#include "model/qt/window_host.h"

namespace zv {

void WireDialogs(WindowHost& w) {
  // Owned by the main window; only shown and hidden for the whole run.
  auto* trig = new TFrmTrigSet(w);
  auto* channels = new TFrmChannelSet(w);
  w.AddMenuAction(UiOrder::MenuTrigSet, "触发设置", [trig] { ShowOverMain(trig); });
  w.AddMenuAction(UiOrder::MenuChannelSet, "通道设置", [channels] { ShowOverMain(channels); });
}

}  // namespace zv
