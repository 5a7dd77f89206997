#pragma once
// Filter and default extension of every file dialog of the File and
// Settings menus, set before the dialog is shown.
#include "model/prompter.h"

namespace zv {

inline FileDialogSpec DataFileDialog() { return {"数据文件(*.dat)", "dat", "", ""}; }
inline FileDialogSpec CsvFileDialog() { return {"CSV文件(*.csv)", "csv", "", ""}; }
inline FileDialogSpec BinFileDialog() { return {"二进制文件(*.bin)", "bin", "", ""}; }
inline FileDialogSpec SettingsFileDialog() { return {"设置文件(*.msf)", "msf", "", ""}; }
inline FileDialogSpec BitmapFileDialog() { return {"位图文件(*.bmp)", "bmp", "", ""}; }

}  // namespace zv
