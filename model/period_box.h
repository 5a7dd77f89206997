// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The period box's extra entry: a capture opened from a file whose rate is
// none of the 21 entries (16 MHz: "62.5ns") shows its period as one more
// item, selected, so the box names the period the figures use. The analyser
// cannot sample at it: starting a capture with it selected is refused.
#include <string>

#include "model/main_form.h"

namespace zv {

// Drops an extra entry; then, when the capture has a file rate
// (a rate no entry has), adds its text as the last item and selects it. A selected
// extra entry that goes leaves the default entry ("20ns") selected. Runs
// without the box's change handling.
void SyncPeriodBox(MainForm& f);

// True when the box's selection is the extra entry (no entry the analyser
// takes).
bool ExtraPeriodSelected(const MainForm& f);

// "采样周期62.5ns来自打开的文件，分析仪不能以此采样：请选择10ns至10ms或外部时钟的一档"
std::string ExtraPeriodStartMessage(const std::string& periodText);

// The depth box's counterpart: a capture opened from a file that is longer
// than the analyser's memory shows its depth (in K, "2048") in the box,
// which then takes as many digits; any other capture leaves the box its
// three.
void SyncDepthBox(MainForm& f);
// True when the depth box holds the depth of such a capture (K samples over
// the analyser's 512K): the analyser cannot capture it.
bool ExtraDepthShown(const MainForm& f);
// "存储深度2048K来自打开的文件，分析仪最多采集512K：请输入1至512"
std::string ExtraDepthStartMessage(const std::string& depthText);

}  // namespace zv
