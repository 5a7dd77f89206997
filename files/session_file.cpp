// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/session_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "files/interchange.h"
#include "files/sigrok_session.h"
#include "model/errors.h"
#include "model/file_io.h"
#include "model/sample_period.h"

namespace zv {

namespace {

// Turns a capture and the state of its window into a sigrok archive with one extra text member,
// and back. On writing, SessionTextOf lays the state out as sections, which go in beside the
// samples. On reading, the text member is taken out and parsed first, a Reader checks each known
// section's values against their ranges, and ReadCapture unpacks the samples last, using the
// period, tables and sample count already read. Keys and sections not known here collect in the
// state's Unknown, from which the next write puts them back.
constexpr size_t kSessionTextLimit = size_t(16) << 20;
const Said kDamaged{"damaged session file: ", "会话文件损坏："};
// Sections read by name, once each. Unknown keys found in them are merged back into the same
// section on writing, while a section that is not listed here, nor a decoder or marker, is kept
// whole.
const char* const kSingletons[] = {"session", "capture", "channels", "view", "table"};

bool IsSingleton(const std::string& name) {
  return std::any_of(std::begin(kSingletons), std::end(kSingletons), [&](const char* s) { return name == s; });
}

// Never returns, so callers can use a value straight after the check that would have refused it.
[[noreturn]] void Bad(const std::string& section, const std::string& key, const std::string& value) {
  throw FileError(kDamaged + "[" + section + "] " + key + Said{" '", "的值'"} + OneLine(value) +
                  Said{"' is not valid", "'无效"});
}

// Digits only: stoull alone would take "-1" and wrap it to a huge number, or stop quietly at
// trailing text. The limit of 19 digits rules out overflow, as 9999999999999999999 is still below
// 2^64.
uint64_t Number(const std::string& section, const std::string& key, const std::string& v) {
  if (v.empty() || v.size() > 19 || v.find_first_not_of("0123456789") != std::string::npos) Bad(section, key, v);
  return std::stoull(v);
}

// The known keys of a section; the others go into unknown (a singleton's
// under its own name) or extra (a marker's).
class Reader {
 public:
  // Unknown keys are copied to extra here, in file order, and extra is not used afterwards. The
  // section is held by reference and must outlive the Reader.
  Reader(const SessionSection& s, std::vector<std::pair<std::string, std::string>>& extra,
         std::vector<std::string> known)
      : s_(s) {
    for (const auto& [k, v] : s.Keys)
      if (std::find(known.begin(), known.end(), k) == known.end()) extra.emplace_back(k, v);
  }
  const std::string* Text(const std::string& key) const { return s_.Find(key); }
  std::string TextOr(const std::string& key, const std::string& fallback = {}) const {
    const std::string* v = s_.Find(key);
    return v ? *v : fallback;
  }
  // A missing key gives the fallback, which is not compared with max; only a value present in the
  // file is. A caller whose fallback may fall outside the range has to check the result itself.
  uint64_t Num(const std::string& key, uint64_t fallback, uint64_t max) const {
    const std::string* v = s_.Find(key);
    if (!v) return fallback;
    const uint64_t n = Number(s_.Name, key, *v);
    if (n > max) Bad(s_.Name, key, *v);
    return n;
  }
  // The key is known to exist once Num is called, so the fallback of 0 is never returned.
  uint64_t Required(const std::string& key, uint64_t max) const {
    if (!s_.Find(key)) throw FileError(kDamaged + "[" + s_.Name + "] " + Said{"has no ", "缺少"} + key);
    return Num(key, 0, max);
  }
  [[noreturn]] void Fail(const std::string& key) const { Bad(s_.Name, key, TextOr(key)); }

 private:
  const SessionSection& s_;
};

std::string ColorText(TColor c) {
  // Room for '#', six hex digits and the closing zero.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", Red(c), Green(c), Blue(c));
  return buf;
}

// Takes exactly "#" and six hex digits, in the order ColorText writes. "#FF8000" becomes 0xFF8000:
// shifted by 16 it gives red FF, by 8 and cut to a byte green 80, and the lowest byte gives blue
// 00.
TColor ParseColor(const Reader& r, const std::string& key, TColor fallback) {
  const std::string* v = r.Text(key);
  if (!v) return fallback;
  if (v->size() != 7 || (*v)[0] != '#' || v->find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    r.Fail(key);
  const unsigned long x = std::stoul(v->substr(1), nullptr, 16);
  return RGB(uint8_t(x >> 16), uint8_t(x >> 8), uint8_t(x));
}

// These words must match those ReadCaptureKeys compares with, or a saved external clock would be
// refused on opening.
const char* ClockText(CaptureClock c) {
  switch (c) {
    case CaptureClock::ExternalRising: return "rising";
    case CaptureClock::ExternalFalling: return "falling";
    case CaptureClock::Internal: break;
  }
  return "internal";
}

std::string N(uint64_t v) { return std::to_string(v); }
std::string K(const char* key, int i) { return key + std::to_string(i); }

// The keys written here have to stay in step with the Keys lists in ReadSessionFile: a key written
// but not listed there would be taken for an unknown one and written twice on the next save.
SessionText SessionTextOf(const CaptureState& st, const SampleRate& rate, CaptureClock clock, const SessionState& s) {
  SessionText t;
  t.push_back({"session", {{"version", N(kSessionVersion)}, {"program", "zorvane"}}});
  SessionSection cap{"capture", {}};
  // Kept as a fraction, so a period that is no whole number of picoseconds survives exactly:
  // 10000/3 stays "10000/3".
  cap.Set("period_ps", rate.HasTimeBase() ? N(rate.PsNum()) + "/" + N(rate.PsDen()) : "none");
  cap.Set("clock", ClockText(clock));
  // AddrEnd is the index of the last sample, so the count is one more.
  cap.Set("samples", N(st.AddrEnd + 1));
  cap.Set("trigger_sample", N(st.TrigPst));
  cap.Set("trigger_en", N(st.Trigger.TrigEnMask));
  cap.Set("trigger_prev", N(st.Trigger.TrigPrevMask));
  cap.Set("trigger_now", N(st.Trigger.TrigNowMask));
  cap.Set("note", s.CaptureNote);
  t.push_back(std::move(cap));
  SessionSection ch{"channels", {}};
  for (int i = 0; i < kChannels; ++i) {
    ch.Set(K("name", i + 1), st.Channels.ChnName[size_t(i)]);
    ch.Set(K("shown", i + 1), N(st.Channels.ChnValid[size_t(i)] ? 1 : 0));
    ch.Set(K("bus", i + 1), N(st.Channels.ChnGrp[size_t(i)]));
  }
  // Stops at the first empty name, as ReadChannels does when it counts the buses, so bus names are
  // numbered from 1 without a gap.
  for (int g = 0; g < kChannels && !st.Channels.GrpName[size_t(g)].empty(); ++g)
    ch.Set(K("bus_name", g + 1), st.Channels.GrpName[size_t(g)]);
  t.push_back(std::move(ch));
  t.push_back({"view",
               {{"start", N(s.View.ViewStart)},
                {"end", N(s.View.ViewEnd)},
                {"cursor1", N(s.View.Cursor1Pos)},
                {"cursor2", N(s.View.Cursor2Pos)},
                {"moving", N(s.MovingCursor)}}});
  t.push_back({"table", {{"decoder", s.Table.Decoder}, {"row", s.Table.Row}, {"search", s.Table.Search}}});
  for (const SessionDecoder& d : s.Decoders) {
    // Pairs joined by single spaces: (0,1) and (2,3) give "0:1 2:3", the form ReadDecoder splits
    // again.
    std::string hidden;
    for (const auto& [k, r] : d.HiddenRows) hidden += (hidden.empty() ? "" : " ") + N(k) + ":" + N(r);
    t.push_back({"decoder", {{"setup", d.Setup}, {"hidden", hidden}}});
  }
  for (const Marker& m : s.Markers) {
    SessionSection ms{"marker",
                      {{"name", m.Name}, {"sample", N(m.Pos)}, {"color", ColorText(m.Color)}, {"note", m.Note}}};
    for (const auto& kv : m.Extra) ms.Keys.push_back(kv);
    t.push_back(std::move(ms));
  }
  // What a newer program wrote: its keys in our sections, then its sections.
  for (const SessionSection& u : s.Unknown) {
    const auto it = std::find_if(t.begin(), t.end(), [&](const SessionSection& k) { return k.Name == u.Name; });
    // The singletons were all added above, so their leftover keys join the existing section
    // instead of making a second one, which reading would pass over.
    if (IsSingleton(u.Name) && it != t.end()) {
      for (const auto& kv : u.Keys) it->Keys.push_back(kv);
    } else {
      t.push_back(u);
    }
  }
  return t;
}

}  // namespace

// The length check keeps size() - 4 from wrapping below zero. The bytes go through unsigned char
// because tolower is undefined for negative values, which non-ASCII file names can give.
bool IsSessionFileName(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](char c) { return char(std::tolower((unsigned char)c)); });
  return tail == ".zvs";
}

std::vector<uint8_t> WriteSessionFile(const CaptureState& st, const SampleRate& rate, CaptureClock clock,
                                      const SessionState& s) {
  return WriteSessionFile(st, rate, clock, s, {});
}

// The session text comes first and the extra members follow in the order given.
std::vector<uint8_t> WriteSessionFile(const CaptureState& st, const SampleRate& rate, CaptureClock clock,
                                      const SessionState& s,
                                      const std::vector<std::pair<std::string, std::string>>& extra) {
  std::vector<std::pair<std::string, std::string>> members{
      {kSessionMember, WriteSessionText(SessionTextOf(st, rate, clock, s))}};
  members.insert(members.end(), extra.begin(), extra.end());
  return WriteSigrokSession(st, rate, members);
}

void SaveSessionFile(const std::string& path, const CaptureState& st, const SampleRate& rate, CaptureClock clock,
                     const SessionState& s) {
  WriteSigrokSessionFile(path, st, rate, {{kSessionMember, WriteSessionText(SessionTextOf(st, rate, clock, s))}});
}

namespace {

struct CaptureKeys {
  SampleRate Rate;
  CaptureClock Clock = CaptureClock::Internal;
  SamplePos Samples = 0;
  SamplePos TrigPst = 0;
  TriggerWords Trigger;
};

// The sample count is read before the trigger position because it sets that position's upper
// limit.
CaptureKeys ReadCaptureKeys(const Reader& r) {
  CaptureKeys k;
  const std::string period = r.TextOr("period_ps", "none");
  const std::string clock = r.TextOr("clock", "internal");
  if (clock == "rising") k.Clock = CaptureClock::ExternalRising;
  else if (clock == "falling") k.Clock = CaptureClock::ExternalFalling;
  else if (clock != "internal") r.Fail("clock");
  if (period != "none") {
    // "10000/3" splits into 10000 and 3. A missing half is refused by Number as empty, and a
    // second slash as a character that is no digit.
    const size_t slash = period.find('/');
    if (slash == std::string::npos) r.Fail("period_ps");
    const uint64_t num = Number("capture", "period_ps", period.substr(0, slash));
    const uint64_t den = Number("capture", "period_ps", period.substr(slash + 1));
    if (num == 0 || den == 0) r.Fail("period_ps");
    k.Rate = CheckedPeriod(SampleRate::OfPs(num, den), period);
  }
  // An external clock has no time base, so a period beside it contradicts the clock key. The
  // reverse, an internal clock with "none", is accepted.
  if (k.Clock != CaptureClock::Internal && k.Rate.HasTimeBase()) r.Fail("period_ps");
  k.Samples = r.Required("samples", uint64_t(1) << 40);
  // Must come before the next line: with 0 samples, Samples - 1 would wrap and let any trigger
  // position through.
  if (k.Samples == 0) r.Fail("samples");
  k.TrigPst = r.Num("trigger_sample", 0, k.Samples - 1);
  k.Trigger.TrigEnMask = uint16_t(r.Num("trigger_en", 0, 0xFFFF));
  k.Trigger.TrigPrevMask = uint16_t(r.Num("trigger_prev", 0, 0xFFFF));
  k.Trigger.TrigNowMask = uint16_t(r.Num("trigger_now", 0, 0xFFFF));
  return k;
}

// Missing keys leave a channel with its default name, shown and in no bus, so a file without this
// section still opens. Bus numbers count from 1, and 0 means none.
ChannelTable ReadChannels(const Reader& r) {
  ChannelTable t;
  for (int i = 0; i < kChannels; ++i) {
    const auto c = size_t(i);
    t.ChnName[c] = r.TextOr(K("name", i + 1), t.ChnName[c]);
    t.ChnValid[c] = uint8_t(r.Num(K("shown", i + 1), 1, 1));
    t.ChnGrp[c] = uint8_t(r.Num(K("bus", i + 1), 0, kChannels));
  }
  int buses = 0;
  while (buses < kChannels && r.Text(K("bus_name", buses + 1)) && !r.Text(K("bus_name", buses + 1))->empty()) {
    t.GrpName[size_t(buses)] = *r.Text(K("bus_name", buses + 1));
    ++buses;
  }
  // Runs after the bus names are counted, since a channel may only name a bus that exists: with
  // two names, bus number 3 is refused. The channels per bus are not stored in the file but
  // counted again here.
  for (int i = 0; i < kChannels; ++i) {
    const uint8_t g = t.ChnGrp[size_t(i)];
    if (g > buses) r.Fail(K("bus", i + 1));
    if (g != 0) ++t.GrpChnCount[size_t(g - 1)];
  }
  return t;
}

std::vector<std::string> Keys(std::initializer_list<const char*> names) { return {names.begin(), names.end()}; }

// Builds name1, shown1, bus1, bus_name1 and so on up to kChannels. A key with a higher number
// counts as unknown and is kept for the next save.
std::vector<std::string> ChannelKeys() {
  std::vector<std::string> k;
  for (int i = 1; i <= kChannels; ++i)
    for (const char* n : {"name", "shown", "bus", "bus_name"}) k.push_back(K(n, i));
  return k;
}

SessionDecoder ReadDecoder(const Reader& r) {
  SessionDecoder d;
  d.Setup = r.TextOr("setup");
  if (d.Setup.empty()) r.Fail("setup");
  const std::string hidden = r.TextOr("hidden");
  size_t i = 0;
  // For "0:1 2:3" the first pass takes "0:1" and moves i to 4; the second finds no space, takes
  // "2:3" up to the end and sets i to 8, which ends the loop. Doubled spaces give empty pairs,
  // which are skipped.
  while (i < hidden.size()) {
    size_t j = hidden.find(' ', i);
    if (j == std::string::npos) j = hidden.size();
    const std::string pair = hidden.substr(i, j - i);
    i = j + 1;
    if (pair.empty()) continue;
    const size_t colon = pair.find(':');
    if (colon == std::string::npos) r.Fail("hidden");
    const uint64_t k = Number("decoder", "hidden", pair.substr(0, colon));
    const uint64_t row = Number("decoder", "hidden", pair.substr(colon + 1));
    if (k > 64 || row > 65535) r.Fail("hidden");
    d.HiddenRows.emplace_back(uint32_t(k), uint32_t(row));
  }
  return d;
}

// The samples of the sigrok members as a capture with the saved tables.
void ReadCapture(std::span<const uint8_t> bytes, const CaptureKeys& k, const ChannelTable& channels,
                 uint64_t memoryLimit, const std::string& path, LoadedCapture& lc) {
  // A limit of 0 means the memory available. The archive itself is already in memory, so its size
  // is taken off below; if nothing would remain, the limit becomes 1 byte instead of wrapping to a
  // huge number.
  const uint64_t memory = memoryLimit != 0 ? memoryLimit : AvailableMemory();
  // The exact period of our own key; a capture on the external clock is read
  // at a stand-in period and holds none.
  const ImportOptions options{k.Rate.HasTimeBase() ? k.Rate : SampleRate::OfNs(1),
                              memory > bytes.size() ? memory - bytes.size() : 1};
  ImportedCapture in = ReadSigrokSession(bytes, options);
  // The trigger, view and marker positions were checked against the count in the session text, so
  // they only hold if the archive has just as many samples.
  if (in.Samples.Length() != k.Samples) {
    throw FileError(kDamaged + Said{"the samples hold ", "采样数据有"} + N(in.Samples.Length()) +
                    Said{" samples, the session names ", "个采样，会话记录为"} + N(k.Samples));
  }
  Capture c = CaptureOfImport(std::move(in), false);
  // The saved values replace those the import set; for an external clock this takes the 1 ns
  // period away again.
  c.Rate = k.Rate;
  c.Clock = k.Clock;
  c.Channels = channels;
  c.Trigger = k.Trigger;
  c.TrigPst = k.TrigPst;
  c.Path = path;
  lc.Kind = CaptureKind::Sigrok;
  const SamplePeriod* entry = c.Rate.Entry();
  const int index = PeriodIndexOf(c);
  // Prefers the text of the period table, then that of the rate's own entry, and spells the rate
  // out only when neither exists.
  lc.PeriodText = index >= 0 ? std::string(kSamplePeriods[size_t(index)].Text)
                  : entry    ? std::string(entry->Text)
                             : c.Rate.Text();
  for (int i = 0; i < kChannels; ++i) lc.FullNames[size_t(i)] = channels.ChnName[size_t(i)];
  // Depth in units of 1024 samples, rounded up: 1024 samples give 1 and 1025 give 2. The trigger
  // position below is rounded down, so 1535 gives 1.
  lc.DepthText = N((k.Samples + 1023) / 1024);
  lc.TrigText = N(k.TrigPst / 1024);
  HoldCapture(std::move(c), lc);
}

}  // namespace

SessionFile ReadSessionFile(std::span<const uint8_t> bytes, uint64_t memoryLimit, const std::string& path) {
  const std::optional<std::string> member = ReadSigrokMember(bytes, kSessionMember, kSessionTextLimit);
  if (!member) {
    throw FileError(Said{"not a session file of this program (no member ", "不是本程序的会话文件（没有成员"} +
                    kSessionMember + Said{"); a sigrok session opens with 导入", "）；sigrok会话请用“导入”打开"});
  }
  const SessionText text = ParseSessionText(*member);
  SessionFile out;
  SessionState& s = out.State;
  // Finds the first section of that name. A missing one gives an empty section whose Name is empty
  // too: the required sections are tested by that, the optional ones simply read as defaults. It
  // is static because a Reader keeps a reference to it.
  const auto section = [&](const char* name) -> const SessionSection& {
    static const SessionSection kNone;
    const auto it = std::find_if(text.begin(), text.end(), [&](const SessionSection& x) { return x.Name == name; });
    return it == text.end() ? kNone : *it;
  };
  // The reference holds only until the next call, as push_back may move the elements. Each Reader
  // fills it during construction, before another is asked for.
  const auto unknown = [&](const char* name) -> std::vector<std::pair<std::string, std::string>>& {
    s.Unknown.push_back({name, {}});
    return s.Unknown.back().Keys;
  };
  const SessionSection& head = section("session");
  if (head.Name.empty()) throw FileError(kDamaged + Said{"no [session] section", "没有[session]节"});
  const Reader session(head, unknown("session"), Keys({"version", "program"}));
  const uint64_t version = session.Required("version", uint64_t(1) << 31);
  // Checked before the other sections are read, so a newer file is refused for its version and not
  // for some value this program cannot interpret.
  if (version > uint64_t(kSessionVersion)) {
    throw FileError(Said{"the session file is of version ", "会话文件的版本为"} + N(version) +
                    Said{", newer than this program reads (", "，比本程序能读的版本（"} + N(kSessionVersion) +
                    Said{"): open it with a newer program", "）新：请用更新的程序打开"});
  }
  if (version == 0) session.Fail("version");
  const SessionSection& capSection = section("capture");
  if (capSection.Name.empty()) throw FileError(kDamaged + Said{"no [capture] section", "没有[capture]节"});
  const Reader capture(
      capSection, unknown("capture"),
      Keys({"period_ps", "clock", "samples", "trigger_sample", "trigger_en", "trigger_prev", "trigger_now", "note"}));
  const CaptureKeys keys = ReadCaptureKeys(capture);
  s.CaptureNote = capture.TextOr("note");
  const ChannelTable channels = ReadChannels(Reader(section("channels"), unknown("channels"), ChannelKeys()));

  // The window and the cursors may stand anywhere in the memory's words (at
  // least the analyser's 512K, as a short capture is held).
  const SamplePos words = std::max<SamplePos>(keys.Samples, kSampleWords) - 1;
  const Reader view(section("view"), unknown("view"), Keys({"start", "end", "cursor1", "cursor2", "moving"}));
  s.View.ViewStart = view.Num("start", 0, words);
  // The end is exclusive, hence words + 1. Its default can lie before the start: with start 20000
  // and no end key it is at most 16384, which the comparison below refuses.
  s.View.ViewEnd = view.Num("end", std::min<SamplePos>(keys.Samples, 16384), words + 1);
  if (s.View.ViewEnd <= s.View.ViewStart) view.Fail("end");
  s.View.Cursor1Pos = view.Num("cursor1", 0, words);
  s.View.Cursor2Pos = view.Num("cursor2", 0, words);
  s.MovingCursor = view.Num("moving", s.View.ViewStart, words);
  const Reader table(section("table"), unknown("table"), Keys({"decoder", "row", "search"}));
  s.Table = {table.TextOr("decoder"), table.TextOr("row"), table.TextOr("search")};

  // Decoders and markers may repeat and keep their file order. The singletons were read above and
  // are passed over here.
  for (const SessionSection& sec : text) {
    if (sec.Name == "decoder") {
      std::vector<std::pair<std::string, std::string>> ignored;  // a newer program's keys of a decoder
      s.Decoders.push_back(ReadDecoder(Reader(sec, ignored, Keys({"setup", "hidden"}))));
    } else if (sec.Name == "marker") {
      Marker m;
      const Reader r(sec, m.Extra, Keys({"name", "sample", "color", "note"}));
      m.Name = r.TextOr("name");
      // The position is the one key a marker must have; name, colour and note fall back to
      // defaults.
      m.Pos = r.Required("sample", words);
      m.Color = ParseColor(r, "color", m.Color);
      m.Note = r.TextOr("note");
      s.Markers.push_back(std::move(m));
    } else if (!IsSingleton(sec.Name)) {
      s.Unknown.push_back(sec);
    }
  }
  // The unknown helper adds an entry for each singleton even when nothing was left over. Those
  // empty ones go, but an empty section under an unlisted name stays, as its presence may matter
  // to the program that wrote it.
  std::erase_if(s.Unknown, [](const SessionSection& u) { return IsSingleton(u.Name) && u.Keys.empty(); });
  // The samples last: everything else is checked before they are unpacked.
  ReadCapture(bytes, keys, channels, memoryLimit, path, out.Capture);
  return out;
}

// The file is read outside the try block, so only errors about its content get the path appended
// here.
SessionFile LoadSessionFile(const std::string& path, uint64_t memoryLimit) {
  const std::vector<uint8_t> bytes = ReadWholeFile(path, size_t(kCaptureReadLimit));
  try {
    return ReadSessionFile(bytes, memoryLimit, path);
  } catch (const FileError& e) { throw FileError(e.Text() + (": " + path)); }
}

}  // namespace zv
