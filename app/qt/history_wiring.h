// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The capture history in the window: the menu "采集" (连续采集设置…, the
// 采集历史 dock, 保存采集历史…), the tool bar's previous/next capture, and
// continuous mode's stop check over the decoders' runs of each capture (the
// next capture starts once the decoders are done with this one).
namespace zv {

class AnnotationLayer;
class WindowHost;

void WireHistory(WindowHost& w, AnnotationLayer& layer);

}  // namespace zv
