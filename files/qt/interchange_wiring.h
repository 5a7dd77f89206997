// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
namespace zv {
class WindowHost;
// "导出" → "VCD格式", "sigrok格式" (after the CSV and BIN entries) and "导入".
void WireInterchange(WindowHost& w);
}  // namespace zv
