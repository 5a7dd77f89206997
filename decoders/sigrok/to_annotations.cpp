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

RunBuilder::RunBuilder(const DecoderInfo& d)
    : run_(std::make_shared<AnnotationRun>(d.Id, d.Name)), classes_(d.Classes.size()) {
  for (const ClassInfo& c : d.Classes) run_->AddClass(c.Id, c.Desc, IsError(c.Id));
  for (const RowInfo& r : DisplayRows(d)) {
    // Named as the built-in rows are ("SPI: MOSI data"), so the rows of a
    // stack's decoders and of several decoders tell apart in the pane.
    run_->AddRow(r.Id, d.Name + ": " + r.Desc, std::vector<uint16_t>(r.Classes.begin(), r.Classes.end()));
  }
}

void RunBuilder::Add(uint64_t start, uint64_t end, int cls, int row, std::vector<std::string_view>& texts) {
  if (cls < 0 || size_t(cls) >= classes_) return;
  if (texts.empty()) texts.push_back("");
  // Most decoders give their texts longest first, a few do not (flexray's
  // "FSS", "Frame start sequence"): the run holds them longest first.
  std::stable_sort(texts.begin(), texts.end(),
                   [](std::string_view x, std::string_view y) { return Characters(x) > Characters(y); });
  const SamplePos first = Sample(start);
  const SamplePos last = std::max(first, end > start ? Sample(end - 1) : first);
  run_->Add(first, last, uint16_t(cls), uint16_t(row), run_->InternTexts(texts));
}

std::shared_ptr<AnnotationRun> RunBuilder::Finish() {
  run_->Finish();
  return std::move(run_);
}

std::shared_ptr<AnnotationRun> ToAnnotationRun(const DecoderInfo& d, const DecoderOutput& out,
                                               const std::function<bool(int)>& keep) {
  RunBuilder b(d);
  const size_t rows = DisplayRows(d).size();
  // Each row's table sized once for what comes.
  std::vector<size_t> perRow(rows, 0);
  for (const Annotation& a : out.Annotations)
    if (a.Class >= 0 && size_t(a.Class) < d.Classes.size() && size_t(a.Row) < perRow.size() && (!keep || keep(a.Class)))
      ++perRow[size_t(a.Row)];
  for (size_t r = 0; r < perRow.size(); ++r) b.Reserve(r, perRow[r]);
  std::vector<std::string_view> texts;
  for (const Annotation& a : out.Annotations) {
    if (keep && !keep(a.Class)) continue;
    texts.assign(a.Texts.begin(), a.Texts.end());
    b.Add(a.Start, a.End, a.Class, a.Row, texts);
  }
  return b.Finish();
}

}  // namespace zv::sigrok
