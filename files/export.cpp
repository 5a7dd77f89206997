// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/export.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>

#include "files/file_dialogs.h"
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

std::string EncodeCsv(const CaptureState& st, const CsvTimeBase& time) {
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
  };
  line(0, cap.At(0));
  cap.ForEachChange(0, last, changeMask, line);
  return out;
}

std::vector<uint8_t> EncodeBin(const CaptureState& st) {
  const std::vector<uint16_t> words = st.Cap->Words(0, st.AddrEnd + 1);
  std::vector<uint8_t> b(2 * words.size());
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(b.data(), words.data(), 2 * words.size());
  } else {
    for (size_t k = 0; k < words.size(); ++k) {
      b[2 * k] = uint8_t(words[k]);
      b[2 * k + 1] = uint8_t(words[k] >> 8);
    }
  }
  return b;
}

void WriteCsvFile(const std::string& path, const CaptureState& st, const CsvTimeBase& time) {
  WriteFileAtomically(path, EncodeCsv(st, time));
}

void WriteBinFile(const std::string& path, const CaptureState& st) { WriteFileAtomically(path, EncodeBin(st)); }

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
