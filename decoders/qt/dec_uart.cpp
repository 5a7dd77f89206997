// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// decUART: the RS232 window.
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "decoders/qt/dec_uart.h"
#include "decoders/uart.h"
#include "model/errors.h"
#include "model/number_box.h"
#include "model/qt/typed_key.h"
#include "model/qt/window_host.h"

namespace zv {

// Builds the RS232 options (channel, baud rate, parity, data bits) in the frame's grid and turns
// them into UartOptions for each decode. The baud rate is free text, so the window filters the
// keys typed into that edit and shows a message for a refused one. Decode reads the controls
// afresh each time and hands them to DecodeUart with a result object from results_.
TFrmDecUART::TFrmDecUART(WindowHost& host) : TDecoderWindow(host, "TFrmDecUART", "RS232", "LstUART") {
  QGridLayout* g = Options();
  cmbChn_ = AddChannelBox(g, 0, "通道", "Label1", "CmbChn", 0);
  auto* l2 = new QLabel("波特率");
  l2->setObjectName("Label2");
  edtBound_ = new QLineEdit("9600");
  edtBound_->setObjectName("EdtBound");
  edtBound_->setAccessibleName("波特率");
  l2->setBuddy(edtBound_);
  edtBound_->installEventFilter(this);
  g->addWidget(l2, 1, 0);
  g->addWidget(edtBound_, 1, 1);
  auto* l3 = new QLabel("校验位");
  l3->setObjectName("Label3");
  cmbParity_ = new QComboBox;
  cmbParity_->setObjectName("CmbParity");
  cmbParity_->setAccessibleName("校验位");
  l3->setBuddy(cmbParity_);
  cmbParity_->addItems({"无校验", "奇校验", "偶校验"});
  g->addWidget(l3, 2, 0);
  g->addWidget(cmbParity_, 2, 1);
  auto* l4 = new QLabel("数据位");
  l4->setObjectName("Label4");
  cmbDatBit_ = new QComboBox;
  cmbDatBit_->setObjectName("CmbDatBit");
  cmbDatBit_->setAccessibleName("数据位");
  l4->setBuddy(cmbDatBit_);
  cmbDatBit_->addItems({"6", "7", "8", "9"});
  cmbDatBit_->setCurrentIndex(2);
  g->addWidget(l4, 3, 0);
  g->addWidget(cmbDatBit_, 3, 1);
}

// EdtBoundKeyPress: the number boxes' key filter; a refused character
// shows "请输入数字". Enter, keys that type nothing (arrows, Delete, Tab) and
// the editing shortcuts are the edit's own.
bool TFrmDecUART::eventFilter(QObject* watched, QEvent* event) {
  // Events of other watched objects, and events here that are not key presses, go on to the
  // frame's own filter.
  if (watched != edtBound_ || event->type() != QEvent::KeyPress) return TDecoderWindow::eventFilter(watched, event);
  const char32_t key = TypedKey(static_cast<QKeyEvent*>(event));
  // False lets the edit handle the key as usual; only a refused character goes further.
  if (key == 0 || NumberBoxKey(key) != NumberKey::Refused) return false;
  Host().Run([&] { Host().Prompt().Message(kTextEnterNumber); });
  // True consumes the key, so the refused character never reaches the edit's text.
  return true;
}

std::shared_ptr<const DecodeResult> TFrmDecUART::Decode(const DecodeInput& in) {
  UartOptions o;
  o.Channel = cmbChn_->currentIndex();
  o.Baud = StrToInt(edtBound_->text().toStdString());
  // A plain cast from the index, so the order of the box's entries (none, odd, even) has to match
  // UartParity's values.
  o.Parity = UartParity(cmbParity_->currentIndex());
  // The entry's text is converted, not its index: the preset index 2 gives 8 data bits.
  o.DataBits = StrToInt(cmbDatBit_->currentText().toStdString());
  auto r = results_.Take();
  DecodeUart(in, o, *r);
  return r;
}

}  // namespace zv
