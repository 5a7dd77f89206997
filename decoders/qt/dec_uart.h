// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The RS232 window over the shared decoder window frame: it reads its controls,
// calls its decoder and shows the result.
#include "decoders/qt/decoder_window.h"
#include "decoders/uart.h"

class QComboBox;
class QLineEdit;

namespace zv {

class TFrmDecUART : public TDecoderWindow {  // decUART, caption "RS232"
  Q_OBJECT
 public:
  explicit TFrmDecUART(WindowHost& host);

 protected:
  std::shared_ptr<const DecodeResult> Decode(const DecodeInput& in) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QComboBox* cmbChn_;
  QLineEdit* edtBound_;
  QComboBox* cmbParity_;
  QComboBox* cmbDatBit_;
  ResultSlots<UartResult> results_;
};

}  // namespace zv
