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
  std::vector<std::string_view> texts;
  for (const Annotation& a : out.Annotations) {
    if (a.Class < 0 || size_t(a.Class) >= d.Classes.size() || (keep && !keep(a.Class))) continue;
    texts.assign(a.Texts.begin(), a.Texts.end());
    if (texts.empty()) texts.push_back("");
    const SamplePos first = Sample(a.Start);
    const SamplePos last = std::max(first, a.End > a.Start ? Sample(a.End - 1) : first);
    run->Add(first, last, uint16_t(a.Class), uint16_t(a.Row), run->InternTexts(texts));
  }
  run->Finish();
  return run;
}

}  // namespace zv::sigrok
