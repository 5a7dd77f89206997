/*
 * Keeps decoders' annotations in step with the capture in memory. Each setup pairs a decoder with
 * the id of its run in store_, which the pane and the table dock both read. Adding a decoder, or a
 * sync that finds a new capture serial, leads to Decode, which stores a run or hands back a
 * Failure; Changed then refreshes both views. Clicks and table selections come back through Jump,
 * which moves the cursors.
 */
#include "decoders/qt/annotation_wiring.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <algorithm>

#include "decoders/cursor_jump.h"
#include "decoders/qt/add_decoder_dialog.h"
#include "decoders/qt/decoded_table.h"
#include "decoders/qt/decoder_pane.h"
#include "model/errors.h"
#include "model/form_reads.h"
#include "model/qt/window_host.h"
#include "model/sample_period.h"

namespace zv {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

AnnotationLayer::AnnotationLayer(WindowHost& w, std::function<void(uint32_t)> centreOn)
    : QObject(w.Window()), w_(w), centreOn_(std::move(centreOn)) {
  setObjectName("AnnotationLayer");
  // Taken before the sync hook is added, so a capture already in memory does not count as new.
  serial_ = w.Form().St.CaptureSerial;
  pane_ = new DecoderPane(w, store_);
  w.AddPlotPane(pane_);
  pane_->OnClick = [this](const DecoderPane::Hit& h) {
    const AnnotationStore::Entry* e = store_.Find(h.Where.Id);
    // Run is null until a decode has succeeded, since AddDecoder adds the entry with none.
    if (e && e->Run) w_.Run([&] { Jump(e->Run->At(h.Where.Row, h.Index)); });
  };
  pane_->OnContextMenu = [this](QPoint at, std::optional<DecoderPane::ShownRow> row) {
    ContextMenu(at, row ? row->Id : 0, row ? int(row->Row) : -1);
  };
  table_ = new DecodedTableDock(w, store_);
  table_->OnSelect = [this](const AnnotationRef& a) {
    // The middle of the span, written so that First + Last is never summed: 100 to 107 centres on
    // 103.
    if (centreOn_) centreOn_(a.First + (a.Last - a.First) / 2);
    Jump(a);
  };
  w.AddDockWidget(table_);
  table_->hide();
  w.AddSyncHook([this] {
    // A new capture, file or import: the samples changed under every run.
    if (w_.Form().St.CaptureSerial != serial_) {
      serial_ = w_.Form().St.CaptureSerial;
      Rerun();
    }
    // The plot is repainted after every handler (zoom, scroll, cursors):
    // the rows on its axis with it.
    pane_->update();
  });
}

SampleRate AnnotationLayer::CapturePeriod() const { return CaptureRate(w_.Form()); }

// A failure comes back as a value, so Rerun goes on to the next setup; SetRun is not reached then.
// PlatformError selects the error box, the other two a plain message.
AnnotationLayer::Failure AnnotationLayer::Decode(Setup& s) {
  const CaptureState& st = w_.Form().St;
  const uint64_t generation = store_.Generation();
  // AddrEnd is the last sample's index, hence the +1; the buffer's size caps it. AddrEnd 999 over
  // 600 samples gives 600.
  const size_t n = std::min<size_t>(size_t(st.AddrEnd) + 1, st.SampleBuf.size());
  const SampleRate period = CapturePeriod();
  try {
    if (!period.HasTimeBase() && NeedsTimeBase(s.Decoder)) PeriodNs(CapturePeriodText(w_.Form()));  // throws its error
    store_.SetRun(s.Id, RunDecoder(s.Decoder, std::span<const uint16_t>(st.SampleBuf.data(), n), period), generation);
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
  // Checked before anything is stored: if it throws, no entry or setup is left behind. A failure
  // in Decode, by contrast, keeps the setup, and Rerun tries it again.
  CheckDecoder(d);
  setups_.push_back({store_.Add(nullptr, DecoderTitle(d)), d, {}});
  const Failure failure = Decode(setups_.back());
  setups_.back().Last = failure;
  Changed();
  table_->show();
  if (!failure.Text.empty()) Show(failure);
  return true;
}

void AnnotationLayer::RemoveDecoder(AnnotationStore::RunId id) {
  store_.Remove(id);
  // Goes together with the store's entry, or Rerun would still decode for a removed id.
  std::erase_if(setups_, [id](const Setup& s) { return s.Id == id; });
  Changed();
}

void AnnotationLayer::SetRowHidden(AnnotationStore::RunId id, uint16_t row, bool hidden) {
  if (store_.SetRowHidden(id, row, hidden)) Changed();
}

void AnnotationLayer::ShowAllRows() {
  for (const AnnotationStore::Entry& e : store_.Entries())
    for (size_t r = 0; r < e.HiddenRows.size(); ++r) store_.SetRowHidden(e.Id, r, false);
  Changed();
}

void AnnotationLayer::Rerun() {
  // Comes before the loop because Decode reads the store's generation for each run.
  store_.NewCapture();
  std::vector<Failure> failures;
  for (Setup& s : setups_) {
    Failure f = Decode(s);
    // In continuous mode the same failure would come with every capture.
    if (!f.Text.empty() && f != s.Last) failures.push_back(f);
    // A success stores an empty failure, so the same message is shown again if it returns later.
    s.Last = std::move(f);
  }
  Changed();
  // Shown after the handler that brought the capture, in the window's guard.
  if (!failures.empty()) {
    // The list is copied, as this function has returned by then; with this as context, the call is
    // dropped if the layer is destroyed first.
    QTimer::singleShot(0, this, [this, failures] {
      w_.Run([&] {
        for (const Failure& f : failures) Show(f);
      });
    });
  }
}

void AnnotationLayer::Jump(const AnnotationRef& a) { CursorsOnSpan(w_.Form(), {a.First, a.Last}); }

void AnnotationLayer::Changed() {
  pane_->StoreChanged();
  table_->StoreChanged(CapturePeriod());
}

void AnnotationLayer::OpenAddDialog() {
  auto* dlg = new AddDecoderDialog(w_);
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->OnAdd = [this](const BuiltinDecoder& d) { return AddDecoder(d); };
  dlg->open();
}

// A row of -1 means the click hit no row, and the row's own entries are left out. popup returns at
// once, so the actions capture id and row by value and look nothing up through e later.
void AnnotationLayer::ContextMenu(QPoint globalPos, AnnotationStore::RunId id, int row) {
  auto* menu = new QMenu(w_.Window());
  menu->setObjectName("MnuDecoderPane");
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction("添加到波形…", this, [this] { w_.Run([this] { OpenAddDialog(); }); });
  const AnnotationStore::Entry* e = store_.Find(id);
  if (e && e->Run && row >= 0) {
    menu->addSeparator();
    const QString rowName = Q(e->Run->Row(size_t(row)).Name);
    menu->addAction("隐藏行“" + rowName + "”", this,
                    [this, id, row] { w_.Run([&] { SetRowHidden(id, uint16_t(row), true); }); });
    menu->addAction("移除解码器“" + Q(e->Title) + "”", this, [this, id] { w_.Run([&] { RemoveDecoder(id); }); });
  }
  const bool anyHidden = std::any_of(store_.Entries().begin(), store_.Entries().end(), [](const auto& en) {
    return std::find(en.HiddenRows.begin(), en.HiddenRows.end(), true) != en.HiddenRows.end();
  });
  if (anyHidden) menu->addAction("显示全部行", this, [this] { w_.Run([this] { ShowAllRows(); }); });
  menu->popup(globalPos);
}

AnnotationLayer* WireAnnotations(WindowHost& w, std::function<void(uint32_t)> centreOn) {
  auto* layer = new AnnotationLayer(w, std::move(centreOn));
  w.AddMenuAction(UiOrder::MenuDecAddToWave, "添加到波形…", [layer] { layer->OpenAddDialog(); });
  w.AddMenuAction(UiOrder::MenuDecTable, "解码数据表", [layer] {
    layer->Table()->show();
    layer->Table()->raise();
  });
  return layer;
}

}  // namespace zv
