#include "files/interchange_commands.h"

#include "files/capture_loader.h"
#include "files/data_commands.h"
#include "files/interchange.h"
#include "files/sigrok_session.h"
#include "files/vcd.h"
#include "model/errors.h"
#include "model/file_io.h"
#include "model/form_reads.h"
#include "model/sample_period.h"

namespace zv {

namespace {

// The capture's period in ns, 0 for an external clock.
uint32_t CaptureNs(const MainForm& f) {
  const SamplePeriod* p = CapturePeriod(f);
  return p ? p->Ns : 0;
}

}  // namespace

void ExportVcd(MainForm& f) {
  const uint32_t ns = CaptureNs(f);
  const std::optional<std::string> path = f.Prompt ? f.Prompt->SaveFile(VcdFileDialog()) : std::nullopt;
  if (!path) return;
  WriteFileAtomically(*path, WriteVcd(f.St, ns));
}

void ExportSigrok(MainForm& f) {
  const uint32_t ns = CaptureNs(f);
  const std::optional<std::string> path = f.Prompt ? f.Prompt->SaveFile(SigrokFileDialog()) : std::nullopt;
  if (!path) return;
  WriteFileAtomically(*path, WriteSigrokSession(f.St, ns));
}

void ImportCapture(MainForm& f) {
  const std::optional<std::string> path = f.Prompt ? f.Prompt->OpenFile(ImportFileDialog()) : std::nullopt;
  if (!path) return;
  ImportFile(f, *path);
}

std::string ImportRateMessage(uint32_t ns) {
  const std::string rate = 1000000000u % ns == 0 ? RateText(1000000000u / ns) : PeriodText(ns) + "/采样";
  return "不支持的采样率：" + rate + "（采样周期" + PeriodText(ns) + "），可导入的采样周期为10ns至10ms的各档";
}

void ImportFile(MainForm& f, const std::string& path) {
  LoadOptions options;
  options.Accept = {CaptureKind::Sigrok, CaptureKind::Vcd};
  options.WholeK = true;
  LoadedCapture c;
  try {
    c = LoadCapture(path, options);
  } catch (const FileError& e) {
    // Every refusal names its file (the readers of other tools' files
    // do not know it).
    if (std::string(e.what()).find(path) != std::string::npos) throw;
    throw FileError(e.Text() + (": " + path));
  }
  if (c.St->CapturePeriodIndex < 0) {
    f.ShowMessage(ImportRateMessage(c.PeriodNs()));
    return;
  }
  f.St.Cursor1Pos = f.St.Cursor2Pos = 0;
  ApplyLoadedCapture(f, c);
  if (!c.Notes.empty()) f.ShowMessage(kTextImportCut);
}

}  // namespace zv
