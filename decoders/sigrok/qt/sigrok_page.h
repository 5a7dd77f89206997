// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The part of "添加到波形" for a stack of sigrok's decoders: for each
// decoder of the stack its description, a channel box per channel (the
// optional ones may stay empty; the capture's names shown and matched to
// the decoder's channels) beside the channel's state before the first
// sample (as the first sample, 0 or 1) and a box per option (a combo box of the
// allowed values, a text box otherwise, the defaults filled in); "叠加"
// puts a further decoder on top of the stack, chosen from those that take
// what the top one gives, "移除叠加" takes the top one off again.
#include <QWidget>
#include <string>
#include <vector>

#include "decoders/channel_names.h"
#include "decoders/decoder_choice.h"
#include "decoders/sigrok/catalogue.h"

class QComboBox;
class QPushButton;
class QVBoxLayout;

namespace zv {

class SigrokStackPage : public QWidget {
  Q_OBJECT
 public:
  explicit SigrokStackPage(const sigrok::Catalogue& cat, QWidget* parent = nullptr);

  // The capture's channel names, for the channel boxes of the stacks set
  // from now on.
  void SetChannelNames(const ChannelNames& names) { names_ = names; }
  // A new stack of the one decoder id, its boxes at their defaults.
  void SetBottom(const std::string& id);
  // Puts decoder id on top of the stack (one CmbStack offers).
  void StackOn(const std::string& id);
  void Unstack();
  // The setup of the boxes: optional channels left empty, options at their
  // defaults and initial states "as the first sample" are not listed.
  std::vector<StackedDecoder> Stack() const;
  const std::vector<std::string>& Ids() const { return ids_; }

 private:
  struct Box {
    std::string Id;
    QWidget* Widget = nullptr;
    bool Optional = false;
    std::string Default;
    QComboBox* Pin = nullptr;  // a channel's initial state
  };
  struct Level {
    QWidget* Group = nullptr;
    std::vector<Box> Channels;
    std::vector<Box> Options;
  };
  void AddLevel(const sigrok::DecoderInfo& d, bool bottom);
  void OfferStacking();

  const sigrok::Catalogue& cat_;
  ChannelNames names_;
  std::vector<std::string> ids_;
  std::vector<Level> levels_;
  QVBoxLayout* levelsLayout_;
  QComboBox* stackChoice_;
  QPushButton* stack_;
  QPushButton* unstack_;
};

// "spi: SPI — Serial Peripheral Interface" for the decoder list.
QString DecoderListText(const sigrok::DecoderInfo& d);
// Whether d matches a search text (id, name, long name or description,
// case ignored).
bool DecoderMatches(const sigrok::DecoderInfo& d, const QString& search);

}  // namespace zv
