// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/sigrok/to_annotations.h"

#include <algorithm>
#include <string_view>

namespace zv::sigrok {

namespace {

// sigrok's classes of warnings and errors ("warnings", "rx-warning",
// "parity-err", "error").
bool IsError(const std::string& id) {
  return id.find("err") != std::string::npos || id.find("warn") != std::string::npos;
}

SamplePos Sample(uint64_t s) { return s; }

// Characters of a UTF-8 text (its bytes that start one).
size_t Characters(std::string_view t) {
  return size_t(
      std::count_if(t.begin(), t.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::shared_ptr<AnnotationRun> ToAnnotationRun(const DecoderInfo& d, const DecoderOutput& out,
                                               const std::function<bool(int)>& keep) {
  auto run = std::make_shared<AnnotationRun>(d.Id, d.Name);
  for (const ClassInfo& c : d.Classes) run->AddClass(c.Id, c.Desc, IsError(c.Id));
  for (const RowInfo& r : DisplayRows(d)) {
    // Named as the built-in rows are ("SPI: MOSI data"), so the rows of a
    // stack's decoders and of several decoders tell apart in the pane.
    run->AddRow(r.Id, d.Name + ": " + r.Desc, std::vector<uint16_t>(r.Classes.begin(), r.Classes.end()));
  }
  // Each row's table sized once for what comes.
  std::vector<size_t> perRow(run->RowCount(), 0);
  for (const Annotation& a : out.Annotations)
    if (a.Class >= 0 && size_t(a.Class) < d.Classes.size() && size_t(a.Row) < perRow.size() && (!keep || keep(a.Class)))
      ++perRow[size_t(a.Row)];
  for (size_t r = 0; r < perRow.size(); ++r) run->Reserve(r, perRow[r]);
  std::vector<std::string_view> texts;
  for (const Annotation& a : out.Annotations) {
    if (a.Class < 0 || size_t(a.Class) >= d.Classes.size() || (keep && !keep(a.Class))) continue;
    texts.assign(a.Texts.begin(), a.Texts.end());
    if (texts.empty()) texts.push_back("");
    // Most decoders give their texts longest first, a few do not (flexray's
    // "FSS", "Frame start sequence"): the run holds them longest first.
    std::stable_sort(texts.begin(), texts.end(),
                     [](std::string_view x, std::string_view y) { return Characters(x) > Characters(y); });
    const SamplePos first = Sample(a.Start);
    const SamplePos last = std::max(first, a.End > a.Start ? Sample(a.End - 1) : first);
    run->Add(first, last, uint16_t(a.Class), uint16_t(a.Row), run->InternTexts(texts));
  }
  run->Finish();
  return run;
}

}  // namespace zv::sigrok
