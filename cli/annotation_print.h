#pragma once
// Prints the annotations of a decoder run, one line each in time order, as
// the decoder pane draws them: first sample, last sample, row id, class id
// and the longest text, tab-separated; or one JSON object per line:
// "start" (first sample), "end" (the sample after the last, as sigrok
// counts), "last", "row", "class", "text" (the longest) and "texts" (every
// text, longest first).
#include <ostream>

#include "decoders/annotations.h"

namespace zv::cli {

enum class AnnotationFormat { Tabs, Json };

// Tabs, newlines and other control characters of a text become spaces in
// the tab-separated form; JSON escapes them.
void PrintAnnotations(const AnnotationRun& run, AnnotationFormat format, std::ostream& out);

}  // namespace zv::cli
