#include "files/interchange_commands.h"

#include <cstring>

#include "files/interchange.h"
#include "files/sigrok_session.h"
#include "files/vcd.h"
#include "model/errors.h"
#include "model/file_io.h"
#include "model/form_reads.h"
#include "model/sample_period.h"

namespace zv {

namespace {

constexpr size_t kImportLimit = size_t(256) << 20;

uint32_t CapturePeriodNs(const MainForm& f) {
  const SamplePeriod* p = FindSamplePeriod(CapturePeriodText(f));
  return p ? p->Ns : 0;
}

bool IsSession(const std::string& path, const std::vector<uint8_t>& bytes) {
  const auto ends = [&](const char* tail) {
    const size_t n = std::strlen(tail);
    if (path.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
      if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != tail[i]) return false;
    }
    return true;
  };
  if (ends(".sr")) return true;
  if (ends(".vcd")) return false;
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "PK\x03\x04", 4) == 0;
}

}  // namespace

void ExportVcd(MainForm& f) {
  const uint32_t ns = CapturePeriodNs(f);
  const std::optional<std::string> path = f.Prompt ? f.Prompt->SaveFile(VcdFileDialog()) : std::nullopt;
  if (!path) return;
  WriteFileAtomically(*path, WriteVcd(f.St, ns));
}

void ExportSigrok(MainForm& f) {
  const uint32_t ns = CapturePeriodNs(f);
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
  const std::vector<uint8_t> bytes = ReadWholeFile(path, kImportLimit);
  ImportedCapture in;
  try {
    in = IsSession(path, bytes) ? ReadSigrokSession(bytes, {}) : ReadVcd(bytes, {});
  } catch (const FileError& e) {
    throw FileError(e.Text() + (": " + path));  // every refusal names its file
  }
  const SamplePeriod* p = SamplePeriodOfNs(in.PeriodNs);
  if (p == nullptr) {
    f.ShowMessage(ImportRateMessage(in.PeriodNs));
    return;
  }
  ApplyImport(in, f.St, true);
  f.TbCmbFre.ItemIndex = int(p - kSamplePeriods.data());
  f.EdtTrigPst.Text = "0";
  f.EdtAddrEnd.Text = std::to_string((f.St.AddrEnd + 1) / 1024);
  f.RequestRedraw();
  if (!in.Notes.empty()) f.ShowMessage(kTextImportCut);
}

}  // namespace zv
