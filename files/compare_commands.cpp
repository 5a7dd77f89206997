// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/compare_commands.h"

#include "files/capture_loader.h"
#include "model/errors.h"
#include "view/navigation.h"
#include "view/paint.h"

namespace zv {

// Compares the capture in memory with one loaded from a file and steps the view through what
// differs. The comparison is stamped with the capture serial it was made at, so once a new capture
// arrives the go-to functions do nothing. Stepping works out an index and hands it to
// GotoDifferenceAt, which moves the view and records where it came to rest for the next step. The
// summary and the plot spans are built from the stored difference list alone.
Comparison CompareWithFile(const MainForm& f, const std::string& path, const DiffOptions& o) {
  const Capture& a = *f.St.Cap;
  LoadOptions options;
  if (CaptureKindOfName(path) == CaptureKind::Bin) options.Rate = a.Rate;
  // Lets a file without a rate load, so that the rate check below decides whether it can be
  // compared.
  options.NoRate = true;
  LoadedCapture b = LoadCapture(path, options);
  if (!SameRate(a, b.Cap())) {
    const auto text = [](const Capture& c, const char* none) { return c.Rate.HasTimeBase() ? c.Rate.Text() : none; };
    const Capture& other = b.Cap();
    throw FileError(Said{"the captures were taken at different rates (" + text(a, "no time base") + ", " +
                             text(other, "no time base") + "): " + path,
                         "采样率不同，不能比较（" + text(a, "无时基") + "，" + text(other, "无时基") + "）：" + path});
  }
  Comparison c;
  c.Diff = std::make_shared<const CaptureDiff>(DiffCaptures(a, b.Cap(), o));
  c.Path = path;
  c.Serial = f.St.CaptureSerial;
  return c;
}

namespace {
// Adds half the width to the start, so the two positions are never summed.
SamplePos ViewCentre(const MainForm& f) { return f.View.ViewStart + (f.View.ViewEnd - f.View.ViewStart) / 2; }
}  // namespace

void GotoDifferenceAt(MainForm& f, Comparison& c, long i) {
  if (!c.Holds(f) || i < 0 || size_t(i) >= c.Diff->Spans.size()) return;
  const DiffSpan& s = c.Diff->Spans[size_t(i)];
  GotoPosition(f, s.First + s.Length / 2);
  c.Current = i;
  // Read back after the move, so it holds the centre the view really took; GotoDifference compares
  // against this to tell whether the user has scrolled since.
  c.CentredAt = ViewCentre(f);
}

void GotoDifference(MainForm& f, Comparison& c, bool next) {
  if (!c.Holds(f)) return;
  const SamplePos centre = ViewCentre(f);
  // On from the difference last gone to while the view still shows it;
  // else from the view's centre.
  long i;
  if (c.Current >= 0 && centre == c.CentredAt) i = next ? c.Current + 1 : c.Current - 1;
  else i = next ? c.Diff->Next(centre) : c.Diff->Previous(centre);
  if (i < 0 || size_t(i) >= c.Diff->Spans.size()) {
    f.ShowMessage(next ? "后面没有差异" : "前面没有差异");
    return;
  }
  GotoDifferenceAt(f, c, i);
}

std::string ComparisonSummary(const Comparison& c) {
  if (!c.Diff) return {};
  const CaptureDiff& d = *c.Diff;
  std::string t = d.Spans.empty() ? (d.Whole ? "相同" : "比较的部分相同") : std::to_string(d.Spans.size()) + " 处差异";
  if (!d.Whole) {
    // OverlapEnd is exclusive: an overlap of 0 to 1000 is printed as 0..999.
    t += d.OverlapEnd > d.OverlapFirst
             ? "（比较了样本 " + std::to_string(d.OverlapFirst) + ".." + std::to_string(d.OverlapEnd - 1) + "）"
             : "（没有共同的样本）";
  }
  return t;
}

void DifferenceSpans(const CaptureDiff& d, const std::array<uint16_t, kChannels>& rows, SamplePos first, SamplePos end,
                     size_t most, std::vector<PlotSpan>& out) {
  out.clear();
  // Starts one difference early because that one may reach into the window; the check on its end
  // drops it if it does not.
  const long before = d.Previous(first + 1);
  for (size_t k = before < 0 ? 0 : size_t(before); k < d.Spans.size() && d.Spans[k].First < end; ++k) {
    const DiffSpan& s = d.Spans[k];
    if (s.First + s.Length <= first) continue;
    const double x1 = double(s.First), x2 = double(s.First + s.Length);
    for (int r = 0; r < kChannels; ++r) {
      // A row of several channels is marked when one of them differs: row 0x000C with differing
      // channels 0x0004 is shaded.
      if ((rows[size_t(r)] & s.Channels) == 0) continue;
      const double low = RowLowY(r) - 0.4, high = RowLowY(r) + 1.4;
      if (out.size() >= most) {
        out.back().X2 = x2;
        break;
      }
      out.push_back({x1, x2, low, high, clRed});
    }
  }
}

}  // namespace zv
