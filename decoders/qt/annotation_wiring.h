#pragma once
// The annotation layer of the main window: the decoders added to the
// waveform ("解码" → "添加到波形…", the pane's context menu), run again over
// every new capture, file opened or import; the decoder pane under the plot
// and the decoded-data table dock over the same store.
#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "decoders/annotation_sources.h"
#include "decoders/annotations.h"

namespace zv {

class DecodedTableDock;
class DecoderPane;
class WindowHost;

class AnnotationLayer : public QObject {
  Q_OBJECT
 public:
  // centreOn: centres the view on a sample (the view's go-to).
  AnnotationLayer(WindowHost& w, std::function<void(uint32_t)> centreOn);

  // Adds the decoder and decodes the capture in memory with it. Throws
  // DecodeRefused for a refused setup (nothing is added then).
  bool AddDecoder(const BuiltinDecoder& d);
  void RemoveDecoder(AnnotationStore::RunId id);
  void SetRowHidden(AnnotationStore::RunId id, uint16_t row, bool hidden);
  void ShowAllRows();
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
  // The sample period of the capture in memory in ns; 0 on the external clock.
  SampleRate CapturePeriod() const;

 private:
  // A decode's failure: a decoder's refusal (a message) or a conversion
  // error (the error box, as the window's guard shows it).
  struct Failure {
    std::string Text;
    bool ErrorBox = false;
    bool operator==(const Failure&) const = default;
  };
  struct Setup {
    AnnotationStore::RunId Id;
    BuiltinDecoder Decoder;
    Failure Last;
  };
  // Decodes one setup over the capture; its failure (empty text: none).
  Failure Decode(Setup& s);
  void Show(const Failure& f);
  void Changed();
  void ContextMenu(QPoint globalPos, AnnotationStore::RunId id, int row);

  WindowHost& w_;
  std::function<void(uint32_t)> centreOn_;
  AnnotationStore store_;
  std::vector<Setup> setups_;
  uint64_t serial_ = 0;
  DecoderPane* pane_ = nullptr;
  DecodedTableDock* table_ = nullptr;
};

AnnotationLayer* WireAnnotations(WindowHost& w, std::function<void(uint32_t)> centreOn);

}  // namespace zv
