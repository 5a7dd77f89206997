#include "cli/annotation_print.h"

#include "cli/json.h"

#include <string>

namespace zv::cli {

namespace {

std::string Plain(std::string_view t) {
  std::string s(t);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return s;
}

}  // namespace

void PrintAnnotations(const AnnotationRun& run, AnnotationFormat format, std::ostream& out) {
  for (const AnnotationKey& k : InTimeOrder(run)) {
    const AnnotationRef a = run.At(k.Row, k.Index);
    const std::string& row = run.Row(a.Row).Id;
    const std::string& cls = run.Class(a.Class).Id;
    const std::string_view text = run.LongestText(a.Texts);
    if (format == AnnotationFormat::Tabs) {
      out << a.First << '\t' << a.Last << '\t' << Plain(row) << '\t' << Plain(cls) << '\t' << Plain(text) << '\n';
    } else {
      // "end" counts as sigrok does (the sample after the last one).
      out << "{\"start\":" << a.First << ",\"end\":" << a.Last + 1 << ",\"last\":" << a.Last
          << ",\"row\":" << JsonString(row) << ",\"class\":" << JsonString(cls) << ",\"text\":" << JsonString(text)
          << ",\"texts\":[";
      for (size_t t = 0; t < run.TextCount(a.Texts); ++t) out << (t ? "," : "") << JsonString(run.Text(a.Texts, t));
      out << "]}\n";
    }
  }
}

}  // namespace zv::cli
