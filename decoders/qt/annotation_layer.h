// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The annotation layer of the main window: the decoders added to the
// waveform ("解码" → "添加到波形…", the pane's context menu), run again over
// every new capture, file opened or import; the decoder pane under the plot
// and the decoded-data table dock over the same store. The built-in
// decoders run in the handler; sigrok's run on the engine's worker thread
// (a busy bar over the plot meanwhile) and a new capture cancels them. The
// setups are remembered across restarts (QSettings) and decode again with
// the next capture.
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "decoders/annotation_sources.h"
#include "decoders/annotation_table.h"
#include "decoders/annotations.h"
#include "decoders/decoder_choice.h"
#include "decoders/qt/decoder_pane.h"
#ifdef ZORVANE_HAS_SIGROKDECODE
#include "decoders/sigrok/qt/sigrok_runner.h"
#endif

namespace zv {

class DecodedTableDock;
class DecodeProgress;
class SigrokRunner;
class WindowHost;

class AnnotationLayer : public QObject {
  Q_OBJECT
 public:
  // centreOn: centres the view on a sample (the view's go-to).
  AnnotationLayer(WindowHost& w, std::function<void(SamplePos)> centreOn);

  // Adds the decoder and decodes the capture in memory with it. Throws
  // DecodeRefused for a refused setup (nothing is added then). A sigrok
  // stack is checked at once and decoded on the worker; when its first run
  // fails (a Python exception, no sample rate on an external clock) its
  // message is shown and it is taken out again.
  // A decoder that needs a time base is refused on an external-clock
  // capture. settled: called with true once the decoder is added (at once
  // for a built-in one, with a sigrok stack's first run), with false when
  // that run refused it (its message shown by then); its answer to true
  // says whether the caller still wants it (false: a dialog cancelled
  // meanwhile, and nothing is added).
  bool AddDecoder(const BuiltinDecoder& d);
  bool AddDecoder(const DecoderChoice& c, std::function<bool(bool)> settled = {});
  // Removes the decoder the run belongs to and those stacked on it; the
  // decoders it is stacked on stay (removing the bottom one removes the
  // whole stack).
  void RemoveDecoder(AnnotationStore::RunId id);
  // How many decoders are stacked on the run's.
  size_t StackedOn(AnnotationStore::RunId id) const;
  void SetRowHidden(AnnotationStore::RunId id, uint16_t row, bool hidden);
  void ShowAllRows();
  // The setups as a session file keeps them: each one's line (ChoiceText)
  // and the rows hidden, as (decoder of its stack, row).
  struct SavedSetup {
    DecoderChoice Decoder;
    std::vector<std::pair<uint32_t, uint32_t>> HiddenRows;
  };
  std::vector<SavedSetup> SavedSetups() const;
  // Every setup replaced by these (an opened session's), their rows hidden
  // as their runs come; they decode with the next capture (the session's
  // own, which follows at once). Remembered as the window's setups.
  void ReplaceSetups(const std::vector<SavedSetup>& setups);
  // The add dialog, non-blocking (modal to the window).
  void OpenAddDialog();
  // Every decoder again over the capture in memory, for a new generation:
  // the old annotations are gone before anything is drawn again. A decoder
  // needing a sample period on an external-clock capture gets nothing and
  // its conversion error is shown (once until it succeeds again).
  void Rerun();
  // The annotation's span onto both cursors (a click in the pane).
  void Jump(const AnnotationRef& a);

  const AnnotationStore& Store() const { return store_; }
  DecoderPane* Pane() const { return pane_; }
  DecodedTableDock* Table() const { return table_; }
  // The sample period of the capture in memory, exact; no time base on the
  // external clock.
  SampleRate CapturePeriod() const;
  // sigrok's decoders (null in a build without them).
  SigrokRunner* Sigrok() const { return sigrok_; }
  // Decodes going on the worker.
  bool Busy() const;

  // Where the setups are remembered (QSettings, the program's names).
  static constexpr const char* kSettingsKey = "AnnotationLayer/Setups";

 private:
  // A decode's failure: a decoder's refusal (a message) or a conversion
  // error (the error box, as the window's guard shows it).
  struct Failure {
    std::string Text;
    bool ErrorBox = false;
    bool operator==(const Failure&) const = default;
  };
  struct Setup {
    uint64_t Key = 0;
    std::vector<AnnotationStore::RunId> Ids;  // its runs (a sigrok stack: one per decoder)
    DecoderChoice Decoder;
    Failure Last;
    uint64_t Pending = 0;               // the sigrok run going (0: none)
    bool Added = true;                  // false until a new sigrok stack's first run came back
    std::function<bool(bool)> Settled;  // a new sigrok stack's AddDecoder caller, until its first run
    std::vector<std::pair<uint32_t, uint32_t>> HideWhenDecoded;  // a session's hidden rows
    // The rows its sigrok run was asked to leave out (hidden as it started):
    // showing one of them again decodes again. Per decoder of the stack.
    std::vector<std::vector<bool>> Dropped;
  };
  // Decodes again the sigrok setup of run id when its last run left out row
  // (hidden then, shown now).
  void RedecodeIfDropped(AnnotationStore::RunId id, size_t row);
  void HidePending(Setup& s);
  // Decodes one setup over the capture; its failure (empty text: none; a
  // sigrok stack's comes later).
  Failure Decode(Setup& s);
#ifdef ZORVANE_HAS_SIGROKDECODE
  void StartSigrok(Setup& s);
  // The busy bar and the names of the decoders running beside it.
  void ShowProgress();
  void Finished(uint64_t key, uint64_t generation, const SigrokRunner::Result& r);
#endif
  void Drop(std::vector<Setup>::iterator s);
  void Remember() const;
  void Restore();
  void Show(const Failure& f);
  void Changed();
  // The pane's context menu (pane_menu.cpp): a row's entries, each with
  // its shortcut, and the pane's own.
  struct RowAction {
    QString Text;
    QKeySequence Key;  // empty: none
    std::function<void()> Run;
  };
  std::vector<RowAction> RowActions(const DecoderPane::ShownRow& row);
  void ContextMenu(QPoint globalPos, std::optional<DecoderPane::ShownRow> row);
  // The table of one row's annotations (its copy and export).
  AnnotationTable RowTable(AnnotationStore::RunId id, uint16_t row) const;

  WindowHost& w_;
  std::function<void(SamplePos)> centreOn_;
  AnnotationStore store_;
  std::vector<Setup> setups_;
  uint64_t nextKey_ = 1;
  uint64_t serial_ = 0;
  SigrokRunner* sigrok_ = nullptr;
  DecodeProgress* progress_ = nullptr;
  DecoderPane* pane_ = nullptr;
  DecodedTableDock* table_ = nullptr;
};

// A decoder needing a time base: refused on an external-clock capture, and
// its note in the pane while a remembered one waits for a timed capture.
inline constexpr const char* kTextRefusedWithoutTimeBase =
    "此解码器需要采样周期（时基），外部时钟采集的数据无法用它解码";
inline constexpr const char* kTextNeedsTimeBaseNote = "需要时基";

AnnotationLayer* WireAnnotations(WindowHost& w, std::function<void(SamplePos)> centreOn);

}  // namespace zv
