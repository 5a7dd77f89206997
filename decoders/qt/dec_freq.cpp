// decFreq: the frequency window.
#include "decoders/freq.h"
#include "decoders/qt/decoder_windows.h"

namespace zv {

TFrmDecFreq::TFrmDecFreq(WindowHost& host) : TDecoderWindow(host, "TFrmDecFreq", "频率测试", "LstFreq") {}

std::shared_ptr<const DecodeResult> TFrmDecFreq::Decode(const DecodeInput& in) {
  return std::make_shared<const FreqResult>(MeasureFrequencies(in));
}

}  // namespace zv
