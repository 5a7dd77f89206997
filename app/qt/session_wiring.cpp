// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/session_wiring.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QTimer>
#include <memory>
#include <optional>

#include "app/continuous.h"
#include "decoders/qt/annotation_layer.h"
#include "decoders/qt/decoded_table.h"
#include "files/history_file.h"
#include "files/qt/files_wiring.h"
#include "files/session_commands.h"
#include "model/errors.h"
#include "model/qt/window_host.h"

namespace zv {

namespace {

// What the window keeps of the last session opened: the keys of a newer
// program (written back on save) and the table filter still to be chosen
// (its decoder's rows come with the decoder's first run).
struct SessionWindowState {
  SessionText Unknown;
  std::optional<SessionTableFilter> PendingFilter;
};

std::shared_ptr<SessionWindowState>& State() {
  static std::shared_ptr<SessionWindowState> s = std::make_shared<SessionWindowState>();
  return s;
}

QComboBox* Box(AnnotationLayer& layer, const char* name) { return layer.Table()->findChild<QComboBox*>(name); }
QLineEdit* SearchBox(AnnotationLayer& layer) { return layer.Table()->findChild<QLineEdit*>("EdtTableSearch"); }

SessionTableFilter TableFilter(AnnotationLayer& layer) {
  SessionTableFilter t;
  QComboBox* decoder = Box(layer, "CmbTableDecoder");
  QComboBox* row = Box(layer, "CmbTableRow");
  if (decoder && decoder->currentIndex() > 0) t.Decoder = decoder->currentText().toStdString();
  if (row && row->currentIndex() > 0) t.Row = row->currentText().toStdString();
  if (QLineEdit* search = SearchBox(layer)) t.Search = search->text().toStdString();
  return t;
}

// Chooses the filter's decoder and row once the boxes list them; true when done.
bool ChooseFilter(AnnotationLayer& layer, const SessionTableFilter& t) {
  QComboBox* decoder = Box(layer, "CmbTableDecoder");
  QComboBox* row = Box(layer, "CmbTableRow");
  if (!decoder || !row) return true;
  if (!t.Decoder.empty()) {
    const int i = decoder->findText(QString::fromStdString(t.Decoder));
    if (i < 0) return false;
    decoder->setCurrentIndex(i);
  }
  if (!t.Row.empty()) {
    const int i = row->findText(QString::fromStdString(t.Row));
    if (i < 0) return false;
    row->setCurrentIndex(i);
  }
  return true;
}

}  // namespace

void SaveSession(WindowHost& w, AnnotationLayer& layer, const std::string& path) {
  SessionState s = WindowSession(w.Form());
  for (const AnnotationLayer::SavedSetup& d : layer.SavedSetups())
    s.Decoders.push_back({ChoiceText(d.Decoder), d.HiddenRows});
  s.Table = State()->PendingFilter ? *State()->PendingFilter : TableFilter(layer);
  s.Unknown = State()->Unknown;
  SaveWindowSession(w.Form(), path, s);
}

// A capture history's segments into the window's history, the one saved
// as shown shown.
void ShowOpenedHistory(MainForm& f, const HistoryFile& h) {
  f.History.Clear();
  if (f.History.Limit() < h.Segments.size()) f.History.SetLimit(h.Segments.size());
  for (const HistorySegment& s : h.Segments) f.History.Add(s.Cap, s.TakenMs);
  f.St.Cap = f.History.At(0).Cap;  // the session's capture, as the history holds it
  ShowHistoryEntry(f, h.Shown);
}

void OpenSession(WindowHost& w, AnnotationLayer& layer, const std::string& path) {
  HistoryFile history = LoadHistoryFile(path);
  SessionFile& file = history.Session;
  std::vector<AnnotationLayer::SavedSetup> setups;
  for (const SessionDecoder& d : file.State.Decoders) {
    try {
      DecoderChoice c = ParseChoice(d.Setup);
      if (c.Builtin) CheckDecoder(*c.Builtin);
      setups.push_back({std::move(c), d.HiddenRows});
    } catch (const std::exception&) {
      throw FileError(Said{"damaged session file: no decoder takes the setup '", "会话文件损坏：没有解码器接受设置'"} +
                      OneLine(d.Setup) + "': " + path);
    }
  }
  // Everything is read and checked: only now does the window change.
  ApplySession(w.Form(), file);
  if (history.Segments.size() > 1) ShowOpenedHistory(w.Form(), history);
  layer.ReplaceSetups(setups);
  State()->Unknown = file.State.Unknown;
  if (QLineEdit* search = SearchBox(layer)) search->setText(QString::fromStdString(file.State.Table.Search));
  State()->PendingFilter = file.State.Table;
  if (ChooseFilter(layer, *State()->PendingFilter)) State()->PendingFilter.reset();
  if (!file.State.Markers.empty()) {
    if (auto* dock = w.Window()->findChild<QDockWidget*>("DockMarkers")) dock->show();
  }
  // A redraw message already posted (the window just shown, a resize) puts
  // the moving cursor at the window's start: it goes back after them.
  const SamplePos moving = file.State.MovingCursor;
  QTimer::singleShot(0, w.Window(), [&w, moving] { w.Run([&w, moving] { MoveCursorTo(w.Form(), moving); }); });
}

void WireSessions(WindowHost& w, AnnotationLayer& layer) {
  State() = std::make_shared<SessionWindowState>();
  auto open = [&w, &layer] {
    FileDialogRequest r = SessionFileDialog();
    r.Title = "打开会话";
    if (const std::optional<std::string> path = w.Prompt().OpenFile(r)) OpenSession(w, layer, *path);
  };
  auto save = [&w, &layer] {
    FileDialogRequest r = SessionFileDialog();
    r.Title = "保存会话";
    if (const std::optional<std::string> path = w.Prompt().SaveFile(r)) SaveSession(w, layer, *path);
  };
  w.AddMenuAction(UiOrder::MenuOpenSession, "打开会话…", open)->setObjectName("MenuOpenSession");
  w.AddMenuAction(UiOrder::MenuSaveSession, "保存会话…", save)->setObjectName("MenuSaveSession");
  SetSessionOpener([&w, &layer](const std::string& path) { OpenSession(w, layer, path); });
  QObject::connect(w.Window(), &QObject::destroyed, [] { SetSessionOpener(nullptr); });
  w.AddSyncHook([&layer] {
    std::optional<SessionTableFilter>& pending = State()->PendingFilter;
    if (pending && ChooseFilter(layer, *pending)) pending.reset();
  });
}

}  // namespace zv
