// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The four decoder windows over the shared frame: each reads its controls,
// calls its decoder and shows the result.
#include "decoders/freq.h"
#include "decoders/i2c.h"
#include "decoders/qt/decoder_window.h"
#include "decoders/spi.h"
#include "decoders/uart.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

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

class TFrmDecI2C : public TDecoderWindow {  // decI2C, caption "I2C"
  Q_OBJECT
 public:
  explicit TFrmDecI2C(WindowHost& host);

 protected:
  std::shared_ptr<const DecodeResult> Decode(const DecodeInput& in) override;

 private:
  QComboBox* cmbScl_;
  QComboBox* cmbSda_;
  ResultSlots<I2cResult> results_;
};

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

class TFrmDecFreq : public TDecoderWindow {  // decFreq, caption "频率测试"
  Q_OBJECT
 public:
  explicit TFrmDecFreq(WindowHost& host);

 protected:
  std::shared_ptr<const DecodeResult> Decode(const DecodeInput& in) override;

 private:
  ResultSlots<FreqResult> results_;
};

// A labelled channel box in the window's option grid.
QComboBox* AddChannelBox(QGridLayout* grid, int row, const char* label, const char* labelName, const char* name,
                         int defaultIndex);

}  // namespace zv
