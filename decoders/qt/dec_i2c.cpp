// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// decI2C: the I2C window.
#include <QComboBox>
#include <QGridLayout>

#include "decoders/i2c.h"
#include "decoders/qt/dec_i2c.h"

namespace zv {

// The constructor puts the SCL and SDA channel boxes into the frame's option grid; Decode reads
// their indexes anew on each run, so a changed choice counts from the next decode, and DecodeI2c
// fills a result object taken from results_.
TFrmDecI2C::TFrmDecI2C(WindowHost& host) : TDecoderWindow(host, "TFrmDecI2C", "I2C", "LstI2C") {
  cmbScl_ = AddChannelBox(Options(), 0, "SCL", "Label1", "CmbChnScl", 0);
  cmbSda_ = AddChannelBox(Options(), 1, "SDA", "Label2", "CmbChnSda", 1);
}

std::shared_ptr<const DecodeResult> TFrmDecI2C::Decode(const DecodeInput& in) {
  auto r = results_.Take();
  DecodeI2c(in, {cmbScl_->currentIndex(), cmbSda_->currentIndex()}, *r);
  return r;
}

}  // namespace zv
