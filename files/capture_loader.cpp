// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/capture_loader.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "files/capture_file.h"
#include "files/interchange.h"
#include "files/sigrok_session.h"
#include "files/vcd.h"
#include "model/errors.h"
#include "model/file_io.h"
#include "model/sample_period.h"

namespace zv {

namespace {

// Loads a capture file of any supported kind into a LoadedCapture. LoadCapture settles the kind
// from the caller's choice, the file name or the content, in that order, and checks it against the
// accepted kinds. It then decodes the bytes through LoadDat or one of the import readers and
// LoadImported. Both ways end in HoldCapture, which hands the finished capture to the state.
bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  if (s.size() < n) return false;
  // Only the file name's characters are lowered, so tail must be given in lower case; "A.DAT"
  // matches ".dat".
  return std::equal(tail, tail + n, s.end() - long(n),
                    [](char t, char c) { return t == char(std::tolower(static_cast<unsigned char>(c))); });
}

const char* Extension(CaptureKind k) {
  switch (k) {
    case CaptureKind::Dat: return ".dat";
    case CaptureKind::Sigrok: return ".sr";
    case CaptureKind::Vcd: return ".vcd";
    case CaptureKind::Bin: return ".bin";
  }
  return "";
}

std::string Expected(const std::vector<CaptureKind>& accept) {
  std::vector<CaptureKind> kinds = accept;
  // An empty list means that all kinds are accepted, so the message names them all.
  if (kinds.empty()) kinds = {CaptureKind::Dat, CaptureKind::Sigrok, CaptureKind::Vcd, CaptureKind::Bin};
  std::string s;
  for (size_t i = 0; i < kinds.size(); ++i) {
    // Joins the list as ".dat, .sr, .vcd or .bin"; a single kind gets no separator.
    s += i == 0 ? "" : i + 1 == kinds.size() ? " or " : ", ";
    s += Extension(kinds[i]);
  }
  return s;
}

// A file of another tool is read whole only while it fits in the memory.
uint64_t ReadLimit(const LoadOptions& options) {
  return options.MemoryLimit != 0 ? options.MemoryLimit : AvailableMemory();
}

std::string PeriodTextOf(const SampleRate& rate) {
  // A rate that matches a table entry shows that entry's text; others are written out by the rate
  // itself.
  const SamplePeriod* p = rate.Entry();
  return p ? std::string(p->Text) : rate.Text();
}

void LoadDat(CaptureFile&& file, const SampleRate& given, const std::string& path, LoadedCapture& lc) {
  // The index needs no check here, as DecodeCaptureFile has already rejected values outside the
  // table.
  const SamplePeriod& p = kSamplePeriods[file.PeriodIndex];
  lc.PeriodText = std::string(p.Text);
  lc.TrigText = file.TrigPstText;
  lc.DepthText = file.AddrEndText;
  // The texts are copied out above because the file is moved from here.
  Capture c = CaptureOfFile(std::move(file));
  c.Path = path;
  for (int i = 0; i < kChannels; ++i) lc.FullNames[size_t(i)] = c.Channels.ChnName[size_t(i)];
  // A time base given by the caller outranks the file's period for the capture and for the text
  // shown.
  if (given.HasTimeBase()) {
    c.Rate = given;  // the file's entry stays its own (Clock): what a save writes back
    lc.PeriodText = PeriodTextOf(given);
  }
  HoldCapture(std::move(c), lc);
}

void LoadImported(ImportedCapture&& in, bool wholeK, const std::string& path, LoadedCapture& lc) {
  lc.PeriodText = PeriodTextOf(in.Rate);
  lc.FullNames = in.FullNames;
  lc.TrigText = "0";
  // Rounds up to whole K: 1500 samples give (1500 + 1023) / 1024 = 2. This has to be read before
  // the import is moved from below.
  lc.DepthText = std::to_string((in.Samples.Length() + 1023) / 1024);
  lc.Notes = in.Notes;
  Capture c = CaptureOfImport(std::move(in), wholeK);
  c.Path = path;
  HoldCapture(std::move(c), lc);
}

}  // namespace

void HoldCapture(Capture&& c, LoadedCapture& lc) {
  // lc.St must already point to a state. The limits, tables and trigger words are copied into it
  // first, since the last step moves the capture away.
  CaptureState& st = *lc.St;
  st.AddrEnd = c.AddrEnd;
  st.TrigPst = c.TrigPst;
  st.Channels = c.Channels;
  st.Trigger = c.Trigger;
  st.SetCapture(std::move(c));
}

std::optional<CaptureKind> CaptureKindOfName(const std::string& path) {
  for (CaptureKind k : {CaptureKind::Dat, CaptureKind::Sigrok, CaptureKind::Vcd, CaptureKind::Bin}) {
    if (EndsWith(path, Extension(k))) return k;
  }
  return std::nullopt;
}

std::optional<CaptureKind> CaptureKindOf(const std::string& path, std::span<const uint8_t> bytes) {
  // The name wins over the content. Raw words have no mark to recognise, so Bin is found only by
  // its extension or when the caller asks for it.
  if (const std::optional<CaptureKind> k = CaptureKindOfName(path)) return k;
  // The signature that opens a ZIP archive, the container of sigrok sessions.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "PK\x03\x04", 4) == 0) return CaptureKind::Sigrok;
  size_t i = 0;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\n' || bytes[i] == '\r' || bytes[i] == '\t')) ++i;
  // VCD text starts with a keyword such as $date, possibly after white space.
  if (i < bytes.size() && bytes[i] == '$') return CaptureKind::Vcd;
  // The data file has no header, so its exact length is the only clue.
  if (bytes.size() == kCaptureFileSize) return CaptureKind::Dat;
  return std::nullopt;
}

LoadedCapture LoadCapture(const std::string& path, const LoadOptions& options) {
  // May stay empty for an unknown extension; the file is then read under the general limit and its
  // content examined.
  std::optional<CaptureKind> kind = options.As ? options.As : CaptureKindOfName(path);
  // A capture data file has one size: a byte over it tells a longer file.
  const std::vector<uint8_t> bytes =
      ReadWholeFile(path, kind == CaptureKind::Dat ? kCaptureFileSize + 1
                                                   : std::min<uint64_t>(kCaptureReadLimit, ReadLimit(options)));
  if (!kind) kind = CaptureKindOf(path, bytes);
  const auto& accept = options.Accept;
  if (!kind)
    throw FileError(Said{"unknown file format (expected ", "未知的文件格式（应为"} + Expected(accept) +
                    Said{"): ", "）："} + path);
  // Applies to a kind forced through As as well.
  if (!accept.empty() && std::find(accept.begin(), accept.end(), *kind) == accept.end())
    throw FileError(Said{"not a file of the kinds read here (", "不是此处可读的文件类型（"} + Expected(accept) +
                    Said{"): ", "）："} + path);

  LoadedCapture lc;
  lc.Kind = *kind;
  // Returns before the try block below: decoding has already put the path into its errors, and
  // they would name it twice.
  if (lc.Kind == CaptureKind::Dat) {
    LoadDat(DecodeCaptureFile(bytes, path), options.Rate, path, lc);
    return lc;
  }
  // The samples take what the file's bytes leave of the memory.
  const uint64_t memory = options.MemoryLimit != 0 ? options.MemoryLimit : AvailableMemory();
  // With a limit of 100 MB and a file of 30 MB, 70 MB remain for the samples. If the file uses up
  // everything, 1 is passed instead of 0, the value that LoadOptions takes as no limit given.
  const ImportOptions io{options.Rate, memory > bytes.size() ? memory - bytes.size() : 1, options.NoRate};
  // The readers say what is wrong; the message also names the file.
  auto named = [&](const FileError& e) { return e.Text() + (": " + path); };
  // NoSamplePeriod is caught ahead of the general FileError and rethrown as its own type, so a
  // caller can still tell a missing sample period from other failures.
  try {
    ImportedCapture in = lc.Kind == CaptureKind::Sigrok ? ReadSigrokSession(bytes, io)
                         : lc.Kind == CaptureKind::Vcd  ? ReadVcd(bytes, io)
                                                        : ReadRawWords(bytes, io);
    LoadImported(std::move(in), options.WholeK, path, lc);
  } catch (const NoSamplePeriod& e) { throw NoSamplePeriod(named(e)); } catch (const FileError& e) {
    throw FileError(named(e));
  }
  return lc;
}

}  // namespace zv
