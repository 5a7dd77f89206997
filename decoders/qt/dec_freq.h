// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The frequency window ("频率测试") over the shared decoder window frame: it reads its controls,
// calls its decoder and shows the result.
#include "decoders/freq.h"
#include "decoders/qt/decoder_window.h"

namespace zv {

class TFrmDecFreq : public TDecoderWindow {  // decFreq, caption "频率测试"
  Q_OBJECT
 public:
  explicit TFrmDecFreq(WindowHost& host);

 protected:
  std::shared_ptr<const DecodeResult> Decode(const DecodeInput& in) override;

 private:
  ResultSlots<FreqResult> results_;
};

}  // namespace zv
