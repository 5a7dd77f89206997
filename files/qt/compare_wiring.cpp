// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/qt/compare_wiring.h"

#include <QPushButton>

#include "files/compare_commands.h"
#include "files/qt/compare_dock.h"
#include "model/qt/window_host.h"
#include "view/qt/overview_strip.h"

namespace zv {

namespace {

// The plot shades at most this many differences in its window (the rest
// merged into the last).
constexpr size_t kMostShaded = 4096;

// One instance is shared by the menu action, the button slots and the sync hook, each holding a
// shared_ptr to it. Dock and Strip are not owned, and Strip may be null.
struct CompareState {
  Comparison Result;
  CompareDock* Dock = nullptr;
  OverviewStrip* Strip = nullptr;
  // What the dock and the strip show.
  std::shared_ptr<const CaptureDiff> Shown;
};

// path may refer to s.Result.Path itself when a comparison is repeated, so it must not be read
// after the assignment.
void Compare(WindowHost& w, CompareState& s, const std::string& path) {
  MainForm& f = w.Form();
  // If the options or the file are refused with an exception, the assignment does not happen and
  // the former result stays.
  s.Result = CompareWithFile(f, path, s.Dock->Options());
  s.Dock->show();
  s.Dock->raise();
  if (!s.Result.Diff->Spans.empty()) GotoDifferenceAt(f, s.Result, 0);
}

}  // namespace

CompareDock* WireCompare(WindowHost& w, OverviewStrip* strip) {
  MainForm& f = w.Form();
  auto s = std::make_shared<CompareState>();
  s->Dock = new CompareDock(w);
  // Hidden until Compare shows it for the first result.
  s->Dock->hide();
  s->Strip = strip;
  w.AddDockWidget(s->Dock);
  w.AddMenuAction(UiOrder::MenuCompare, QString::fromUtf8("比较…"), [&w, s] {
    const std::optional<std::string> path =
        w.Prompt().OpenFile({"采集文件(*.dat *.sr *.vcd *.bin)", "dat", "与当前采集比较", ""});
    if (path) Compare(w, *s, *path);
  });
  CompareDock* dock = s->Dock;
  // The dock is the context object of these connections, so they end with it.
  QObject::connect(dock->AgainButton(), &QPushButton::clicked, dock, [&w, s] {
    w.Run([&] {
      if (!s->Result.Path.empty()) Compare(w, *s, s->Result.Path);
    });
  });
  QObject::connect(dock->PreviousButton(), &QPushButton::clicked, dock,
                   [&w, &f, s] { w.Run([&] { GotoDifference(f, s->Result, false); }); });
  QObject::connect(dock->NextButton(), &QPushButton::clicked, dock,
                   [&w, &f, s] { w.Run([&] { GotoDifference(f, s->Result, true); }); });
  QObject::connect(dock, &CompareDock::RowPicked, dock,
                   [&w, &f, s](int row) { w.Run([&] { GotoDifferenceAt(f, s->Result, row); }); });
  w.AddSyncHook([&f, s] {
    // A new capture ends the comparison.
    const std::shared_ptr<const CaptureDiff> now = s->Result.Holds(f) ? s->Result.Diff : nullptr;
    // Compared by pointer: the list and the strip are refilled only when another result appears or
    // the present one ends, not on every sync.
    if (now != s->Shown) {
      // Only the differences go; Path stays for the button that compares again.
      if (!now) s->Result.Diff.reset();
      s->Shown = now;
      s->Dock->Show(s->Result, f);
      if (s->Strip) s->Strip->SetDifferences(now);
    }
    // Worked out on every sync, because the visible window and the row mask can change while the
    // comparison stays the same.
    if (now) DifferenceSpans(*now, f.St.RowMask, f.View.ViewStart, f.View.ViewEnd, kMostShaded, f.PlotLogic.Spans);
    else f.PlotLogic.Spans.clear();
  });
  return dock;
}

}  // namespace zv
