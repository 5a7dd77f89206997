#include "cli/load.h"

#include <algorithm>
#include <cstring>

#include "files/interchange.h"
#include "files/sigrok_session.h"
#include "files/vcd.h"
#include "model/errors.h"
#include "model/file_io.h"
#include "model/sample_period.h"

namespace zv::cli {

namespace {

constexpr size_t kReadLimit = size_t(256) << 20;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

FileKind KindOf(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string p = Lower(path);
  if (EndsWith(p, ".dat")) return FileKind::Dat;
  if (EndsWith(p, ".sr")) return FileKind::Sigrok;
  if (EndsWith(p, ".vcd")) return FileKind::Vcd;
  if (EndsWith(p, ".bin")) return FileKind::Bin;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "PK\x03\x04", 4) == 0) return FileKind::Sigrok;
  size_t i = 0;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\n' || bytes[i] == '\r' || bytes[i] == '\t')) ++i;
  if (i < bytes.size() && bytes[i] == '$') return FileKind::Vcd;
  if (bytes.size() == 1049281) return FileKind::Dat;
  throw FileError("unknown file format (expected .dat, .sr, .vcd or .bin): " + path);
}

LoadedCapture LoadCapture(const std::string& path, uint32_t periodNs, std::ostream& notes) {
  const std::vector<uint8_t> bytes = ReadWholeFile(path, kReadLimit);
  LoadedCapture lc;
  lc.Kind = KindOf(path, bytes);
  if (lc.Kind == FileKind::Dat) {
    LoadDatFile(bytes, path, lc);
    if (periodNs != 0) {
      // --period stands for the file's own (an external clock's, say).
      lc.PeriodNs = lc.St->SamplePeriodNs = periodNs;
      const SamplePeriod* p = SamplePeriodOfNs(periodNs);
      lc.PeriodText = p ? std::string(p->Text) : PeriodText(periodNs);
    }
    return lc;
  }
  const ImportOptions options{periodNs};
  ImportedCapture in = lc.Kind == FileKind::Sigrok ? ReadSigrokSession(bytes, options)
                       : lc.Kind == FileKind::Vcd  ? ReadVcd(bytes, options)
                                                   : ReadRawWords(bytes, options);
  for (const std::string& n : in.Notes) notes << path << ": " << n << "\n";
  ApplyImport(in, *lc.St, false);
  lc.PeriodNs = in.PeriodNs;
  const SamplePeriod* p = SamplePeriodOfNs(in.PeriodNs);
  lc.PeriodText = p ? std::string(p->Text) : PeriodText(in.PeriodNs);
  lc.TrigText = "0";
  lc.DepthText = std::to_string((in.Samples.size() + 1023) / 1024);
  return lc;
}

}  // namespace zv::cli
