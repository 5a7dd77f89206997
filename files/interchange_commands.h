#pragma once
// The window's commands for the files of other tools: "导出" → "VCD格式" and
// "sigrok格式", and "导入" of a sigrok session (.sr) or a VCD file (.vcd).
#include <string>

#include "model/main_form.h"
#include "model/prompter.h"

namespace zv {

inline FileDialogSpec VcdFileDialog() { return {"VCD文件(*.vcd)", "vcd", "", ""}; }
inline FileDialogSpec SigrokFileDialog() { return {"sigrok会话文件(*.sr)", "sr", "", ""}; }
inline FileDialogSpec ImportFileDialog() { return {"sigrok会话或VCD文件(*.sr *.vcd)", "sr", "", ""}; }

// Save dialog, then the capture in memory (samples 0..AddrEnd at the
// capture's sample period) written atomically. Cancel: nothing happens.
void ExportVcd(MainForm& f);
void ExportSigrok(MainForm& f);

// Open dialog, then ImportFile. Cancel: nothing happens.
void ImportCapture(MainForm& f);
// Reads a session or VCD file (by its extension, else its first bytes). Its
// rate must be one of the period box's entries: the box then shows it, the
// capture state holds the samples (depth rounded up to whole K), the
// channels of the file (shown, named), no buses and no trigger, and the plot
// is redrawn. Any other rate: the message kTextImportRate names it and
// nothing changes; a damaged file throws FileError (nothing changes either).
void ImportFile(MainForm& f, const std::string& path);

// "不支持的采样率：8 MHz（采样周期125ns），可导入的采样周期为10ns至10ms的各档"
std::string ImportRateMessage(uint32_t periodNs);
inline constexpr const char* kTextImportCut = "文件超出采样存储：只读入前16个通道和前524288个采样";

}  // namespace zv
