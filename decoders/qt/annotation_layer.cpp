// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/qt/annotation_layer.h"

#include <QAction>
#include <QSettings>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "decoders/annotation_table.h"
#include "decoders/cursor_jump.h"
#include "decoders/engine_messages.h"
#include "decoders/qt/add_decoder_dialog.h"
#include "decoders/qt/decode_progress.h"
#include "decoders/qt/decoded_table.h"
#include "decoders/qt/decoder_pane.h"
#include "model/errors.h"
#include "model/form_reads.h"
#include "model/qt/window_host.h"
#include "model/sample_period.h"

#ifdef ZORVANE_HAS_SIGROKDECODE
#include "decoders/sigrok/program_options.h"
#endif

namespace zv {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

#ifdef ZORVANE_HAS_SIGROKDECODE
// A remembered stack whose options make a decoder run a program is not run
// again without asking (the settings file is no place to take a command
// from): refused, those options are dropped. True when c changed.
bool AskForPrograms(Prompter& prompt, DecoderChoice& c) {
  bool changed = false;
  for (StackedDecoder& d : c.Stack) {
    std::string named;
    for (const auto& [id, value] : d.Options) {
      if (sigrok::RunsProgram(d.Id, id) && !value.empty()) named.append("\n  ").append(id).append(" = ").append(value);
    }
    if (named.empty() ||
        prompt.Confirm("记住的解码器“" + d.Id + "”会运行程序：" + named + "\n运行它吗？（否：去掉这些选项）"))
      continue;
    std::erase_if(d.Options, [&](const auto& o) { return sigrok::RunsProgram(d.Id, o.first); });
    changed = true;
  }
  return changed;
}
// The engine's refusal of a decoder that needs a sample rate (an
// external-clock capture).
bool NeedsSampleRate(const std::string& error) { return error.find(": needs the sample rate") != std::string::npos; }
#endif

}  // namespace

AnnotationLayer::AnnotationLayer(WindowHost& w, std::function<void(SamplePos)> centreOn)
    : QObject(w.Window()), w_(w), centreOn_(std::move(centreOn)) {
  setObjectName("AnnotationLayer");
  serial_ = w.Form().St.CaptureSerial;
  pane_ = new DecoderPane(w, store_);
  w.AddPlotPane(pane_);
  pane_->OnClick = [this](const DecoderPane::Hit& h) {
    const AnnotationStore::Entry* e = store_.Find(h.Where.Id);
    if (!e || !e->Run) return;
    w_.Run([&] {
      const AnnotationRef a = e->Run->At(h.Where.Row, h.Index);
      // An item the keyboard went to beyond the view: the view follows.
      const PlotAxis& x = w_.Form().PlotLogic.XAxis;
      if ((double(a.Last) < x.Min || double(a.First) > x.Max()) && centreOn_)
        centreOn_(a.First + (a.Last - a.First) / 2);
      Jump(a);
    });
  };
  pane_->OnContextMenu = [this](QPoint at, std::optional<DecoderPane::ShownRow> row) { ContextMenu(at, row); };
  pane_->OnRowKey = [this](const QKeySequence& key, const DecoderPane::ShownRow& row) {
    if (key == QKeySequence(Qt::Key_Insert)) {
      w_.Run([this] { OpenAddDialog(); });
      return true;
    }
    for (const RowAction& a : RowActions(row)) {
      if (a.Key.isEmpty() || a.Key != key) continue;
      w_.Run(a.Run);
      return true;
    }
    return false;
  };
  table_ = new DecodedTableDock(w, store_);
  table_->OnSelect = [this](const AnnotationRef& a) {
    if (centreOn_) centreOn_(a.First + (a.Last - a.First) / 2);
    Jump(a);
    // Its row into the pane's sight.
    const QModelIndex at = table_->View()->currentIndex();
    if (at.isValid() && size_t(at.row()) < table_->Table().Size())
      pane_->ShowRow(table_->Table().RunIdOf(size_t(at.row())), a.Row);
  };
  table_->OnMatches = [this] { pane_->SetMarks(table_->Matches() ? MatchMarks(*table_->Matches()) : MatchMarks()); };
  w.AddDockWidget(table_);
  table_->hide();
  progress_ = new DecodeProgress(w.Window(), w.ToolBar());
#ifdef ZORVANE_HAS_SIGROKDECODE
  sigrok_ = new SigrokRunner(this);
  connect(sigrok_, &SigrokRunner::Busy, this, &AnnotationLayer::ShowProgress);
#endif
  Restore();
  w.AddSyncHook([this] {
    // A new capture, file or import: the samples changed under every run.
    if (w_.Form().St.CaptureSerial != serial_) {
      serial_ = w_.Form().St.CaptureSerial;
      Rerun();
    }
    // The plot is repainted after every handler (zoom, scroll, cursors):
    // the rows on its axis with it. Times count from the status bar's origin.
    table_->SetTimeOrigin(TimeOrigin(w_.Form()));
    pane_->update();
  });
}

SampleRate AnnotationLayer::CapturePeriod() const { return CaptureRate(w_.Form()); }

AnnotationLayer::Failure AnnotationLayer::Decode(Setup& s) {
#ifdef ZORVANE_HAS_SIGROKDECODE
  if (!s.Decoder.Builtin) {
    StartSigrok(s);
    return {};
  }
#endif
  if (!s.Decoder.Builtin) return {};  // a sigrok stack remembered by a build with sigrok's decoders
  const BuiltinDecoder& d = *s.Decoder.Builtin;
  const CaptureState& st = w_.Form().St;
  const uint64_t generation = store_.Generation();
  const SampleRate period = CapturePeriod();
  if (!period.HasTimeBase() && NeedsTimeBase(d)) {
    // Nothing to decode on this capture; the next timed one brings it back.
    store_.SetNote(s.Ids.at(0), kTextNeedsTimeBaseNote);
    return {};
  }
  try {
    store_.SetRun(s.Ids.at(0), RunDecoder(d, DecodeSamples::Of(st.Cap, st.LastSample()), period), generation);
    HidePending(s);
    return {};
  } catch (const DecodeRefused& e) { return {e.what(), false}; } catch (const PlatformError& e) {
    return {e.what(), true};
  } catch (const std::invalid_argument& e) { return {e.what(), false}; }
}

void AnnotationLayer::Show(const Failure& f) {
  if (f.ErrorBox) w_.Prompt().ErrorBox(f.Text);
  else w_.Prompt().Message(f.Text);
}

bool AnnotationLayer::AddDecoder(const BuiltinDecoder& d) {
  CheckDecoder(d);
  if (NeedsTimeBase(d) && !CapturePeriod().HasTimeBase()) throw DecodeRefused(kTextRefusedWithoutTimeBase);
  Setup s{nextKey_++, {store_.Add(nullptr, DecoderTitle(d))}, DecoderChoice{d, {}}, {}, 0, true, {}, {}, {}};
  setups_.push_back(std::move(s));
  const Failure failure = Decode(setups_.back());
  setups_.back().Last = failure;
  Remember();
  Changed();
  table_->show();
  if (!failure.Text.empty()) Show(failure);
  return true;
}

bool AnnotationLayer::AddDecoder(const DecoderChoice& c, std::function<bool(bool)> settled) {
  if (c.Builtin) {
    AddDecoder(*c.Builtin);
    if (settled) settled(true);
    return true;
  }
#ifdef ZORVANE_HAS_SIGROKDECODE
  const sigrok::Catalogue* cat = sigrok_->Decoders();
  if (cat == nullptr) throw DecodeRefused("sigrok解码器尚未加载完成，请稍候");
  std::vector<sigrok::DecoderSetup> stack;
  for (const StackedDecoder& d : c.Stack) stack.push_back({d.Id, d.Channels, d.Options, d.InitialPins});
  try {
    sigrok::CheckStack(*cat, stack);
    sigrok::CheckDistinctChannels(stack);
  } catch (const sigrok::SetupError& e) { throw DecodeRefused(EngineMessageZh(e.what())); }
  Setup s{nextKey_++, {}, c, {}, 0, false, {}, {}, {}};
  for (size_t k = 0; k < c.Stack.size(); ++k) s.Ids.push_back(store_.Add(nullptr, StackTitle(c.Stack, k)));
  s.Settled = std::move(settled);
  setups_.push_back(std::move(s));
  StartSigrok(setups_.back());
  Changed();
  return true;
#else
  throw DecodeRefused("此版本不含sigrok解码器");
#endif
}

void AnnotationLayer::Drop(std::vector<Setup>::iterator s) {
#ifdef ZORVANE_HAS_SIGROKDECODE
  if (s->Pending != 0) sigrok_->Cancel(s->Pending);
#endif
  for (AnnotationStore::RunId id : s->Ids) store_.Remove(id);
  setups_.erase(s);
}

void AnnotationLayer::RemoveDecoder(AnnotationStore::RunId id) {
  const auto it = std::find_if(setups_.begin(), setups_.end(), [id](const Setup& s) {
    return std::find(s.Ids.begin(), s.Ids.end(), id) != s.Ids.end();
  });
  if (it == setups_.end()) return;
  const size_t k = size_t(std::find(it->Ids.begin(), it->Ids.end(), id) - it->Ids.begin());
  if (k == 0) {
    Drop(it);  // the bottom one: what is stacked on it has no input left
  } else {
    // A stacked one goes with what is stacked on it; the decoders below
    // keep their setup and their annotations.
    for (size_t j = k; j < it->Ids.size(); ++j) store_.Remove(it->Ids[j]);
    it->Ids.resize(k);
    it->Decoder.Stack.resize(k);
#ifdef ZORVANE_HAS_SIGROKDECODE
    if (it->Pending != 0) {
      sigrok_->Cancel(it->Pending);
      it->Pending = 0;
      StartSigrok(*it);
    }
#endif
  }
  Remember();
  Changed();
}

size_t AnnotationLayer::StackedOn(AnnotationStore::RunId id) const {
  for (const Setup& s : setups_) {
    const auto at = std::find(s.Ids.begin(), s.Ids.end(), id);
    if (at != s.Ids.end()) return size_t(s.Ids.end() - at) - 1;
  }
  return 0;
}

void AnnotationLayer::SetRowHidden(AnnotationStore::RunId id, uint16_t row, bool hidden) {
  if (!store_.SetRowHidden(id, row, hidden)) return;
  if (!hidden) RedecodeIfDropped(id, row);
  Changed();
}

void AnnotationLayer::ShowAllRows() {
  for (const AnnotationStore::Entry& e : store_.Entries())
    for (size_t r = 0; r < e.HiddenRows.size(); ++r) {
      if (!e.HiddenRows[r]) continue;
      store_.SetRowHidden(e.Id, r, false);
      RedecodeIfDropped(e.Id, r);
    }
  Changed();
}

void AnnotationLayer::RedecodeIfDropped(AnnotationStore::RunId id, size_t row) {
#ifdef ZORVANE_HAS_SIGROKDECODE
  for (Setup& s : setups_) {
    const auto at = std::find(s.Ids.begin(), s.Ids.end(), id);
    if (at == s.Ids.end()) continue;
    const auto k = size_t(at - s.Ids.begin());
    if (s.Decoder.Builtin || k >= s.Dropped.size() || row >= s.Dropped[k].size() || !s.Dropped[k][row]) return;
    if (s.Pending != 0) sigrok_->Cancel(s.Pending);
    s.Pending = 0;
    StartSigrok(s);
    return;
  }
#else
  (void)id;
  (void)row;
#endif
}

bool AnnotationLayer::Busy() const {
#ifdef ZORVANE_HAS_SIGROKDECODE
  return sigrok_->Running() > 0;
#else
  return false;
#endif
}

void AnnotationLayer::Rerun() {
#ifdef ZORVANE_HAS_SIGROKDECODE
  // A run over the old samples is of no use any more.
  for (Setup& s : setups_) {
    if (s.Pending != 0) sigrok_->Cancel(s.Pending);
    s.Pending = 0;
  }
#endif
  store_.NewCapture();
  std::vector<Failure> failures;
  for (Setup& s : setups_) {
    for (AnnotationStore::RunId id : s.Ids) store_.SetNote(id, {});
    Failure f = Decode(s);
    if (!s.Decoder.Builtin) continue;  // its failure comes with its result
    // In continuous mode the same failure would come with every capture.
    if (!f.Text.empty() && f != s.Last) failures.push_back(f);
    s.Last = std::move(f);
  }
  Changed();
  // Shown after the handler that brought the capture, in the window's guard.
  if (!failures.empty()) {
    QTimer::singleShot(0, this, [this, failures] {
      w_.Run([&] {
        for (const Failure& f : failures) Show(f);
      });
    });
  }
}

#ifdef ZORVANE_HAS_SIGROKDECODE

void AnnotationLayer::ShowProgress() {
  QStringList names;
  for (const Setup& s : setups_) {
    if (s.Pending == 0) continue;
    for (const StackedDecoder& d : s.Decoder.Stack) names << Q(d.Id);
  }
  progress_->SetBusy(Busy(), names.join(", "));
}

void AnnotationLayer::StartSigrok(Setup& s) {
  const CaptureState& st = w_.Form().St;
  sigrok::RunRequest req;
  for (const StackedDecoder& d : s.Decoder.Stack) req.Stack.push_back({d.Id, d.Channels, d.Options, d.InitialPins});
  // The capture's own words, shared with the worker (a capture never changes).
  req.Samples = std::shared_ptr<const SampleStore>(st.Cap, &st.Cap->Store);
  req.SampleCount = st.LastSample() + 1;
  req.SampleRateHz = CapturePeriod().RoundedHz();  // sigrok's samplerate is whole Hz (0: external clock)
  // A hidden row's annotations are left out of the run (a session's rows
  // to hide as well); showing the row again decodes again.
  s.Dropped.assign(s.Ids.size(), {});
  for (size_t k = 0; k < s.Ids.size(); ++k)
    if (const AnnotationStore::Entry* e = store_.Find(s.Ids[k])) s.Dropped[k] = e->HiddenRows;
  for (const auto& [k, row] : s.HideWhenDecoded) {
    if (k >= s.Dropped.size()) continue;
    if (s.Dropped[k].size() <= row) s.Dropped[k].resize(row + 1, false);
    s.Dropped[k][row] = true;
  }
  req.HiddenRows = s.Dropped;
  const uint64_t key = s.Key, generation = store_.Generation();
  s.Pending = sigrok_->Start(std::move(req), [this, key, generation](const SigrokRunner::Result& r) {
    w_.Run([&] { Finished(key, generation, r); });
  });
  ShowProgress();
}

void AnnotationLayer::Finished(uint64_t key, uint64_t generation, const SigrokRunner::Result& r) {
  const auto it = std::find_if(setups_.begin(), setups_.end(), [key](const Setup& s) { return s.Key == key; });
  if (it == setups_.end()) return;
  it->Pending = 0;
  ShowProgress();
  if (r.Run.State == sigrok::RunResult::Status::Failed) {
    const Failure f{EngineMessageZh(r.Run.Error), false};  // the window's language
    if (!it->Added) {
      const std::function<bool(bool)> settled = std::move(it->Settled);
      Drop(it);  // a new setup the decoder refused: nothing is added
      Changed();
      Show(f);
      if (settled) settled(false);
    } else if (!CapturePeriod().HasTimeBase() && NeedsSampleRate(r.Run.Error)) {
      // A remembered stack on an external-clock capture: noted in the
      // pane, back with the next timed capture.
      for (AnnotationStore::RunId id : it->Ids) store_.SetNote(id, kTextNeedsTimeBaseNote);
      Changed();
    } else if (f != it->Last) {
      it->Last = f;
      Show(f);
    }
    return;
  }
  const std::function<bool(bool)> settled = std::move(it->Settled);
  it->Settled = nullptr;
  if (!it->Added && settled && !settled(true)) {
    // The dialog was cancelled while the first run went: nothing is added.
    Drop(it);
    Changed();
    return;
  }
  for (size_t k = 0; k < r.Runs.size() && k < it->Ids.size(); ++k) {
    if (r.Runs[k]) store_.SetRun(it->Ids[k], r.Runs[k], generation);
  }
  HidePending(*it);
  it->Last = {};
  if (!it->Added) {
    it->Added = true;
    Remember();
    table_->show();  // a new stack's lines, once the decoders took it
  }
  Changed();
}

#endif

void AnnotationLayer::Remember() const {
  QStringList lines;
  for (const Setup& s : setups_) {
    if (s.Added) lines << QString::fromStdString(ChoiceText(s.Decoder));
  }
  QSettings().setValue(kSettingsKey, lines);
}

void AnnotationLayer::Restore() {
  bool changed = false;
  for (const QString& line : QSettings().value(kSettingsKey).toStringList()) {
    DecoderChoice c;
    try {
      c = ParseChoice(line.toStdString());
      if (c.Builtin) CheckDecoder(*c.Builtin);
    } catch (const std::exception&) { continue; }  // not a setup this program wrote: left out
#ifdef ZORVANE_HAS_SIGROKDECODE
    changed = AskForPrograms(w_.Prompt(), c) || changed;
#endif
    Setup s{nextKey_++, {}, c, {}, 0, true, {}, {}, {}};
    if (c.Builtin) s.Ids.push_back(store_.Add(nullptr, DecoderTitle(*c.Builtin)));
#ifdef ZORVANE_HAS_SIGROKDECODE
    for (size_t k = 0; k < c.Stack.size(); ++k) s.Ids.push_back(store_.Add(nullptr, StackTitle(c.Stack, k)));
#endif
    // (A build without sigrok's decoders keeps their setups for a build with them.)
    setups_.push_back(std::move(s));
  }
  if (changed) Remember();
#ifdef ZORVANE_HAS_SIGROKDECODE
  // The decoders load on the worker while the window starts.
  if (std::any_of(setups_.begin(), setups_.end(), [](const Setup& s) { return !s.Decoder.Builtin; }))
    sigrok_->Decoders();
#endif
}

std::vector<AnnotationLayer::SavedSetup> AnnotationLayer::SavedSetups() const {
  std::vector<SavedSetup> out;
  for (const Setup& s : setups_) {
    if (!s.Added) continue;
    SavedSetup saved{s.Decoder, s.HideWhenDecoded};
    for (size_t k = 0; k < s.Ids.size(); ++k) {
      const AnnotationStore::Entry* e = store_.Find(s.Ids[k]);
      if (e == nullptr) continue;
      for (size_t r = 0; r < e->HiddenRows.size(); ++r)
        if (e->HiddenRows[r]) saved.HiddenRows.emplace_back(uint32_t(k), uint32_t(r));
    }
    out.push_back(std::move(saved));
  }
  return out;
}

void AnnotationLayer::ReplaceSetups(const std::vector<SavedSetup>& setups) {
  while (!setups_.empty()) Drop(setups_.begin());
  for (const SavedSetup& saved : setups) {
    const DecoderChoice& c = saved.Decoder;
    Setup s{nextKey_++, {}, c, {}, 0, true, {}, saved.HiddenRows, {}};
    if (c.Builtin) s.Ids.push_back(store_.Add(nullptr, DecoderTitle(*c.Builtin)));
    for (size_t k = 0; k < c.Stack.size(); ++k) s.Ids.push_back(store_.Add(nullptr, StackTitle(c.Stack, k)));
    setups_.push_back(std::move(s));
  }
  Remember();
  Changed();
  if (!setups_.empty()) table_->show();
}

void AnnotationLayer::HidePending(Setup& s) {
  for (const auto& [k, row] : s.HideWhenDecoded)
    if (k < s.Ids.size()) store_.SetRowHidden(s.Ids[k], row, true);
  s.HideWhenDecoded.clear();
}

void AnnotationLayer::Jump(const AnnotationRef& a) { CursorsOnSpan(w_.Form(), {a.First, a.Last}); }

void AnnotationLayer::Changed() {
  pane_->StoreChanged();
  table_->StoreChanged(CapturePeriod());
}

void AnnotationLayer::OpenAddDialog() {
  auto* dlg = new AddDecoderDialog(w_, sigrok_);
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->OnAdd = [this](const DecoderChoice& c, std::function<bool(bool)> settled) { AddDecoder(c, std::move(settled)); };
  dlg->open();
}

AnnotationLayer* WireAnnotations(WindowHost& w, std::function<void(SamplePos)> centreOn) {
  auto* layer = new AnnotationLayer(w, std::move(centreOn));
  w.AddMenuAction(UiOrder::MenuDecAddToWave, "添加到波形…", [layer] { layer->OpenAddDialog(); });
  w.AddMenuAction(UiOrder::MenuDecTable, "解码数据表", [layer] {
    layer->Table()->show();
    layer->Table()->raise();
  });
  return layer;
}

}  // namespace zv
