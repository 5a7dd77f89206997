// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/interchange.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "model/errors.h"
#include "model/file_io.h"
#include "model/sample_period.h"

namespace zv {

namespace {

// Turns foreign rate texts, period texts and raw sample words into exact periods and, in the end,
// a Capture. A rate or period is held as a fraction of integers and handed on to SampleRate as
// one, so no floating-point rounding enters on the way in. Raw words are measured against the
// memory limit before their SampleStore is built, and CaptureOfImport then moves that store,
// padded, into the Capture. Refusals are FileError with English and Chinese text, but
// ParsePeriodText throws ConversionError. The functions share no state between calls.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Unlike std::isdigit this ignores the locale and takes a negative char, so the bytes of UTF-8
// text simply are no digits.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Rate ParseRate(std::string_view text) {
  const std::string shown(Trim(text));
  auto fail = [&]() -> Rate { throw FileError(Said{"invalid samplerate '", "无效的采样率'"} + shown + "'"); };
  std::string_view s = Trim(text);
  uint64_t num = 0, den = 1;
  int digits = 0;
  bool fraction = false;
  for (; !s.empty() && (IsDigit(s.front()) || (s.front() == '.' && !fraction)); s.remove_prefix(1)) {
    if (s.front() == '.') {
      fraction = true;
      continue;
    }
    // The limit counts the digits on both sides of the point. Eighteen keep num and den at or
    // below 10^18, which fits 64 bits.
    if (++digits > 18) return fail();
    num = num * 10 + uint64_t(s.front() - '0');
    if (fraction) den *= 10;
  }
  if (digits == 0) return fail();
  s = Trim(s);
  uint64_t scale = 1;
  if (!s.empty() && (s.front() == 'k' || s.front() == 'K')) scale = 1000;
  if (!s.empty() && (s.front() == 'M' || s.front() == 'm')) scale = 1000000;  // sigrok reads "2 mHz" as 2 MHz
  if (!s.empty() && (s.front() == 'G' || s.front() == 'g')) scale = 1000000000;
  if (scale != 1) s.remove_prefix(1);
  if (s == "Hz" || s == "hz" || s == "HZ") s = {};
  // The unit may be missing, so "100" and "8 M" pass; anything left over after it refuses the
  // whole text.
  if (!s.empty()) return fail();
  // Tested before the product is formed: eighteen digits times 10^9 would wrap around.
  if (num > UINT64_MAX / scale) return fail();
  num *= scale;
  // For a num of 0 the gcd is den itself, so "0.00" comes out as 0/1.
  const uint64_t g = std::gcd(num, den);
  if (g > 1) {
    num /= g;
    den /= g;
  }
  return {num, den};
}

namespace {

// A rate that is no whole number of Hz: "33.333333 MHz".
std::string ShortestRate(double hz) {
  char buf[48];
  if (hz >= 1e6) std::snprintf(buf, sizeof buf, "%.6f MHz", hz / 1e6);
  else if (hz >= 1e3) std::snprintf(buf, sizeof buf, "%.6f kHz", hz / 1e3);
  else std::snprintf(buf, sizeof buf, "%.6f Hz", hz);
  std::string s(buf);
  const size_t dot = s.find('.');
  size_t end = s.find(' ');
  while (end > dot + 1 && s[end - 1] == '0') --end;
  // With every decimal gone the point goes too: "2.000000 kHz" becomes "2 kHz", while "2.500000
  // kHz" stops at "2.5 kHz".
  if (end == dot + 1) --end;
  return s.substr(0, end) + s.substr(s.find(' '));
}

}  // namespace

// Takes the largest unit that divides hz evenly, so no digit is lost: 1500000 gives "1500 kHz",
// not "1.5 MHz". Zero is divisible by everything and is kept out of the larger units to read "0
// Hz".
std::string RateText(uint64_t hz) {
  char buf[40];
  if (hz != 0 && hz % 1000000000 == 0) {
    std::snprintf(buf, sizeof buf, "%llu GHz", (unsigned long long)(hz / 1000000000));
  } else if (hz != 0 && hz % 1000000 == 0) {
    std::snprintf(buf, sizeof buf, "%llu MHz", (unsigned long long)(hz / 1000000));
  } else if (hz != 0 && hz % 1000 == 0) {
    std::snprintf(buf, sizeof buf, "%llu kHz", (unsigned long long)(hz / 1000));
  } else {
    std::snprintf(buf, sizeof buf, "%llu Hz", (unsigned long long)hz);
  }
  return buf;
}

// Works on the integer fraction PsNum / PsDen, so a period of exactly 1 ps passes and the
// slightest bit less does not. The period is returned unchanged, which lets callers check and use
// it in one expression.
SampleRate CheckedPeriod(const SampleRate& period, std::string_view what) {
  const std::string shown(Trim(what));
  if (!period.HasTimeBase()) throw FileError(Said{"samplerate ", "采样率"} + shown + Said{" is zero", "为零"});
  // Times are worked out to the picosecond: a shorter period would show as
  // "0ns" and put every sample at one time.
  if (period.PsNum() < period.PsDen()) {
    throw FileError(Said{"samplerate ", "采样率"} + shown +
                    Said{" is too high: a sample period under 1 ps", "过高：采样周期不足1 ps"});
  }
  // At most 4294967295 ns: the period of the slowest rate worth sampling.
  if (period.PsNum() / period.PsDen() > uint64_t(UINT32_MAX) * 1000u) {
    throw FileError(Said{"samplerate ", "采样率"} + shown +
                    Said{" is too low: a sample period over 4.29 s", "过低：采样周期超过4.29秒"});
  }
  return period;
}

SampleRate RateOf(const Rate& rate, std::string_view text) {
  // A rate of 0 has no period to compute, so it goes on as a period without a time base and gets
  // the "is zero" message.
  if (rate.Num == 0) return CheckedPeriod({}, text);
  return CheckedPeriod(SampleRate::OfHz(rate.Num, rate.Den), text);
}

// Text ending in Hz is read as a rate, the rest as a number with a time unit. "62.5ns" gives n =
// 625 and den = 10, thus 625000/10 ps, which is 62500 ps.
SampleRate ParsePeriodText(std::string_view text) {
  const std::string shown(text);
  auto fail = [&]() -> SampleRate {
    throw ConversionError("invalid sample period '" + shown + "' (e.g. 20ns, 1us, 62.5ns, 16MHz)");
  };
  std::string_view s = Trim(text);
  if (s.size() >= 2 && (s.substr(s.size() - 2) == "Hz" || s.substr(s.size() - 2) == "hz")) {
    // ParseRate and CheckedPeriod report with FileError; it is turned into the ConversionError
    // that callers of this function expect.
    try {
      const Rate r = ParseRate(s);
      if (r.Num == 0) return fail();
      return CheckedPeriod(SampleRate::OfHz(r.Num, r.Den), shown);
    } catch (const FileError&) { return fail(); }
  }
  uint64_t n = 0, den = 1;
  int digits = 0;
  bool fraction = false;
  // A point counts only after a digit, so ".5us" is refused here although ParseRate takes ".5
  // MHz".
  for (; !s.empty() && (IsDigit(s.front()) || (s.front() == '.' && !fraction && digits > 0)); s.remove_prefix(1)) {
    if (s.front() == '.') {
      fraction = true;
      continue;
    }
    if (++digits > 12) return fail();
    n = n * 10 + uint64_t(s.front() - '0');
    if (fraction) den *= 10;
  }
  if (digits == 0) return fail();
  s = Trim(s);
  uint64_t psPerUnit = 0;
  if (s == "ns") psPerUnit = 1000;
  if (s == "us") psPerUnit = 1000000;
  if (s == "ms") psPerUnit = 1000000000;
  if (s == "s") psPerUnit = 1000000000000;
  if (psPerUnit == 0 || n == 0) return fail();
  // Twelve digits of seconds come close to 10^24 ps, far past 64 bits, hence the 128-bit product
  // for the range checks.
  const unsigned __int128 ps = (unsigned __int128)n * psPerUnit;
  if (ps / den > (unsigned __int128)UINT32_MAX * 1000u) return fail();
  if (ps < den) throw ConversionError("invalid sample period '" + shown + "': periods under 1 ps are not taken");
  return SampleRate::OfPs(uint64_t(ps), den);
}

std::string PeriodText(const SampleRate& period) { return period.Text(); }

// A period of 30ns has no whole number of Hz, so its rate is shown rounded, as "33.333333 MHz"; a
// whole rate goes through RateText and keeps all its digits.
std::string RateAndPeriodText(const SampleRate& period) {
  const std::optional<uint64_t> hz = period.WholeHz();
  const std::string rate = hz ? RateText(*hz) : ShortestRate(period.Hz());
  return rate + " (" + period.Text() + ")";
}

uint64_t SampleMemory(const ImportOptions& options) {
  return options.MemoryLimit != 0 ? options.MemoryLimit : AvailableMemory();
}

// A need equal to the limit passes. The need is rounded up to MiB and the limit down, so a refusal
// never shows two equal numbers.
void CheckSamplesFit(uint64_t samples, uint64_t bytes, const ImportOptions& options) {
  const uint64_t limit = SampleMemory(options);
  const uint64_t mib = uint64_t(1) << 20;
  if (bytes > limit)
    throw FileError(Said{"the capture holds ", "采集有"} + std::to_string(samples) +
                    Said{" samples and needs ", "个采样，需要"} + std::to_string((bytes + mib - 1) / mib) +
                    Said{" MiB of memory; ", " MiB内存；"} + std::to_string(limit / mib) +
                    Said{" MiB are available", " MiB可用"});
}

// LeftOut starts at the channel after the last one taken, so entry i is numbered 17 + i. With 12
// left out, 17 to 24 are named and " and 4 more" follows.
Said LeftOutNote(const ImportedCapture& in, const char* what) {
  const std::string n = std::to_string(in.ChannelsInFile);
  Said s{"the file has " + n + " " + what + "; left out:", "文件有" + n + "个通道，只读入前16个；未读入："};
  const size_t shown = std::min<size_t>(in.LeftOut.size(), 8);
  for (size_t i = 0; i < shown; ++i) {
    const std::string one = std::to_string(kChannels + 1 + int(i)) + " " + in.LeftOut[i];
    s = s + Said{(i ? ", " : " ") + one, (i ? "、" : "") + one};
  }
  if (in.LeftOut.size() > shown) {
    const std::string more = std::to_string(in.LeftOut.size() - shown);
    s = s + Said{" and " + more + " more", "等（另有" + more + "个）"};
  }
  return s;
}

ImportedCapture ReadRawWords(const std::vector<uint8_t>& bytes, const ImportOptions& options) {
  if (!options.Rate.HasTimeBase() && !options.NoRate)
    throw NoSamplePeriod(Said{"raw sample words carry no sample period", "原始采样字没有采样周期"});
  if (bytes.empty()) throw FileError(Said{"no samples in the file", "文件中没有采样"});
  if (bytes.size() % 2 != 0)
    throw FileError(Said{"odd number of bytes: not 16-bit sample words", "字节数为奇数：不是16位采样字"});
  ImportedCapture in;
  in.Rate = options.Rate;
  in.Channels = kChannels;
  in.ChannelsInFile = kChannels;
  const size_t n = bytes.size() / 2;
  // Low byte first whatever the host's byte order: 0x34 0x12 is the word 0x1234.
  const auto word = [&bytes](size_t i) { return uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
  // What the store will cost, by its changes, before it is built.
  uint64_t changes = 0;
  // Counts the words that differ from the one before, so 5 5 7 7 5 has two changes.
  for (size_t i = 1; i < n; ++i) changes += bytes[2 * i] != bytes[2 * i - 2] || bytes[2 * i + 1] != bytes[2 * i - 1];
  CheckSamplesFit(n, SampleStore::MostBytes(n, changes), options);
  // A block of words at a time.
  SampleStoreBuilder store;
  // The scratch buffer never exceeds one block, so the file's words are not held a second time in
  // full; the last piece may be shorter.
  std::vector<uint16_t> piece(std::min<size_t>(n, SampleStore::kBlockSize));
  for (size_t i = 0; i < n;) {
    const size_t m = std::min(piece.size(), n - i);
    for (size_t j = 0; j < m; ++j) piece[j] = word(i + j);
    store.Append({piece.data(), m});
    i += m;
  }
  in.Samples = store.Finish();
  for (int i = 0; i < kChannels; ++i) in.Names[i] = in.FullNames[i] = "Channel";
  return in;
}

Capture CaptureOfImport(ImportedCapture&& in, bool wholeK) {
  const uint64_t taken = in.Samples.Length();
  if (taken == 0) throw FileError(Said{"no samples in the file", "文件中没有采样"});
  uint64_t n = taken;
  // 1500 samples become 2048, and 2048 stay 2048.
  if (wholeK) n = (n + 1023) / 1024 * 1024;
  Capture c;
  // The last sample repeated to the whole K; a capture shorter than the
  // analyser's memory fills the rest of it with zeros, as the memory would.
  const uint16_t last = in.Samples.At(taken - 1);
  SampleStoreBuilder words;
  // The move empties in.Samples, so its length and last word had to be read above.
  words.Append(std::move(in.Samples));
  words.AppendRun(last, n - taken);
  if (n < kSampleWords) words.AppendRun(0, kSampleWords - n);
  in.Samples = {};
  c.SetStore(words.Finish());
  // AddrEnd is the index of the last sample, repeats included; the zero filling lies beyond it and
  // does not count as captured.
  c.AddrEnd = n - 1;
  c.TrigPst = 0;
  for (int i = 0; i < kChannels; ++i) {
    const bool present = i < in.Channels;
    // An empty name leaves the entry the channel table already has.
    if (present && !in.Names[i].empty()) c.Channels.ChnName[i] = in.Names[i];
    c.Channels.ChnValid[i] = present ? 1 : 0;
  }
  c.Rate = in.Rate;
  c.Source = CaptureSource::File;
  return c;
}

// The prefix goes only if it carries this channel's own number: "03.Clk" becomes "Clk" on channel
// 2 but stays whole on channel 5. The limit of 8 counts UTF-8 characters, not bytes, so no
// character is cut in half.
std::string ImportedName(std::string_view name, int channel) {
  name = Trim(name);
  // Our own exports name channels as the label column does ("03.Name").
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%02d.", channel + 1);
  if (name.size() > 3 && name.substr(0, 3) == prefix) name.remove_prefix(3);
  std::string out;
  int chars = 0;
  for (size_t i = 0; i < name.size() && chars < 8;) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // The lead byte tells the length; a stray continuation byte counts as one. A sequence running
    // past the end of the name is dropped.
    size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (i + len > name.size()) break;
    // Control characters are skipped without using up one of the 8 places.
    if (c >= 0x20 && c != 0x7F) {
      out.append(name.substr(i, len));
      ++chars;
    }
    i += len;
  }
  return out;
}

// ImportedName strips this very prefix, so the two formats have to change together.
std::string ChannelLabelName(const ChannelTable& t, int i) {
  char num[16];
  std::snprintf(num, sizeof num, "%02d.", i + 1);
  return num + t.ChnName[size_t(i)];
}

}  // namespace zv
