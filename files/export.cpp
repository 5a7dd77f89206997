// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/export.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>

#include "files/file_dialogs.h"
#include "model/byte_out.h"
#include "model/cp936.h"
#include "model/errors.h"
#include "model/file_io.h"
#include "model/form_reads.h"
#include "model/sample_period.h"

namespace zv {

namespace {

void AppendNumber(std::string& out, uint64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// A header field as RFC 4180 writes it: in quotes, quotes doubled, when it
// holds a comma, a quote or a line break; as it is otherwise. (Code page 936
// trail bytes are 0x40 and above, so the bytes looked for are characters.)
void AppendField(std::string& out, const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// One column of the table: a channel (its bit) or a bus (its group).
struct Column {
  int Channel = -1;  // 0..15 for a channel column
  int Group = 0;     // 1..16 for a bus column
};

}  // namespace

CsvTimeBase CsvTimeBaseOf(std::string_view periodText) {
  const SamplePeriod* p = FindSamplePeriod(periodText);
  if (!p) {
    PeriodNs(std::string(periodText));  // throws the conversion error of the number part
    throw ConversionError("'" + std::string(periodText) + "' is not a valid integer value");
  }
  if (p->External) return {1, "", {}};
  return {p->Count, std::string(p->Unit), {}};
}

CsvTimeBase CsvTimeBaseOf(const SampleRate& rate) {
  if (!rate.HasTimeBase()) return {1, "", {}};
  if (!rate.WholeNs()) return {0, "", rate};
  const std::string text = rate.Text();  // "20ns", "1us", "10ms"
  return {uint32_t(std::stoul(text.substr(0, text.size() - 2))), text.substr(text.size() - 2), {}};
}

void WriteCsv(const CaptureState& st, const CsvTimeBase& time, ByteOut& sink) {
  std::vector<Column> columns;
  std::array<bool, kChannels + 1> busDone{};
  uint16_t changeMask = 0;
  std::string out = "Time";
  for (int i = 0; i < kChannels; ++i) {
    const int g = st.Channels.ChnGrp[i];
    if (st.Channels.ChnValid[i] != 0 || g != 0) changeMask = uint16_t(changeMask | (1u << i));
    if (st.Channels.ChnValid[i] != 0) {
      columns.push_back({i, 0});
      out += ',';
      std::string label = i + 1 < 10 ? "0" : "";
      AppendNumber(label, uint64_t(i) + 1);
      AppendField(out, label + "." + Utf8ToCp936(st.Channels.ChnName[i]));
    } else if (g >= 1 && g <= kChannels && !busDone[g]) {
      busDone[g] = true;
      columns.push_back({-1, g});
      out += ',';
      AppendField(out, Utf8ToCp936(st.Channels.GrpName[g - 1]));
    }
  }
  out += "\r\n";

  // Bus members, highest-numbered first, so the value builds up MSB first.
  std::array<std::vector<int>, kChannels + 1> members;
  for (int j = kChannels - 1; j >= 0; --j) {
    const int g = st.Channels.ChnGrp[j];
    if (g >= 1 && g <= kChannels) members[g].push_back(j);
  }
  const Capture& cap = *st.Cap;
  const SamplePos last = std::min<SamplePos>(st.AddrEnd, cap.Held() - 1);
  auto line = [&](SamplePos k, uint16_t s) {
    if (time.Exact.HasTimeBase()) {
      out += time.Exact.CountedTime(k);
    } else {
      AppendNumber(out, uint64_t(k) * time.Step);
      out += time.Unit;
    }
    for (const Column& c : columns) {
      out += ',';
      if (c.Channel >= 0) {
        out += char('0' + ((s >> c.Channel) & 1));
      } else {
        uint32_t v = 0;
        for (int j : members[c.Group]) v = v * 2 + ((s >> j) & 1u);
        AppendNumber(out, v);
      }
    }
    out += "\r\n";
    // The lines go on a few thousand at a time.
    if (out.size() >= 65536) {
      sink.Put(out);
      out.clear();
    }
  };
  line(0, cap.At(0));
  cap.ForEachChange(0, last, changeMask, line);
  sink.Put(out);
}

std::string EncodeCsv(const CaptureState& st, const CsvTimeBase& time) {
  std::string text;
  ByteOut out([&text](const char* p, size_t n) { text.append(p, n); });
  WriteCsv(st, time, out);
  out.Flush();
  return text;
}

void WriteBin(const CaptureState& st, ByteOut& out) {
  const Capture& cap = *st.Cap;
  const SamplePos n = std::min<SamplePos>(st.AddrEnd + 1, cap.Held());
  std::vector<uint16_t> words(size_t(std::min<SamplePos>(n, 65536)));
  for (SamplePos at = 0; at < n;) {
    const auto k = size_t(std::min<SamplePos>(words.size(), n - at));
    cap.Read(at, std::span(words.data(), k));
    char* p = out.Room(2 * k);
    for (size_t i = 0; i < k; ++i) {
      p[2 * i] = char(uint8_t(words[i]));
      p[2 * i + 1] = char(uint8_t(words[i] >> 8));
    }
    out.Commit(p + 2 * k);
    at += k;
  }
}

std::vector<uint8_t> EncodeBin(const CaptureState& st) {
  std::vector<uint8_t> b;
  b.reserve(size_t(2 * std::min<SamplePos>(st.AddrEnd + 1, st.Cap->Held())));
  ByteOut out([&b](const char* p, size_t n) { b.insert(b.end(), p, p + n); });
  WriteBin(st, out);
  out.Flush();
  return b;
}

void WriteCsvFile(const std::string& path, const CaptureState& st, const CsvTimeBase& time) {
  WriteFileAtomically(path, [&](ByteOut& out) { WriteCsv(st, time, out); });
}

void WriteBinFile(const std::string& path, const CaptureState& st) {
  WriteFileAtomically(path, [&](ByteOut& out) { WriteBin(st, out); });
}

void ExportCsv(MainForm& f) {
  if (!f.Prompt) return;
  const CsvTimeBase time = CsvTimeBaseOf(CaptureRate(f));
  const std::optional<std::string> path = f.Prompt->SaveFile(CsvFileDialog());
  if (!path) return;
  WriteCsvFile(*path, f.St, time);
}

void ExportBin(MainForm& f) {
  if (!f.Prompt) return;
  const std::optional<std::string> path = f.Prompt->SaveFile(BinFileDialog());
  if (!path) return;
  WriteBinFile(*path, f.St);
}

}  // namespace zv
