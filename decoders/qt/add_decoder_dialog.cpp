// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/qt/add_decoder_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "decoders/decode_frame.h"
#include "decoders/qt/decoder_window.h"
#include "model/errors.h"
#include "model/qt/window_host.h"

#ifdef ZORVANE_HAS_SIGROKDECODE
#include "decoders/sigrok/qt/sigrok_page.h"
#include "decoders/sigrok/qt/sigrok_runner.h"
#endif

namespace zv {

namespace {

// The decoder list's items: the id in the user role, the page (0..2 the
// built-in decoders', 3 sigrok's) in the next.
constexpr int kIdRole = Qt::UserRole;
constexpr int kPageRole = Qt::UserRole + 1;
// Equals the position the sigrok page gets in pages_, as FillList adds it behind the three
// built-in pages.
constexpr int kSigrokPage = 3;

struct Builtin {
  const char* Id;
  const char* Desc;
};
// The order is fixed: FillList stores a row's index as its page number, Chosen uses that number
// for the page in pages_, and Setup casts it to BuiltinDecoder::Kind.
constexpr Builtin kBuiltins[] = {
    {"RS232", "内置RS232解码器：异步串行数据（起始位、数据位、校验位、停止位），需要采样周期"},
    {"I2C", "内置I2C解码器：起始、重复起始、地址、数据、应答和停止"},
    {"SPI", "内置SPI解码器：CS有效期间SCK沿上的MOSI和MISO字"},
};

// A channel box of a built-in decoder, on the capture's channel named as
// one of `names` (else on channel index 0..15).
QComboBox* ChannelBox(QFormLayout* form, const QString& label, const char* name, int index,
                      const ChannelNames& channels, std::initializer_list<std::string_view> names) {
  // Items are added in channel order, so the box's current index is the channel 0..15 that
  // BuiltinSetup reads back.
  auto* box = new QComboBox;
  box->setObjectName(name);
  box->setAccessibleName(label);
  for (int i = 0; i < kChannels; ++i) box->addItem(QString::fromStdString(ChannelBoxText(channels, i)));
  const int named = ChannelNamed(channels, names);
  box->setCurrentIndex(named >= 0 ? named : index);
  form->addRow(label, box);
  return box;
}

// Two radio buttons in a group, the first ticked.
QRadioButton* Pair(QFormLayout* form, const QString& title, const char* first, const char* firstName,
                   const char* second, const char* secondName) {
  // Radio buttons with the same parent exclude each other, so the group box keeps this pair apart
  // from the page's other pair. Only the first button is returned: unticked, it means the second
  // is chosen.
  auto* box = new QGroupBox(title);
  box->setAccessibleName(title);
  auto* a = new QRadioButton(first);
  a->setObjectName(firstName);
  a->setAccessibleName(first);
  a->setChecked(true);
  auto* b = new QRadioButton(second);
  b->setObjectName(secondName);
  b->setAccessibleName(second);
  auto* l = new QVBoxLayout(box);
  l->addWidget(a);
  l->addWidget(b);
  form->addRow(box);
  return a;
}

// The option area: as tall as its page wants (the dialog caps it at the
// screen), scrolling beyond.
class OptionScroll : public QScrollArea {
 public:
  // The scroll bar's width is counted in even while no bar shows, so that the boxes are not
  // squeezed when it appears; the horizontal bar is switched off and could not make up for it.
  QSize sizeHint() const override {
    const int f = 2 * frameWidth();
    const QSize inner = widget() ? widget()->sizeHint() : QSize();
    return {inner.width() + f + verticalScrollBar()->sizeHint().width(), inner.height() + f};
  }
};

// The widgets taking focus by Tab in layout order, the current page only
// of a stacked widget.
void FocusOrder(QLayout* layout, std::vector<QWidget*>& out);
// Walks widgets and layouts in mutual recursion. isHidden is true only for a widget hidden itself,
// not for one whose window is not shown yet, so the walk also works from the constructor.
void FocusOrder(QWidget* w, std::vector<QWidget*>& out) {
  if (w->isHidden()) return;
  if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
    if (stack->currentWidget()) FocusOrder(stack->currentWidget(), out);
    return;
  }
  if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
    if (scroll->widget()) FocusOrder(scroll->widget(), out);
    return;
  }
  // A widget comes before the ones in its own layout, so a container that takes focus precedes its
  // contents.
  if (w->focusPolicy() & Qt::TabFocus) out.push_back(w);
  if (w->layout()) FocusOrder(w->layout(), out);
}
// Items that are neither a widget nor a layout, such as spacers, are passed over.
void FocusOrder(QLayout* layout, std::vector<QWidget*>& out) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* it = layout->itemAt(i);
    if (it->widget()) FocusOrder(it->widget(), out);
    else if (it->layout()) FocusOrder(it->layout(), out);
  }
}

}  // namespace

// Builds the three built-in pages in the order of kBuiltins, then fills the list. sigrok may be
// null, and its catalogue may still be loading; the built-in decoders can be picked in either
// case.
AddDecoderDialog::AddDecoderDialog(WindowHost& host, SigrokRunner* sigrok)
    : QDialog(host.Window()), host_(host), sigrok_(sigrok), names_(host.Form().St.Channels.ChnName) {
  setObjectName("DlgAddDecoder");
  setWindowTitle("添加到波形");
  setAccessibleName("添加到波形");
  setModal(true);
  auto* top = new QFormLayout;
  search_ = new QLineEdit;
  search_->setObjectName("EdtSearch");
  search_->setAccessibleName("搜索");
  search_->setPlaceholderText("按名称、编号或说明搜索");
  top->addRow("搜索", search_);
  kind_ = new QComboBox;
  kind_->setObjectName("CmbDecoder");
  kind_->setAccessibleName("解码器");
  top->addRow("解码器", kind_);
  desc_ = new QLabel;
  desc_->setObjectName("LblDescription");
  desc_->setWordWrap(true);
  desc_->setMinimumWidth(360);
  top->addRow(desc_);
  pages_ = new QStackedWidget;
  pages_->addWidget(UartPage());
  pages_->addWidget(I2cPage());
  pages_->addWidget(SpiPage());
  scroll_ = new OptionScroll;
  scroll_->setObjectName("ScrOptions");
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setFocusPolicy(Qt::NoFocus);  // Tab goes to its boxes, which it scrolls into sight
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidget(pages_);
  // Both the stack of pages and each page are watched, as a page's boxes can change without the
  // stack itself being the first to hear of it. The sigrok page gets its filter in FillList, where
  // it is made.
  pages_->installEventFilter(this);
  for (int k = 0; k < pages_->count(); ++k) pages_->widget(k)->installEventFilter(this);
  // Called only now because it ends in Chosen, which uses desc_, pages_ and scroll_.
  FillList();
  connect(search_, &QLineEdit::textChanged, this, &AddDecoderDialog::FillList);
  connect(kind_, &QComboBox::currentIndexChanged, this, &AddDecoderDialog::Chosen);
#ifdef ZORVANE_HAS_SIGROKDECODE
  // With the catalogue already there, the FillList call above has listed its decoders; otherwise
  // the list is filled again once it arrives.
  if (sigrok_ && !sigrok_->Decoders()) connect(sigrok_, &SigrokRunner::Loaded, this, &AddDecoderDialog::FillList);
#endif
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setText("确定");
  ok->setObjectName("BtnOk");
  ok->setAccessibleName("确定");
  QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
  cancel->setText("取消");
  cancel->setObjectName("BtnCancel");
  cancel->setAccessibleName("取消");
  // OK goes to Confirm rather than to accept, since the dialog closes only after the decoder has
  // been added.
  connect(ok, &QPushButton::clicked, this, &AddDecoderDialog::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(scroll_, 1);
  layout->addWidget(buttons);
  Relayout();
}

bool AddDecoderDialog::eventFilter(QObject* watched, QEvent* e) {
  // A page's boxes came or went (a decoder picked, stacked, unstacked).
  const bool page = watched == pages_ || (watched->isWidgetType() && watched->parent() == pages_);
  // One change can post many layout requests; the flag folds them into a single Relayout, run from
  // the event loop after the current event. It is cleared before Relayout runs, so a request
  // raised in there can queue another pass.
  if (page && e->type() == QEvent::LayoutRequest && !relayoutQueued_) {
    relayoutQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      relayoutQueued_ = false;
      Relayout();
    });
  }
  return QDialog::eventFilter(watched, e);
}

// Relayout leaves the size alone while the dialog is not visible, so the first fit happens here.
void AddDecoderDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FitToScreen();
}

void AddDecoderDialog::Relayout() {
  // Tab follows the screen: the search, the list, the page's boxes top to
  // bottom, then the buttons.
  std::vector<QWidget*> chain{search_, kind_};
  // The option area is hidden while the list has no decoder to offer; its boxes then stay out of
  // the chain.
  if (!scroll_->isHidden()) FocusOrder(scroll_, chain);
  chain.push_back(findChild<QPushButton*>("BtnOk"));
  chain.push_back(findChild<QPushButton*>("BtnCancel"));
  for (size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
  // The option area's wish follows its page (the layout keeps the old one
  // otherwise).
  scroll_->updateGeometry();
  // Brings the layout up to date at once, because FitToScreen reads sizeHint right after.
  layout()->activate();
  if (isVisible()) FitToScreen();
}

// Only grows the dialog for a page, so going to a smaller page does not shrink it. With a width of
// 400, a wish of 520 and no frame it becomes 520, or 500 on a screen 500 wide.
void AddDecoderDialog::FitToScreen() {
  const QScreen* s = screen();
  if (s == nullptr) return;
  const QRect avail = s->availableGeometry();
  const QSize frame = frameGeometry().size() - size();
  const QSize want = sizeHint();
  // Grown to what the page wants, never past the screen: beyond, the
  // options scroll.
  const int w = std::min(std::max(width(), want.width()), avail.width() - frame.width());
  const int h = std::min(std::max(height(), want.height()), avail.height() - frame.height());
  if (w != width() || h != height()) resize(w, h);
  QRect f = frameGeometry();
  // Bottom and right are pulled in first, top and left last: should the frame not fit after all,
  // the top left corner with the title stays on the screen.
  f.moveBottom(std::min(f.bottom(), avail.bottom()));
  f.moveRight(std::min(f.right(), avail.right()));
  f.moveTop(std::max(f.top(), avail.top()));
  f.moveLeft(std::max(f.left(), avail.left()));
  if (f.topLeft() != frameGeometry().topLeft()) move(f.topLeft());
}

QWidget* AddDecoderDialog::UartPage() {
  auto* page = new QWidget;
  auto* f = new QFormLayout(page);
  uartChn_ = ChannelBox(f, "通道", "CmbChn", 0, names_, {"RX", "RXD", "TX", "TXD"});
  baud_ = new QLineEdit("9600");
  baud_->setObjectName("EdtBound");
  baud_->setAccessibleName("波特率");
  f->addRow("波特率", baud_);
  parity_ = new QComboBox;
  parity_->setObjectName("CmbParity");
  parity_->setAccessibleName("校验位");
  parity_->addItems({"无校验", "奇校验", "偶校验"});
  f->addRow("校验位", parity_);
  dataBits_ = new QComboBox;
  dataBits_->setObjectName("CmbDatBit");
  dataBits_->setAccessibleName("数据位");
  dataBits_->addItems({"6", "7", "8", "9"});
  // Item 2 is "8"; BuiltinSetup turns the index into the bit count by adding 6, so the items must
  // stay consecutive and start at 6.
  dataBits_->setCurrentIndex(2);
  f->addRow("数据位", dataBits_);
  return page;
}

QWidget* AddDecoderDialog::I2cPage() {
  auto* page = new QWidget;
  auto* f = new QFormLayout(page);
  scl_ = ChannelBox(f, "SCL", "CmbChnScl", 0, names_, {"SCL"});
  sda_ = ChannelBox(f, "SDA", "CmbChnSda", 1, names_, {"SDA"});
  return page;
}

QWidget* AddDecoderDialog::SpiPage() {
  auto* page = new QWidget;
  auto* f = new QFormLayout(page);
  cs_ = ChannelBox(f, "CS", "CmbChnCs", 0, names_, {"CS", "NSS", "SS"});
  sck_ = ChannelBox(f, "SCK", "CmbChnSck", 1, names_, {"SCK", "CLK", "SCLK"});
  miso_ = ChannelBox(f, "MISO", "CmbChnMiso", 2, names_, {"MISO"});
  mosi_ = ChannelBox(f, "MOSI", "CmbChnMosi", 3, names_, {"MOSI"});
  msb_ = Pair(f, "数据格式", "MSB First", "RdbMSB", "LSB First", "RdbLSB");
  rising_ = Pair(f, "采样沿", "上升沿", "RdbRising", "下降沿", "RdbFalling");
  return page;
}

// Reads the boxes of all three built-in pages, which exist from the constructor on, whichever page
// is shown. What names the part that counts.
BuiltinDecoder AddDecoderDialog::BuiltinSetup(BuiltinDecoder::Kind kind) const {
  BuiltinDecoder d;
  d.What = kind;
  d.Uart.Channel = uartChn_->currentIndex();
  // Only the chosen decoder's options count: a bad baud rate left in the
  // RS232 page does not stop an I2C decoder.
  if (d.What == BuiltinDecoder::Kind::Uart) d.Uart.Baud = StrToInt(baud_->text().toStdString());
  // The box's item order has to follow the values of UartParity, as the index is cast directly.
  d.Uart.Parity = UartParity(parity_->currentIndex());
  d.Uart.DataBits = dataBits_->currentIndex() + 6;
  d.I2c.SclChannel = scl_->currentIndex();
  d.I2c.SdaChannel = sda_->currentIndex();
  d.Spi.CsChannel = cs_->currentIndex();
  d.Spi.SckChannel = sck_->currentIndex();
  d.Spi.MisoChannel = miso_->currentIndex();
  d.Spi.MosiChannel = mosi_->currentIndex();
  d.Spi.MsbFirst = msb_->isChecked();
  d.Spi.RisingEdge = rising_->isChecked();
  return d;
}

// Fills either Stack or Builtin, never both, as DecoderChoice requires.
DecoderChoice AddDecoderDialog::Setup() const {
  DecoderChoice c;
  const int page = kind_->currentData(kPageRole).toInt();
#ifdef ZORVANE_HAS_SIGROKDECODE
  if (page == kSigrokPage && sigrokPage_) {
    c.Stack = sigrokPage_->Stack();
    return c;
  }
#endif
  // The row shown while the sigrok decoders load carries page -1 and is refused here; Confirm
  // shows the text and leaves the dialog open.
  if (page < 0 || page > 2) throw DecodeRefused("请选择一个解码器");
  c.Builtin = BuiltinSetup(BuiltinDecoder::Kind(page));
  return c;
}

// Rebuilds the list for the search text and keeps the picked decoder by its id, since its row
// number changes with the filter. Runs on each change of the search and when the catalogue has
// loaded.
void AddDecoderDialog::FillList() {
  const QString current = kind_->currentData(kIdRole).toString();
  const QString search = search_->text().trimmed();
  // Clearing and adding rows moves the current index; unblocked, each move would run Chosen on a
  // half filled list.
  QSignalBlocker block(kind_);
  kind_->clear();
  for (int k = 0; k < 3; ++k) {
    const QString id = kBuiltins[k].Id, desc = kBuiltins[k].Desc;
    if (search.isEmpty() || id.contains(search, Qt::CaseInsensitive) || desc.contains(search, Qt::CaseInsensitive)) {
      kind_->addItem(id);
      kind_->setItemData(kind_->count() - 1, id, kIdRole);
      kind_->setItemData(kind_->count() - 1, k, kPageRole);
    }
  }
#ifdef ZORVANE_HAS_SIGROKDECODE
  if (const sigrok::Catalogue* cat = sigrok_ ? sigrok_->Decoders() : nullptr) {
    // Made once, on the first fill with a catalogue, and reused afterwards, so the channels and
    // options entered survive later searches.
    if (!sigrokPage_) {
      sigrokPage_ = new SigrokStackPage(*cat);
      sigrokPage_->SetChannelNames(names_);
      sigrokPage_->installEventFilter(this);
      pages_->addWidget(sigrokPage_);
    }
    for (const sigrok::DecoderInfo& d : cat->Decoders) {
      if (!DecoderMatches(d, search)) continue;
      kind_->addItem(DecoderListText(d));
      kind_->setItemData(kind_->count() - 1, QString::fromStdString(d.Id), kIdRole);
      kind_->setItemData(kind_->count() - 1, kSigrokPage, kPageRole);
    }
  } else if (sigrok_ && search.isEmpty()) {
    kind_->addItem("正在加载sigrok解码器…");
    kind_->setItemData(kind_->count() - 1, -1, kPageRole);
  }
#endif
  const int keep = kind_->findData(current, kIdRole);
  // A decoder filtered out gives way to the first match.
  kind_->setCurrentIndex(keep >= 0 ? keep : 0);
  block.unblock();
  // The signals were blocked, so the page and description are brought in line by hand.
  Chosen();
}

// Finds only decoders in the list as currently filtered, and returns false for the others without
// changing the selection.
bool AddDecoderDialog::Choose(const QString& id) {
  const int at = kind_->findData(id, kIdRole);
  if (at < 0) return false;
  kind_->setCurrentIndex(at);
  // setCurrentIndex signals nothing when the row is already current, hence the direct call. When
  // it did signal, the second run is harmless: chosen_ equals the id by then and the stack is
  // kept.
  Chosen();
  return true;
}

// Brings the option page, the description and the sigrok stack in line with the current row. Page
// -1 means that no decoder is picked: the list is empty or shows the loading row.
void AddDecoderDialog::Chosen() {
  const int page = kind_->currentIndex() < 0 ? -1 : kind_->currentData(kPageRole).toInt();
  scroll_->setVisible(page >= 0);
  if (page >= 0 && page < 3) {
    pages_->setCurrentIndex(page);
    desc_->setText(kBuiltins[page].Desc);
  }
#ifdef ZORVANE_HAS_SIGROKDECODE
  if (page == kSigrokPage && sigrokPage_) {
    const sigrok::Catalogue& cat = *sigrok_->Decoders();
    const std::string id = kind_->currentData(kIdRole).toString().toStdString();
    const sigrok::DecoderInfo* d = cat.Find(id);
    if (d != nullptr && id != chosen_) {
      // Picking a decoder replaces the stack with it; one that takes
      // another's output comes on the first that takes samples and gives
      // it. (The list refilled by the search keeps the decoder picked, and
      // so the stack and its boxes.)
      const auto& in = d->Inputs;
      if (std::find(in.begin(), in.end(), "logic") != in.end()) {
        sigrokPage_->SetBottom(id);
      } else {
        // Takes the first fit in catalogue order and puts the picked decoder on top of it, so a
        // decoder reading I2C output, say, comes up with a lower one already in place.
        for (const sigrok::DecoderInfo& lower : cat.Decoders) {
          const auto& li = lower.Inputs;
          if (std::find(li.begin(), li.end(), "logic") == li.end() || !sigrok::Stacks(lower, *d)) continue;
          sigrokPage_->SetBottom(lower.Id);
          sigrokPage_->StackOn(id);
          break;
        }
      }
    }
    pages_->setCurrentWidget(sigrokPage_);
    if (d != nullptr) desc_->setText(QString::fromStdString(d->LongName + "\n" + d->Desc));
  }
#endif
  // An empty list means the search matched nothing; the loading row speaks for itself and gets no
  // description.
  if (page < 0) desc_->setText(kind_->count() == 0 ? "没有匹配的解码器" : "");
  // Set last, as the comparison above needs the previous id. With an empty list it becomes empty
  // too, so a sigrok decoder picked next starts a new stack.
  chosen_ = kind_->currentIndex() < 0 ? std::string() : kind_->currentData(kIdRole).toString().toStdString();
}

// Reads the setup and hands it to OnAdd with a callback that may run later, after a sigrok stack's
// first run. The dialog closes only when the callback reports success; otherwise OK is enabled
// again for another try.
void AddDecoderDialog::Confirm() {
  QPushButton* ok = findChild<QPushButton*>("BtnOk");
  // While a sigrok stack's first run goes the dialog waits: a value the
  // decoder cannot take leaves it open with everything as entered.
  auto waiting = [ok](bool on) {
    ok->setEnabled(!on);
    ok->setText(on ? "解码中…" : "确定");
  };
  QPointer<AddDecoderDialog> self(this);
  host_.Run([&] {
    try {
      const DecoderChoice d = Setup();
      if (!OnAdd) return;
      waiting(true);
      OnAdd(d, [self, waiting](bool added) {
        // Tested before waiting is called: the button belongs to the dialog and is gone with it.
        // Returning false tells the caller that the dialog did not take the answer.
        if (!self || !self->isVisible()) return false;  // cancelled meanwhile
        waiting(false);
        if (added) self->accept();
        return true;
      });
    } catch (const DecodeRefused& e) {
      // Restores the button whether Setup or OnAdd threw; after a refusal the user can correct the
      // entry and press OK again.
      waiting(false);
      host_.Prompt().Message(e.what());
    } catch (...) {
      // Other errors are passed on, but not before the button is usable again.
      waiting(false);
      throw;
    }
  });
}

}  // namespace zv
