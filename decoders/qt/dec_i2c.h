// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The I2C window over the shared decoder window frame: it reads its controls,
// calls its decoder and shows the result.
#include "decoders/i2c.h"
#include "decoders/qt/decoder_window.h"

class QComboBox;

namespace zv {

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

}  // namespace zv
