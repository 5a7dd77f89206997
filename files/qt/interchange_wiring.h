#pragma once
namespace zv {
class WindowHost;
// "导出" → "VCD格式", "sigrok格式" (after the CSV and BIN entries) and "导入".
void WireInterchange(WindowHost& w);
}  // namespace zv
