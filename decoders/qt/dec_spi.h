// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The SPI window over the shared decoder window frame: it reads its controls,
// calls its decoder and shows the result.
#include "decoders/qt/decoder_window.h"
#include "decoders/spi.h"

class QComboBox;
class QRadioButton;

namespace zv {

class TFrmDecSPI : public TDecoderWindow {  // decSPI, caption "SPI"
  Q_OBJECT
 public:
  explicit TFrmDecSPI(WindowHost& host);

 protected:
  std::shared_ptr<const DecodeResult> Decode(const DecodeInput& in) override;

 private:
  QComboBox* cmbCs_;
  QComboBox* cmbSck_;
  QComboBox* cmbMiso_;
  QComboBox* cmbMosi_;
  QRadioButton* rdbMsb_;
  QRadioButton* rdbRising_;
  ResultSlots<SpiResult> results_;
};

}  // namespace zv
