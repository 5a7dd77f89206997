#include "app/frequency_panel.h"

#include <algorithm>

#include "app/cp936.h"
#include "app/errors.h"
#include "app/frequency.h"

namespace zv {

bool IsExternalClock(const std::string& periodText) {
  return periodText == kTextExternalRising || periodText == kTextExternalFalling;
}

void ReadPeriodAndCursors(MainForm& f) {
  // The item as its stored bytes: the unit is the last two bytes, a Chinese
  // character counting as two.
  const std::string bytes = Utf8ToCp936(f.TbCmbFre.Text());
  const size_t cut = bytes.size() >= 2 ? bytes.size() - 2 : 0;
  const std::string unit = bytes.substr(cut);
  const int32_t number = StrToInt(Cp936ToUtf8(bytes.substr(0, cut)));
  uint32_t ns = uint32_t(number);
  if (unit == "us") ns *= 1000u;
  else if (unit == "ms") ns *= 1000000u;
  f.St.SamplePeriodNs = ns;
  f.St.Cursor1Pos = f.PlotLogic.MarkerPos(PlotModel::kCursor1Line);
  f.St.Cursor2Pos = f.PlotLogic.MarkerPos(PlotModel::kCursor2Line);
}

void UpdateFrequencyPanel(MainForm& f) {
  std::string& panel = f.StbInf.Panel[kPanelFrequency];
  const int item = f.CmbFreqChn.ItemIndex;
  if (item < 1 || item > kChannels || IsExternalClock(f.TbCmbFre.Text())) {
    panel = kTextFreqOff;
    return;
  }
  ReadPeriodAndCursors(f);
  const auto& buf = f.St.SampleBuf;
  const uint32_t end = std::min<uint32_t>(f.St.AddrEnd, uint32_t(buf.size() - 1));
  const EdgeStats edges = RisingEdges(buf.data(), end, uint16_t(1u << (item - 1)));
  panel = FrequencyPanelText(f.CmbFreqChn.Text(), edges, f.St.SamplePeriodNs);
}

}  // namespace zv
