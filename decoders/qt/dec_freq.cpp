// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// decFreq: the frequency window.
#include "decoders/qt/dec_freq.h"
#include "decoders/freq.h"

namespace zv {

TFrmDecFreq::TFrmDecFreq(WindowHost& host) : TDecoderWindow(host, "TFrmDecFreq", "频率测试", "LstFreq") {}

// Takes a result object from results_, lets MeasureFrequencies fill it in place and hands it out
// as read-only.
std::shared_ptr<const DecodeResult> TFrmDecFreq::Decode(const DecodeInput& in) {
  auto r = results_.Take();
  MeasureFrequencies(in, *r);
  return r;
}

}  // namespace zv
