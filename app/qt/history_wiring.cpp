// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/history_wiring.h"

#include <QAction>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "app/continuous.h"
#include "app/qt/continuous_dialog.h"
#include "app/qt/history_dock.h"
#include "decoders/decoder_choice.h"
#include "decoders/qt/annotation_layer.h"
#include "files/history_file.h"
#include "files/session_commands.h"
#include "model/qt/window_host.h"

namespace zv {

namespace {

// The decoders' runs of the capture in memory, as the layer holds them.
std::vector<const AnnotationRun*> Runs(const AnnotationLayer& layer) {
  std::vector<const AnnotationRun*> runs;
  // Entries without a run are skipped. The pointers are borrowed from the store, so the list is
  // built right where it is used and not kept.
  for (const AnnotationStore::Entry& e : layer.Store().Entries())
    if (e.Run) runs.push_back(e.Run.get());
  return runs;
}

void SaveHistory(WindowHost& w, AnnotationLayer& layer) {
  MainForm& f = w.Form();
  if (f.History.Empty()) {
    f.ShowMessage("采集历史为空：连续采集或开始采集后再保存");
    return;
  }
  FileDialogRequest r = SessionFileDialog();
  r.Title = "保存采集历史";
  const std::optional<std::string> path = w.Prompt().SaveFile(r);
  if (!path) return;
  SessionState s = WindowSession(f);
  for (const AnnotationLayer::SavedSetup& d : layer.SavedSetups())
    s.Decoders.push_back({ChoiceText(d.Decoder), d.HiddenRows});
  SaveHistoryFile(*path, f.History, s);
}

// The settings of 连续采集设置…, remembered across restarts.
void Remember(const MainForm& f) {
  // A default QSettings finds its file by the organization and application names, so those must be
  // set on the application before this runs.
  QSettings s;
  s.setValue("Continuous/HistoryLimit", qulonglong(f.History.Limit()));
  s.setValue("Continuous/StopKind", int(f.Cont.StopKind));
  s.setValue("Continuous/StopText", QString::fromStdString(f.Cont.StopText));
  s.setValue("Continuous/SaveFolder", QString::fromStdString(f.Cont.SaveFolder));
}

void Restore(MainForm& f) {
  QSettings s;
  f.History.SetLimit(
      size_t(s.value("Continuous/HistoryLimit", qulonglong(CaptureHistory::kDefaultLimit)).toULongLong()));
  ContinuousModel m;
  // Clamped while still an int: a stored -1 becomes 0 and 256 becomes 2, where casting first would
  // give 255 and 0.
  m.StopKind = uint8_t(std::clamp(s.value("Continuous/StopKind", 0).toInt(), 0, 2));
  m.StopText = s.value("Continuous/StopText").toString().toStdString();
  m.SaveFolder = s.value("Continuous/SaveFolder").toString().toStdString();
  try {
    // Called only to see whether it throws; the result is dropped. On a throw StopKind falls back
    // to 0, while the text and the folder are kept. f.Cont is assigned after this, so it never
    // holds the rejected combination.
    StopConditionOf(m);
  } catch (const std::exception&) { m.StopKind = 0; }  // a text an older program kept that no longer reads
  f.Cont = m;
}

}  // namespace

// The handlers below keep references to w, its form and layer, so these must outlive the window's
// entries and hooks. Settings are restored first, before any handler can read them.
void WireHistory(WindowHost& w, AnnotationLayer& layer) {
  MainForm& f = w.Form();
  Restore(f);
  auto* dock = new HistoryDock(w.Window());
  dock->hide();
  w.AddDockWidget(dock);
  dock->OnChoose = [&w, &f](size_t i) {
    // Deferred until the list's signal has returned: Run ends by mirroring the model, which
    // refreshes this same list. With the window as context, the call is dropped if the window goes
    // first.
    QTimer::singleShot(0, w.Window(), [&w, &f, i] { w.Run([&f, i] { ShowHistoryEntry(f, i); }); });
  };

  w.AddMenuAction(UiOrder::MenuContinuousSet, "连续采集设置…", [&w, &f] {
     ContinuousDialog dlg(w.Window(), f);
     if (dlg.exec() == QDialog::Accepted) Remember(f);
   })->setObjectName("MenuContinuousSet");
  w.AddMenuAction(UiOrder::MenuHistory, "采集历史", [dock] {
     dock->show();
     dock->raise();
   })->setObjectName("MenuHistory");
  w.AddMenuAction(UiOrder::MenuSaveHistory, "保存采集历史…", [&w, &layer] {
     SaveHistory(w, layer);
   })->setObjectName("MenuSaveHistory");
  QAction* prev = w.AddToolButton(UiOrder::TbBtnPrevCapture, "上一个", "采集历史中的上一个采集",
                                  [&f] { TbBtnPrevCaptureClick(f); });
  prev->setObjectName("TbBtnPrevCapture");
  QAction* next = w.AddToolButton(UiOrder::TbBtnNextCapture, "下一个", "采集历史中的下一个采集",
                                  [&f] { TbBtnNextCaptureClick(f); });
  next->setObjectName("TbBtnNextCapture");

  // Runs after the annotation layer's hook, which decodes a new capture.
  w.AddSyncHook([&w, &f, &layer, dock, prev, next] {
    const std::optional<size_t> at = f.History.IndexOf(f.St.Cap.get());
    // A shown capture that is not in the history leaves "previous" on and "next" off. With three
    // entries, index 0 gives only "next", index 1 both, and index 2 only "previous", since 2 + 1 <
    // 3 fails.
    prev->setEnabled(!f.History.Empty() && (!at || *at > 0));
    next->setEnabled(at && *at + 1 < f.History.Size());
    // A hidden dock is left stale; the visibilityChanged handler below syncs once it is shown.
    if (dock->isVisible()) dock->Refresh(f.History, f.St.Cap.get());
    if (f.Cont.AwaitingCheck && f.Cont.CheckSerial == f.St.CaptureSerial && !layer.Busy()) {
      // The decoders are done with the capture: checked (and the next one
      // started) in a handler of its own, after this mirror step.
      const uint64_t serial = f.St.CaptureSerial;
      QTimer::singleShot(0, w.Window(), [&w, &f, &layer, serial] {
        w.Run([&f, &layer, serial] {
          // Another handler may have replaced the capture between queueing and now; the serial
          // taken earlier then differs and the check is skipped. Runs is called here, not when
          // queueing, so its pointers are current.
          if (f.St.CaptureSerial == serial) CheckWaitingCapture(f, Runs(layer));
        });
      });
    }
  });
  QObject::connect(dock, &QDockWidget::visibilityChanged, dock, [&w](bool shown) {
    if (shown) w.Sync();
  });
}

}  // namespace zv
