// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Filter and default extension of every file dialog of the File and
// Settings menus, set before the dialog is shown.
#include "model/prompter.h"

namespace zv {

inline FileDialogRequest DataFileDialog() { return {"数据文件(*.dat)", "dat", "", ""}; }
inline FileDialogRequest CsvFileDialog() { return {"CSV文件(*.csv)", "csv", "", ""}; }
inline FileDialogRequest BinFileDialog() { return {"二进制文件(*.bin)", "bin", "", ""}; }
inline FileDialogRequest SettingsFileDialog() { return {"设置文件(*.msf)", "msf", "", ""}; }
inline FileDialogRequest BitmapFileDialog() { return {"位图文件(*.bmp)", "bmp", "", ""}; }

}  // namespace zv
