// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/qt/decoder_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <span>

#include "decoders/cursor_jump.h"
#include "decoders/qt/listing_model.h"
#include "model/qt/main_lock.h"
#include "model/qt/window_host.h"

namespace zv {

namespace {

// A decoder window is a dialog of the main window for a screen reader too,
// as the settings dialogs are (a plain window would be read as a filler).
QAccessibleInterface* DecoderWindowFactory(const QString& className, QObject* object) {
  // Qt asks with the class name of the object and then of each base class, so the derived decoder
  // windows match here through their base.
  if (className == "zv::TDecoderWindow" && object && object->isWidgetType())
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
  // Null lets Qt go on to the next name or factory, which leaves other widgets with their usual
  // interface.
  return nullptr;
}

}  // namespace

QStringList ChannelItems() {
  QStringList items;
  for (int i = 1; i <= 16; ++i) items << QString("Channel %1").arg(i);
  return items;
}

TDecoderWindow::TDecoderWindow(WindowHost& host, const QString& name, const QString& caption, const QString& listName)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      host_(host) {
  // A static initialiser runs once per program, so the factory is installed by the first decoder
  // window and not again by the others.
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(&DecoderWindowFactory);
    return true;
  }();
  (void)factoryInstalled;
  setObjectName(name);
  setWindowTitle(caption);
  // The main window alone decides when the program ends.
  setAttribute(Qt::WA_QuitOnClose, false);
  // Every way of closing ("退出", the title bar's close button, the window
  // system) hides the window and enables the main window again.
  DisableMainWhileShown(host.Window(), this);

  auto* top = new QHBoxLayout;
  options_ = new QGridLayout;
  top->addLayout(options_);
  auto* range = new QGroupBox("解码范围");
  range->setObjectName("GrbRang");
  rdbAll_ = new QRadioButton("全部");
  rdbAll_->setObjectName("RdbAll");
  rdbAll_->setChecked(true);
  rdbCursor_ = new QRadioButton("光标间");
  rdbCursor_->setObjectName("RdbCursor");
  // The layout makes the group box the parent of both radio buttons, and sharing a parent is what
  // makes them exclude each other.
  auto* rangeLayout = new QVBoxLayout(range);
  rangeLayout->addWidget(rdbAll_);
  rangeLayout->addWidget(rdbCursor_);
  top->addWidget(range, 0, Qt::AlignTop);

  auto* buttons = new QHBoxLayout;
  auto addButton = [&](const char* objName, const char* text, void (TDecoderWindow::*slot)()) {
    auto* b = new QPushButton(text);
    b->setObjectName(objName);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    // The slot is copied into the handler because addButton's parameters are gone when the click
    // comes. Going through host_.Run puts the call inside the error guard.
    connect(b, &QPushButton::clicked, this, [this, slot] { host_.Run([&] { (this->*slot)(); }); });
  };
  addButton("BtnStart", "解码", &TDecoderWindow::BtnStartClick);
  addButton("BtnSaveData", "保存", &TDecoderWindow::BtnSaveDataClick);
  auto* close = new QPushButton("退出");
  close->setObjectName("BtnClose");
  close->setAutoDefault(false);
  buttons->addWidget(close);
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  list_ = new QListView;
  list_->setObjectName(listName);
  list_->setUniformItemSizes(true);  // rows are measured once, not per line
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Owned by the window, as setModel takes no ownership.
  model_ = new ListingModel(this);
  list_->setModel(model_);
  connect(list_, &QListView::doubleClicked, this,
          [this](const QModelIndex& i) { host_.Run([&] { ListDblClick(i.row()); }); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  layout->addWidget(list_, 1);
  resize(460, 560);
}

TDecoderWindow::~TDecoderWindow() = default;

// Borrowed from the model, and null while it holds no result. Don't keep it across a decode:
// SetResult replaces the result, and ResultSlots may reuse its storage.
const DecodeResult* TDecoderWindow::Result() const { return model_->Result().get(); }

void TDecoderWindow::Open(const SampleRate& rate) {
  rate_ = rate;
  QWidget* main = host_.Window();
  // The native handle doesn't exist before the first show, and the transient parent can only be
  // set on it, so it is created early.
  if (!windowHandle()) create();
  if (main->windowHandle()) windowHandle()->setTransientParent(main->windowHandle());
  const QRect mainFrame = main->frameGeometry();
  // A frame of 460 x 560 is placed 230 pixels left of and 280 above the main window's centre.
  move(mainFrame.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  ShowOverMain(this);
}

// Capture and cursors are read at the moment of the call, but the rate is the one stored by Open.
// Both cursor positions go along whatever the choice; Range tells the decoder which one applies.
DecodeInput TDecoderWindow::Input() const {
  const MainForm& f = host_.Form();
  const CaptureState& st = f.St;
  DecodeInput in;
  in.Samples = DecodeSamples::Of(st.Cap, st.LastSample());
  in.Rate = rate_;
  in.Range = rdbCursor_->isChecked() ? RangeChoice::Cursors : RangeChoice::All;
  in.Cursor1Pos = f.View.Cursor1Pos;
  in.Cursor2Pos = f.View.Cursor2Pos;
  return in;
}

// A refused decode returns before SetResult, so the previous list stays on screen. Other
// exceptions pass through to the guard around the button handler.
void TDecoderWindow::BtnStartClick() {
  std::shared_ptr<const DecodeResult> r;
  try {
    r = Decode(Input());
  } catch (const DecodeRefused& e) {
    host_.Prompt().Message(e.what());
    return;
  }
  model_->SetResult(std::move(r));
  // The list may still be scrolled to a place in the old result.
  list_->scrollToTop();
}

void TDecoderWindow::BtnSaveDataClick() {
  FileDialogRequest request;
  request.Filter = kTextSaveFilter;
  request.DefaultExt = kTextSaveExt;
  const std::optional<std::string> path = host_.Prompt().SaveFile(request);
  // No path means the dialog was cancelled, and nothing is written.
  if (!path) return;
  static const Listing kEmpty;
  // Before the first decode the empty listing is saved, so the chosen file is still written.
  SaveListingFile(*path, Result() ? Result()->Lines : kEmpty);
}

void TDecoderWindow::ListDblClick(int row) {
  if (!Result()) return;
  const std::optional<DecodeSpan> span = JumpToSpan(*Result(), row);
  // A line without a span leaves the cursors where they are.
  if (!span) return;
  CursorsOnSpan(host_.Form(), *span);
}

// Adding to the grid hands both widgets to the window that holds it, so the caller keeps the
// returned box as a plain pointer and doesn't delete it.
QComboBox* AddChannelBox(QGridLayout* grid, int row, const char* label, const char* labelName, const char* name,
                         int defaultIndex) {
  auto* l = new QLabel(label);
  l->setObjectName(labelName);
  auto* box = new QComboBox;
  box->setObjectName(name);
  box->setAccessibleName(label);  // its own name, not the channel it shows
  l->setBuddy(box);
  box->addItems(ChannelItems());
  // The index is zero based: 0 selects "Channel 1", 15 selects "Channel 16".
  box->setCurrentIndex(defaultIndex);
  grid->addWidget(l, row, 0);
  grid->addWidget(box, row, 1);
  return box;
}

}  // namespace zv
