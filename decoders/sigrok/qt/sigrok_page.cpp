// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/sigrok/qt/sigrok_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "decoders/sigrok/setup.h"

namespace zv {

namespace {

// Builds the form for a stack of decoders and reads it back as a setup. Setting a bottom decoder
// takes down the old levels and builds one; stacking and unstacking then work at the top end, and
// each change refreshes the list of decoders that fit on top. ids_ and levels_ grow and shrink
// together, entry k of both being stack level k, bottom first. The widgets themselves hold the
// choices, and Stack() reads them when asked. The catalogue is held by reference and must outlive
// the page.
QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* kNoChannel = "（无）";

// A channel box: its items' data the channel 1..16 (0: none); channel
// picked (0..15), or -1 for none.
QComboBox* ChannelCombo(const sigrok::ChannelInfo& c, bool optional, int channel, const ChannelNames& names) {
  // Made without a parent; the layout it is put in later hands it to the group box, which then
  // owns it.
  auto* box = new QComboBox;
  box->setObjectName(Q("Chn_" + c.Id));
  box->setAccessibleName(Q(c.Name));
  box->setToolTip(Q(c.Desc));
  if (optional) box->addItem(kNoChannel, 0);
  for (int i = 0; i < kChannels; ++i)
    box->addItem(Q(ChannelBoxText(names, i)), i + 1);  // as the decoder windows list them
  // Channel 4 looks for data 5; -1 looks for data 0, the empty item. A box without that item gets
  // -1 back and falls to its first channel.
  box->setCurrentIndex(std::max(0, box->findData(channel + 1)));
  return box;
}

// A channel's state before the first sample: as the first sample (the
// library's default), low or high. Item k is state kPinStates[k].
constexpr int kPinStates[] = {sigrok::kPinAsFirstSample, sigrok::kPinLow, sigrok::kPinHigh};

QComboBox* PinCombo(const sigrok::ChannelInfo& c) {
  auto* box = new QComboBox;
  box->setObjectName(Q("Pin_" + c.Id));
  box->setAccessibleName(Q(c.Name + " 初始电平"));
  box->setToolTip("首个采样之前的电平：同首个采样、0 或 1");
  // The items must stay in the order of kPinStates, as Stack() turns the index into a state. An
  // untouched box stays on item 0, as the first sample.
  box->addItems({"初始=首采样", "初始=0", "初始=1"});
  return box;
}

QWidget* OptionBox(const sigrok::OptionInfo& o) {
  QWidget* w = nullptr;
  if (!o.Values.empty()) {
    auto* box = new QComboBox;
    for (const sigrok::OptionValue& v : o.Values) box->addItem(Q(v.Text));
    // A default that is not among the values picks the first value instead; Stack() then lists it,
    // since it differs from the default.
    box->setCurrentIndex(std::max(0, box->findText(Q(o.Default.Text))));
    w = box;
  } else {
    w = new QLineEdit(Q(o.Default.Text));
  }
  w->setObjectName(Q("Opt_" + o.Id));
  w->setAccessibleName(Q(o.Desc));
  w->setToolTip(Q(o.Desc));
  return w;
}

// Relies on OptionBox making nothing but combo boxes and line edits: what is not the first is cast
// to the second unchecked.
std::string ValueOf(const QWidget* w) {
  if (const auto* box = qobject_cast<const QComboBox*>(w)) return box->currentText().toStdString();
  return static_cast<const QLineEdit*>(w)->text().toStdString();
}

}  // namespace

QString DecoderListText(const sigrok::DecoderInfo& d) { return Q(d.Id + ": " + d.Name + " — " + d.LongName); }

// The trimmed text is looked for as one piece, so "spi flash" must stand like that within a single
// field.
bool DecoderMatches(const sigrok::DecoderInfo& d, const QString& search) {
  const QString s = search.trimmed();
  if (s.isEmpty()) return true;
  for (const std::string* t : {&d.Id, &d.Name, &d.LongName, &d.Desc}) {
    if (Q(*t).contains(s, Qt::CaseInsensitive)) return true;
  }
  return false;
}

SigrokStackPage::SigrokStackPage(const sigrok::Catalogue& cat, QWidget* parent) : QWidget(parent), cat_(cat) {
  setObjectName("PgSigrok");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  levelsLayout_ = new QVBoxLayout;
  layout->addLayout(levelsLayout_);
  auto* row = new QHBoxLayout;
  stackChoice_ = new QComboBox;
  stackChoice_->setObjectName("CmbStack");
  stackChoice_->setAccessibleName("叠加的解码器");
  stack_ = new QPushButton("叠加");
  stack_->setObjectName("BtnStack");
  stack_->setAccessibleName("叠加");
  unstack_ = new QPushButton("移除叠加");
  unstack_->setObjectName("BtnUnstack");
  unstack_->setAccessibleName("移除叠加");
  row->addWidget(stackChoice_, 1);
  row->addWidget(stack_);
  row->addWidget(unstack_);
  layout->addLayout(row);
  layout->addStretch(1);
  connect(stack_, &QPushButton::clicked, this, [this] {
    if (stackChoice_->currentIndex() >= 0) StackOn(stackChoice_->currentData().toString().toStdString());
  });
  connect(unstack_, &QPushButton::clicked, this, &SigrokStackPage::Unstack);
  OfferStacking();
}

// The old levels go before id is looked up, so an unknown id leaves the page with no stack.
void SigrokStackPage::SetBottom(const std::string& id) {
  while (!ids_.empty()) Unstack();
  const sigrok::DecoderInfo* d = cat_.Find(id);
  if (d == nullptr) return;
  ids_.push_back(id);
  AddLevel(*d, true);
  OfferStacking();
}

void SigrokStackPage::StackOn(const std::string& id) {
  const sigrok::DecoderInfo* d = cat_.Find(id);
  // Only ids found in the catalogue are pushed to ids_, so the lookup of the top one is used
  // without a null check.
  if (d == nullptr || ids_.empty() || !sigrok::Stacks(*cat_.Find(ids_.back()), *d)) return;
  ids_.push_back(id);
  AddLevel(*d, false);
  OfferStacking();
}

// Takes off the bottom level too, which SetBottom needs; the button is enabled only from two
// levels on.
void SigrokStackPage::Unstack() {
  if (ids_.empty()) return;
  // Deleting the group box deletes the boxes inside it, so the level's pointers are dead from here
  // and the entry has to go at once.
  delete levels_.back().Group;
  levels_.pop_back();
  ids_.pop_back();
  OfferStacking();
}

void SigrokStackPage::AddLevel(const sigrok::DecoderInfo& d, bool bottom) {
  Level level;
  auto* group = new QGroupBox(Q(d.Id + ": " + d.Name));
  group->setObjectName(Q("GrpDecoder_" + d.Id));
  auto* form = new QFormLayout(group);
  auto* desc = new QLabel(Q(d.LongName + "\n" + d.Desc));
  desc->setObjectName("LblStackDesc");
  desc->setWordWrap(true);
  form->addRow(desc);
  // Channels of a stacked decoder come from the one below it. Each starts
  // on the capture's channel of its name; a required one named by none on
  // the first channel no other one took, an optional one empty.
  std::vector<int> start;
  std::vector<bool> taken(kChannels, false);
  for (const auto* list : {&d.Channels, &d.OptionalChannels}) {
    for (const sigrok::ChannelInfo& c : *list) {
      // Names are matched for both lists before any gap is filled. If an optional channel is named
      // on index 0, a required one without a match gets index 1 rather than taking it away.
      const int ch = bottom ? ChannelNamed(names_, {c.Id, c.Name}) : -1;
      if (ch >= 0) taken[size_t(ch)] = true;
      start.push_back(ch);
    }
  }
  size_t k = 0;
  for (const auto* list : {&d.Channels, &d.OptionalChannels}) {
    if (!bottom) break;
    const bool optional = list == &d.OptionalChannels;
    for (const sigrok::ChannelInfo& c : *list) {
      // start was filled in the same order as these loops run, so k must advance for each channel,
      // optional ones too.
      int ch = start[k++];
      if (ch < 0 && !optional) {
        // With every channel taken, find gives the end, kChannels, and the remainder turns that
        // into channel 0, which is then shared.
        ch = int(std::find(taken.begin(), taken.end(), false) - taken.begin()) % kChannels;
        taken[size_t(ch)] = true;
      }
      QComboBox* box = ChannelCombo(c, optional, ch, names_);
      QComboBox* pin = PinCombo(c);
      auto* row = new QHBoxLayout;
      row->addWidget(box, 1);
      row->addWidget(pin);
      form->addRow(Q(c.Name), row);
      level.Channels.push_back({c.Id, box, optional, "", pin});
    }
  }
  for (const sigrok::OptionInfo& o : d.Options) {
    QWidget* box = OptionBox(o);
    form->addRow(Q(o.Desc), box);
    // The default's text is kept beside the box, for Stack() to tell a changed option from an
    // untouched one.
    level.Options.push_back({o.Id, box, false, o.Default.Text});
  }
  level.Group = group;
  levelsLayout_->addWidget(group);
  levels_.push_back(std::move(level));
}

void SigrokStackPage::OfferStacking() {
  // Rebuilt from the current top decoder. With no stack, or nothing that fits, the list stays
  // empty and is disabled with its button.
  stackChoice_->clear();
  const sigrok::DecoderInfo* top = ids_.empty() ? nullptr : cat_.Find(ids_.back());
  if (top != nullptr) {
    for (const sigrok::DecoderInfo& d : cat_.Decoders) {
      if (sigrok::Stacks(*top, d)) stackChoice_->addItem(DecoderListText(d), Q(d.Id));
    }
  }
  stack_->setEnabled(stackChoice_->count() > 0);
  stackChoice_->setEnabled(stackChoice_->count() > 0);
  unstack_->setEnabled(ids_.size() > 1);
}

std::vector<StackedDecoder> SigrokStackPage::Stack() const {
  std::vector<StackedDecoder> out;
  for (size_t k = 0; k < ids_.size(); ++k) {
    StackedDecoder d;
    d.Id = ids_[k];
    for (const Box& b : levels_[k].Channels) {
      const int channel = static_cast<const QComboBox*>(b.Widget)->currentData().toInt();
      // A channel left empty also drops its initial state, whatever the box beside it shows.
      if (channel <= 0) continue;
      d.Channels.emplace_back(b.Id, channel);
      const int state = kPinStates[std::max(0, b.Pin->currentIndex())];
      if (state != sigrok::kPinAsFirstSample) d.InitialPins.emplace_back(b.Id, state);
    }
    for (const Box& b : levels_[k].Options) {
      const std::string v = ValueOf(b.Widget);
      // Compared as text, not by value: "08" typed over a default of "8" is listed.
      if (v != b.Default) d.Options.emplace_back(b.Id, v);
    }
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace zv
