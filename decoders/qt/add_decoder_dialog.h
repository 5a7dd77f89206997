// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// "添加到波形": picks a decoder, the built-in ones (RS232, I2C, SPI, with
// the same choices as their windows) first, then sigrok's (when built in),
// found by a search box over id, name and description; shows the chosen
// one's description and setup (its options scroll where the screen is too
// small for them), and hands the setup to OnAdd when "确定" is
// pressed. The dialog closes only when OnAdd took it (a refused setup shows
// its message and the dialog stays as it was, also when a sigrok decoder's
// first run refuses a value).
#include <QDialog>
#include <functional>
#include <string>

#include "decoders/annotation_sources.h"
#include "decoders/channel_names.h"
#include "decoders/decoder_choice.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QStackedWidget;

namespace zv {

class SigrokRunner;
class SigrokStackPage;
class WindowHost;

class AddDecoderDialog : public QDialog {
  Q_OBJECT
 public:
  // sigrok: sigrok's decoders (null: a build without them); listed once
  // they are loaded.
  AddDecoderDialog(WindowHost& host, SigrokRunner* sigrok);

  // The setup of the controls. Throws ConversionError for an RS232 baud
  // rate that is no number.
  DecoderChoice Setup() const;
  // "确定": Setup, then OnAdd inside the window's guard; closes once OnAdd
  // settles with true (meanwhile "确定" is disabled), stays on false or a
  // refusal.
  void Confirm();
  // Picks a decoder of the list by its id ("RS232", "I2C", "SPI" or a
  // sigrok id) as a user's choice does; false when it is not listed.
  bool Choose(const QString& id);

  // Takes the setup (throws DecodeRefused to refuse it at once) and calls
  // settled when it is added (true) or refused after all (false), now or
  // later; settled answers false when the dialog was cancelled meanwhile.
  std::function<void(const DecoderChoice&, std::function<bool(bool)> settled)> OnAdd;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  // After the page's boxes changed: Tab in the order on screen, the dialog
  // fitted to its screen.
  void Relayout();
  void FitToScreen();
  void FillList();
  void Chosen();
  BuiltinDecoder BuiltinSetup(BuiltinDecoder::Kind kind) const;

  QWidget* UartPage();
  QWidget* I2cPage();
  QWidget* SpiPage();

  WindowHost& host_;
  SigrokRunner* sigrok_;
  ChannelNames names_;  // the label column's, for the channel boxes
  SigrokStackPage* sigrokPage_ = nullptr;
  std::string chosen_;  // the id picked last: picking another one starts its stack anew
  QLineEdit* search_;
  QLabel* desc_;
  QComboBox* kind_;
  QStackedWidget* pages_;
  QScrollArea* scroll_;
  bool relayoutQueued_ = false;
  QComboBox* uartChn_;
  QLineEdit* baud_;
  QComboBox* parity_;
  QComboBox* dataBits_;
  QComboBox* scl_;
  QComboBox* sda_;
  QComboBox* cs_;
  QComboBox* sck_;
  QComboBox* miso_;
  QComboBox* mosi_;
  QRadioButton* msb_;
  QRadioButton* rising_;
};

}  // namespace zv
