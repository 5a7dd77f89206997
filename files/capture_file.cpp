// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/capture_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "files/counted_text.h"
#include "model/errors.h"
#include "model/file_io.h"

namespace zv {

namespace {

// Translates a whole capture between the fixed-layout file bytes, the CaptureFile struct and the
// program's own capture types. Reading checks the size, unpacks the header, validates it and only
// then copies the samples; CaptureOfFile validates again, since its struct need not come from a
// file. Saving goes from FromForm through EncodeCaptureFile to an atomic write. In both directions
// the bus member counts are worked out from the channels' bus numbers, so a stored count is never
// relied on.
constexpr size_t kNameField = 20;
// Error texts give a field's capacity as one less than its size, so 4 characters here;
// CheckDepthTexts then allows only 3 of them.
constexpr size_t kBoxField = 5;

// Puts the common prefix before both language versions of the message. Being noreturn, it lets
// callers go on as if the tested condition held.
[[noreturn]] void Invalid(const Said& what) {
  throw FileError(Said{"Invalid capture file, ", "无效的数据文件，"} + what);
}

Said ChannelText(int i) { return {"channel " + std::to_string(i + 1), "通道" + std::to_string(i + 1)}; }

// Low byte first whatever the host's byte order: bytes 34 12 (hex) give 0x1234. The caller must
// ensure that at + 1 is inside the span.
uint16_t Word(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
void PutWord(std::vector<uint8_t>& b, size_t at, uint16_t w) {
  b[at] = uint8_t(w);
  b[at + 1] = uint8_t(w >> 8);
}

std::string Text(std::span<const uint8_t> bytes, size_t at, size_t size, const Said& what) {
  auto field = bytes.subspan(at, size);
  // An empty result means that the stored length exceeds the field. It is reported with both
  // numbers and the text is not cut to fit.
  std::optional<std::string> text = GetCountedText(field);
  if (!text) {
    const std::string n = std::to_string(CountedTextLength(field)), of = std::to_string(size - 1);
    Invalid(what + Said{" claims " + n + " characters in a field of " + of,
                        "声明" + n + "个字符，超出" + of + "个字符的字段"});
  }
  return *text;
}

}  // namespace

std::array<uint8_t, kChannels> BusMemberCounts(const std::array<uint8_t, kChannels>& chnGrp) {
  std::array<uint8_t, kChannels> counts{};
  for (uint8_t g : chnGrp) {
    // Bus numbers start at 1 and the counts at index 0. Number 0 and numbers above 16 are skipped,
    // which keeps the index in range even for tables that were never checked.
    if (g >= 1 && g <= kChannels) ++counts[g - 1];
  }
  return counts;
}

DepthTexts CheckCaptureFile(const CaptureFile& file) {
  // This bound is what lets CaptureOfFile and the loader index kSamplePeriods with PeriodIndex
  // directly.
  if (file.PeriodIndex >= kSamplePeriods.size())
    Invalid(Said{"sample-period index ", "采样周期序号"} + std::to_string(file.PeriodIndex) +
            Said{" is outside 0..20", "不在0..20之内"});
  DepthTexts limits{};
  try {
    limits = CheckDepthTexts(file.TrigPstText, file.AddrEndText);
  } catch (const FileError& e) { Invalid(e.Text()); }
  // One slot more than there are buses: slot 0 collects the channels with bus number 0, which the
  // bus loop below leaves out.
  std::array<int, kChannels + 1> members{};
  for (int i = 0; i < kChannels; ++i) {
    if (file.Channels.ChnValid[i] > 1)
      Invalid(ChannelText(i) + Said{" has the shown flag ", "的显示标志为"} +
              std::to_string(file.Channels.ChnValid[i]) + Said{", not 0 or 1", "，不是0或1"});
    // Must come before the increment below, which uses the bus number as an index into members.
    if (file.Channels.ChnGrp[i] > kChannels)
      Invalid(ChannelText(i) + Said{" names bus ", "的总线号"} + std::to_string(file.Channels.ChnGrp[i]) +
              Said{", outside 0..16", "不在0..16之内"});
    ++members[file.Channels.ChnGrp[i]];
  }
  for (int g = 1; g <= kChannels; ++g) {
    if (members[g] == 0) continue;
    // The first empty name ends the bus list, so a bus with members needs a name on itself and on
    // every bus before it. If bus 3 has channels and bus 2 has no name, the error says that bus 3
    // lies after the end of the list; if only its own name is missing, the error says that.
    for (int h = 1; h <= g; ++h) {
      if (file.Channels.GrpName[h - 1].empty())
        Invalid(
            h == g
                ? Said{"bus ", "总线"} + std::to_string(g) + Said{" has channels but no name", "有通道但没有名称"}
                : Said{"bus ", "总线"} + std::to_string(g) +
                      Said{" has channels but lies after the end of the bus list", "有通道但位于总线列表的末尾之后"});
    }
  }
  if (file.SampleBuf.size() != kSampleWords)
    Invalid(Said{"the sample memory holds ", "采样存储器有"} + std::to_string(file.SampleBuf.size()) +
            Said{" words, not 524288", "个字，不是524288个"});
  return limits;
}

CaptureFile DecodeCaptureFile(std::span<const uint8_t> b) {
  // Every fixed offset below relies on this exact size. The last channel record starts at 11 + 15
  // x 43 = 656 and ends at 699, where the masks begin; the samples fill 705 up to the end.
  if (b.size() != kCaptureFileSize)
    Invalid(Said{"the file is ", "文件长"} + std::to_string(b.size()) + Said{" bytes long, not ", "字节，不是"} +
            std::to_string(kCaptureFileSize) + Said{"", "字节"});
  CaptureFile file;
  file.PeriodIndex = b[0];
  file.TrigPstText = Text(b, 1, kBoxField, {"the trigger-position text", "触发位置文本"});
  file.AddrEndText = Text(b, 6, kBoxField, {"the depth text", "深度文本"});
  for (int i = 0; i < kChannels; ++i) {
    const size_t r = kCaptureRecordOffset + size_t(i) * kCaptureRecordSize;
    file.Channels.ChnName[i] = Text(b, r, kNameField, Said{"the name of ", ""} + ChannelText(i) + Said{"", "的名称"});
    file.Channels.ChnValid[i] = b[r + 20];
    file.Channels.GrpChnCount[i] = b[r + 21];
    file.Channels.GrpName[i] =
        Text(b, r + 22, kNameField, Said{"the name of bus ", "总线"} + std::to_string(i + 1) + Said{"", "的名称"});
    file.Channels.ChnGrp[i] = b[r + 42];
  }
  file.Trigger.TrigEnMask = Word(b, kCaptureMasksOffset);
  file.Trigger.TrigPrevMask = Word(b, kCaptureMasksOffset + 2);
  file.Trigger.TrigNowMask = Word(b, kCaptureMasksOffset + 4);
  // The stored counts are redundant (a channel dialog closed after opening a
  // channel file leaves stale ones behind): the members decide.
  file.Channels.GrpChnCount = BusMemberCounts(file.Channels.ChnGrp);
  // Check what the header holds before the sample memory is copied.
  CheckCaptureFile(file);
  // The file's words are little-endian, so such a host can copy the block in one go; others
  // assemble each word from its bytes. SampleBuf already has its full length from its default
  // initializer, so the copy has room.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(file.SampleBuf.data(), b.data() + kCaptureSamplesOffset, 2 * kSampleWords);
  } else {
    for (size_t k = 0; k < kSampleWords; ++k) file.SampleBuf[k] = Word(b, kCaptureSamplesOffset + 2 * k);
  }
  return file;
}

// Starts from a zeroed buffer, so bytes that no field writes stay zero. Nothing is validated here.
std::vector<uint8_t> EncodeCaptureFile(const CaptureFile& file) {
  std::vector<uint8_t> b(kCaptureFileSize, 0);
  const std::span<uint8_t> all(b);
  const std::array<uint8_t, kChannels> counts = BusMemberCounts(file.Channels.ChnGrp);
  b[0] = file.PeriodIndex;
  PutCountedText(all.subspan(1, kBoxField), file.TrigPstText);
  PutCountedText(all.subspan(6, kBoxField), file.AddrEndText);
  for (int i = 0; i < kChannels; ++i) {
    const size_t r = kCaptureRecordOffset + size_t(i) * kCaptureRecordSize;
    PutCountedText(all.subspan(r, kNameField), file.Channels.ChnName[i]);
    b[r + 20] = file.Channels.ChnValid[i];
    b[r + 21] = counts[i];
    PutCountedText(all.subspan(r + 22, kNameField), file.Channels.GrpName[i]);
    b[r + 42] = file.Channels.ChnGrp[i];
  }
  PutWord(b, kCaptureMasksOffset, file.Trigger.TrigEnMask);
  PutWord(b, kCaptureMasksOffset + 2, file.Trigger.TrigPrevMask);
  PutWord(b, kCaptureMasksOffset + 4, file.Trigger.TrigNowMask);
  // Bounds the copy on both sides: a shorter buffer leaves the remaining words zero, and words
  // beyond the sample memory are left out.
  const size_t n = std::min<size_t>(file.SampleBuf.size(), kSampleWords);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(b.data() + kCaptureSamplesOffset, file.SampleBuf.data(), 2 * n);
  } else {
    for (size_t k = 0; k < n; ++k) PutWord(b, kCaptureSamplesOffset + 2 * k, file.SampleBuf[k]);
  }
  return b;
}

CaptureFile DecodeCaptureFile(std::span<const uint8_t> bytes, const std::string& path) {
  try {
    // Errors are rethrown with the path added to the message's Said form, which keeps both
    // languages.
    return DecodeCaptureFile(bytes);
  } catch (const FileError& e) { throw FileError(e.Text() + (": " + path)); }
}

CaptureFile ReadCaptureFile(const std::string& path) {
  // One byte over the size is enough to tell a longer file.
  return DecodeCaptureFile(ReadWholeFile(path, kCaptureFileSize + 1), path);
}

void WriteCaptureFile(const std::string& path, const CaptureFile& file) {
  WriteFileAtomically(path, EncodeCaptureFile(file));
}

CaptureFile FromForm(const MainForm& f) {
  const CaptureState& s = f.St;
  CaptureFile file;
  // The period the samples were taken with (the box is the setting for the
  // next capture); the box's selection while nothing was captured or opened.
  const int captured = PeriodIndexOf(*s.Cap);
  // A negative index means that the capture has no matching period entry, so the box's selection
  // stands in.
  const int period = captured >= 0 ? captured : f.TbCmbFre.ItemIndex;
  // The selection may itself be out of range, for instance negative when nothing is selected.
  // Entry 0 is used then, which keeps the stored byte a valid index.
  file.PeriodIndex = uint8_t(period >= 0 && period < int(kSamplePeriods.size()) ? period : 0);
  file.TrigPstText = f.EdtTrigPst.Text;
  file.AddrEndText = f.EdtAddrEnd.Text;
  file.Channels = s.Channels;
  file.Trigger = s.Trigger;
  // The memory's words: a capture shorter than the memory has the rest zero.
  s.Cap->Read(0, std::span<uint16_t>(file.SampleBuf.data(), size_t(std::min<SamplePos>(s.Cap->Held(), kSampleWords))));
  return file;
}

Capture CaptureOfFile(CaptureFile file) {
  // Runs before anything is built, so a bad file throws without yielding a partial capture. Texts
  // "8" and "64" give TrigPst 8192 and AddrEnd 65535.
  const DepthTexts limits = CheckCaptureFile(file);
  Capture c;
  c.Channels = file.Channels;
  // Replaces the counts just copied with the table, which may disagree with ChnGrp.
  c.Channels.GrpChnCount = BusMemberCounts(file.Channels.ChnGrp);
  c.Trigger = file.Trigger;
  c.SetSamples(file.SampleBuf);
  c.TrigPst = limits.TrigPst;
  c.AddrEnd = limits.AddrEnd;
  c.Rate = SampleRate::OfEntry(kSamplePeriods[file.PeriodIndex]);
  // The clock is recorded from the file's entry apart from Rate, so a caller may replace Rate and
  // still keep the entry.
  c.Clock = ClockOfEntry(file.PeriodIndex);
  c.Source = CaptureSource::File;
  return c;
}

}  // namespace zv
