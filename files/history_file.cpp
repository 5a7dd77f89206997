// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/history_file.h"

#include <algorithm>

#include "files/session_text.h"
#include "files/sigrok_session.h"
#include "model/errors.h"
#include "model/file_io.h"
#include "model/sample_period.h"

namespace zv {

namespace {

// Stores a whole capture history in one session file and reads it back. The first capture is the
// session's own samples; a text member describes each capture in a section, and the later
// captures' words go into numbered members. Reading loads the session first, checks the sections
// against it and against the memory limit, and only then builds the remaining captures, which
// borrow the first one's channel table. Writer and reader must agree on the section keys, clock
// names and member names. Damaged history text is reported as FileError with the prefix below.
const Said kDamaged{"damaged history in the session file: ", "会话文件的采集历史损坏："};
// Limit of 16 MiB handed to the reader for the text member that describes the captures.
constexpr size_t kHistoryTextLimit = size_t(16) << 20;

std::string N(uint64_t v) { return std::to_string(v); }

// k counts from 1 and starts at 2 in practice, since the first capture has no member of its own.
std::string SegmentMember(size_t k) { return "zorvane/segment-" + N(k); }

// ReadSegment compares against these same words, so a change here must be made there too.
const char* ClockName(CaptureClock c) {
  switch (c) {
    case CaptureClock::ExternalRising: return "rising";
    case CaptureClock::ExternalFalling: return "falling";
    case CaptureClock::Internal: break;
  }
  return "internal";
}

[[noreturn]] void Bad(const Said& what) { throw FileError(kDamaged + what); }
[[noreturn]] void Bad(const std::string& what) { Bad(Said{what, what}); }

// Reads a required decimal number no greater than max; a missing key, a sign, a blank or any other
// non-digit throws.
uint64_t Num(const SessionSection& s, const std::string& key, uint64_t max) {
  const std::string* v = s.Find(key);
  if (!v) Bad("[" + s.Name + "] " + key);
  // Nineteen digits reach at most 9999999999999999999, which is below 2^64, so stoull cannot
  // overflow.
  if (v->empty() || v->size() > 19 || v->find_first_not_of("0123456789") != std::string::npos) Bad(key + "=" + *v);
  const uint64_t n = std::stoull(*v);
  if (n > max) Bad(key + "=" + *v);
  return n;
}

SessionSection SegmentSection(const HistoryEntry& e) {
  const Capture& c = *e.Cap;
  SessionSection s{"segment", {}};
  s.Set("number", N(e.Number));
  s.Set("time_ms", N(uint64_t(e.TakenMs)));
  s.Set("samples", N(c.Length()));
  s.Set("trigger_sample", N(c.TrigPst));
  // Written as a fraction of picoseconds, which keeps the period exact; "none" stands for a
  // capture without a time base.
  s.Set("period_ps", c.Rate.HasTimeBase() ? N(c.Rate.PsNum()) + "/" + N(c.Rate.PsDen()) : "none");
  s.Set("clock", ClockName(c.Clock));
  s.Set("trigger_en", N(c.Trigger.TrigEnMask));
  s.Set("trigger_prev", N(c.Trigger.TrigPrevMask));
  s.Set("trigger_now", N(c.Trigger.TrigNowMask));
  return s;
}

std::string Words(const Capture& c) {
  const SamplePos n = c.Length();
  std::vector<uint16_t> w(static_cast<size_t>(n));
  c.Read(0, w);
  std::string bytes(size_t(n) * 2, '\0');
  for (size_t k = 0; k < w.size(); ++k) {
    // Low byte first: the word 0x1234 becomes 34 12. ReadSegment puts the bytes together in the
    // same order.
    bytes[2 * k] = char(uint8_t(w[k]));
    bytes[2 * k + 1] = char(uint8_t(w[k] >> 8));
  }
  return bytes;
}

// Segment k >= 2 of its section, over the session's channel table.
Capture ReadSegment(std::span<const uint8_t> bytes, const SessionSection& s, size_t k, const Capture& first) {
  Capture c;
  const SamplePos samples = Num(s, "samples", uint64_t(1) << 40);
  // Must come before the trigger is read, as its upper bound is samples - 1 and would wrap round
  // at zero.
  if (samples == 0) Bad("samples=0");
  const std::string* period = s.Find("period_ps");
  if (!period) Bad("[segment] period_ps");
  if (*period != "none") {
    const size_t slash = period->find('/');
    if (slash == std::string::npos) Bad("period_ps=" + *period);
    // Wraps the two halves in a temporary section so that Num checks their digits and range:
    // "62500/1" gives 62500 and 1, a period of 62.5 ns.
    SessionSection parts{"segment", {{"n", period->substr(0, slash)}, {"d", period->substr(slash + 1)}}};
    const uint64_t num = Num(parts, "n", ~uint64_t(0) >> 1), den = Num(parts, "d", ~uint64_t(0) >> 1);
    if (num == 0 || den == 0) Bad("period_ps=" + *period);
    c.Rate = SampleRate::OfPs(num, den);
  }
  const std::string* clock = s.Find("clock");
  // A section without a clock key counts as internal, while an unknown word is refused.
  const std::string cl = clock ? *clock : "internal";
  if (cl == "rising") c.Clock = CaptureClock::ExternalRising;
  else if (cl == "falling") c.Clock = CaptureClock::ExternalFalling;
  else if (cl != "internal") Bad("clock=" + cl);
  c.TrigPst = Num(s, "trigger_sample", samples - 1);
  c.Trigger.TrigEnMask = uint16_t(Num(s, "trigger_en", 0xFFFF));
  c.Trigger.TrigPrevMask = uint16_t(Num(s, "trigger_prev", 0xFFFF));
  c.Trigger.TrigNowMask = uint16_t(Num(s, "trigger_now", 0xFFFF));
  const std::optional<std::string> data = ReadSigrokMember(bytes, SegmentMember(k), size_t(samples) * 2);
  if (!data) Bad(Said{"no member ", "没有成员"} + SegmentMember(k));
  if (data->size() != size_t(samples) * 2)
    Bad(SegmentMember(k) + Said{" holds another number of samples than named", "的采样数与记录不符"});
  std::vector<uint16_t> w(static_cast<size_t>(samples));
  for (size_t i = 0; i < w.size(); ++i) w[i] = uint16_t(uint8_t((*data)[2 * i]) | (uint8_t((*data)[2 * i + 1]) << 8));
  // The analyser's memory holds 512K words whatever the depth.
  if (w.size() < kSampleWords) w.resize(kSampleWords, 0);
  c.SetSamples(std::move(w));
  // The depth comes from the recorded count and not from the padded vector: 1000 samples are held
  // in 524288 words with AddrEnd 999.
  c.AddrEnd = samples - 1;
  // Channel table, source and path are not stored per segment, so they are taken from the first
  // capture.
  c.Channels = first.Channels;
  c.Source = first.Source;
  c.Path = first.Path;
  return c;
}

}  // namespace

// Puts the first capture in the session proper and passes the rest as extra members. An empty
// history throws, since there would be no capture to build the session on.
std::vector<uint8_t> WriteHistoryFile(const CaptureHistory& h, const SessionState& s) {
  if (h.Empty()) throw FileError(Said{"the capture history is empty", "采集历史为空"});
  const Capture& first = *h.At(0).Cap;
  CaptureState st;
  st.Cap = h.At(0).Cap;
  st.AddrEnd = first.AddrEnd;
  st.TrigPst = first.TrigPst;
  st.Channels = first.Channels;
  st.Trigger = first.Trigger;
  SessionText text;
  // The shown capture is stored counted from 1, as the segments are.
  text.push_back({"history", {{"segments", N(h.Size())}, {"shown", N(*h.Shown() + 1)}}});
  for (size_t i = 0; i < h.Size(); ++i) text.push_back(SegmentSection(h.At(i)));
  std::vector<std::pair<std::string, std::string>> extra{{kHistoryMember, WriteSessionText(text)}};
  // Index 1 is the second capture and goes to segment-2; the first one's words are already in the
  // session.
  for (size_t i = 1; i < h.Size(); ++i) extra.emplace_back(SegmentMember(i + 1), Words(*h.At(i).Cap));
  return WriteSessionFile(st, first.Rate, first.Clock, s, extra);
}

HistoryFile ReadHistoryFile(std::span<const uint8_t> bytes, uint64_t memoryLimit, const std::string& path) {
  HistoryFile f;
  f.Session = ReadSessionFile(bytes, memoryLimit, path);
  const CapturePtr first = f.Session.Capture.St->Cap;
  const std::optional<std::string> member = ReadSigrokMember(bytes, kHistoryMember, kHistoryTextLimit);
  if (!member) {
    // A plain session without the history member reads as a history of one capture, with 0 for its
    // time.
    f.Segments.push_back({first, 0});
    return f;
  }
  const SessionText text = ParseSessionText(*member);
  const auto head = std::find_if(text.begin(), text.end(), [](const SessionSection& x) { return x.Name == "history"; });
  if (head == text.end()) Bad("[history]");
  std::vector<const SessionSection*> segments;
  for (const SessionSection& x : text)
    if (x.Name == "segment") segments.push_back(&x);
  const uint64_t count = Num(*head, "segments", CaptureHistory::kMaxLimit);
  // Refusing zero here is what allows segments[0] to be used below.
  if (count == 0 || count != segments.size()) Bad("segments=" + N(count));
  f.Shown = size_t(Num(*head, "shown", count)) - 1;
  // The first section describes samples already loaded with the session, so a different count
  // means the two do not belong together.
  if (Num(*segments[0], "samples", uint64_t(1) << 40) != first->Length()) Bad("[segment] 1 samples");
  uint64_t total = 0;
  // Two bytes a sample, added up from the sections before any later segment is read, so an
  // oversized history is refused before its buffers are allocated.
  for (const SessionSection* s : segments) total += Num(*s, "samples", uint64_t(1) << 40) * 2;
  const uint64_t memory = memoryLimit != 0 ? memoryLimit : AvailableMemory();
  if (total > memory)
    throw FileError(Said{"the history's captures would not fit in memory (", "采集历史的数据放不下（"} + N(total) +
                    Said{" bytes)", "字节）"});
  for (size_t k = 0; k < segments.size(); ++k) {
    const int64_t taken = int64_t(Num(*segments[k], "time_ms", uint64_t(1) << 62));
    // The first segment shares the session's capture; the others are read from their members,
    // numbered k + 1.
    f.Segments.push_back(
        {k == 0 ? first : std::make_shared<const Capture>(ReadSegment(bytes, *segments[k], k + 1, *first)), taken});
  }
  return f;
}

HistoryFile LoadHistoryFile(const std::string& path, uint64_t memoryLimit) {
  const std::vector<uint8_t> bytes = ReadWholeFile(path, size_t(4) << 30);
  try {
    // Errors are caught here and thrown again with the path at the end of their text.
    return ReadHistoryFile(bytes, memoryLimit, path);
  } catch (const FileError& e) { throw FileError(e.Text() + ": " + path); }
}

void SaveHistoryFile(const std::string& path, const CaptureHistory& h, const SessionState& s) {
  // The file's bytes are complete before the atomic write begins, so an empty history throws
  // without touching the path.
  WriteFileAtomically(path, WriteHistoryFile(h, s));
}

// Gives segment k, counted from 1, as if it had been loaded from a file of its own, with box texts
// worked out from that segment.
LoadedCapture SegmentCapture(const HistoryFile& f, size_t k) {
  if (k < 1 || k > f.Segments.size())
    throw FileError(Said{"the file holds segments 1..", "文件只有采集1.."} + N(f.Segments.size()) +
                    Said{", not ", "，没有采集"} + N(k));
  const LoadedCapture& s = f.Session.Capture;
  LoadedCapture lc;
  lc.Kind = s.Kind;
  lc.FullNames = s.FullNames;
  // Copied because the history keeps its own capture, while HoldCapture takes one over.
  Capture c = *f.Segments[k - 1].Cap;
  const int index = PeriodIndexOf(c);
  lc.PeriodText = index >= 0 ? std::string(kSamplePeriods[size_t(index)].Text) : c.Rate.Text();
  // Depth rounds up to whole K and the trigger rounds down: 1025 samples show as 2, a trigger at
  // sample 1536 as 1.
  lc.DepthText = N((c.Length() + 1023) / 1024);
  lc.TrigText = N(c.TrigPst / 1024);
  HoldCapture(std::move(c), lc);
  return lc;
}

}  // namespace zv
