#include "cli/annotation_print.h"

#include <cstdio>
#include <string>

namespace zv::cli {

namespace {

std::string Plain(std::string_view t) {
  std::string s(t);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return s;
}

std::string JsonString(std::string_view t) {
  std::string s = "\"";
  for (char c : t) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': s += "\\\""; break;
      case '\\': s += "\\\\"; break;
      case '\n': s += "\\n"; break;
      case '\r': s += "\\r"; break;
      case '\t': s += "\\t"; break;
      default:
        if (u < 0x20 || u == 0x7F) {
          char b[8];
          std::snprintf(b, sizeof b, "\\u%04x", u);
          s += b;
        } else {
          s += c;  // UTF-8 passes through
        }
    }
  }
  return s + "\"";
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
      out << "{\"start\":" << a.First << ",\"end\":" << a.Last << ",\"row\":" << JsonString(row)
          << ",\"class\":" << JsonString(cls) << ",\"text\":" << JsonString(text) << "}\n";
    }
  }
}

}  // namespace zv::cli
