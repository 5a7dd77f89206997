// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/wiring.h"

#include "app/qt/appearance.h"
#include "app/qt/history_wiring.h"
#include "app/qt/session_wiring.h"

#include "decoders/annotation_density.h"
#include "decoders/qt/annotation_layer.h"
#include "decoders/qt/decoders_wiring.h"
#include "dialogs/qt/dialogs_wiring.h"
#include "files/qt/compare_wiring.h"
#include "files/qt/files_wiring.h"
#include "files/qt/interchange_wiring.h"
#include "model/qt/window_host.h"
#include "view/navigation.h"
#include "view/qt/marker_wiring.h"
#include "view/qt/overview_strip.h"
#include "view/qt/overview_wiring.h"
#include "view/qt/view_wiring.h"

namespace zv {

// The order of the calls is the order of the menus' and tool bar's entries
// only where their UiOrder keys are equal; the keys decide otherwise.
void WireAll(WindowHost& w, TAboutBox& about) {
  WireDevice(w, about);
  WireView(w);
  WireAppearance(w);
  WireAcquisition(w);
  WireDialogs(w);
  WireFiles(w);
  WireInterchange(w);  // after the files' "导出" entries
  WireDecoders(w);
  // The view's go-to centres the view on a decoded item chosen in the table.
  AnnotationLayer* layer = WireAnnotations(w, [&w](SamplePos sample) { GotoPosition(w.Form(), sample); });
  WireSessions(w, *layer);
  WireHistory(w, *layer);
  WireMarkers(w);
  OverviewStrip* strip = WireOverview(w);
  strip->SetMarksSource(
      [layer](int columns, SamplePos length, OverviewMarks& out) {
        AnnotationDensity(layer->Store(), length, columns, out.Count, out.Error);
      },
      [layer] { return layer->Store().Revision(); });
  WireCompare(w, strip);
}

}  // namespace zv
