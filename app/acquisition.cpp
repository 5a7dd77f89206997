#include "app/acquisition.h"

#include <algorithm>

#include "app/cp936.h"
#include "app/device_commands.h"
#include "app/errors.h"
#include "app/frequency.h"
#include "app/glitch.h"

namespace zv {
// Status bar routines of the view (view/status_display.h).
void StatusDisplay(MainForm& f);
void MenuStaCoorClick(MainForm& f);
}  // namespace zv

namespace zv {

bool IsExternalClock(const std::string& periodText) {
  return periodText == kTextExternalRising || periodText == kTextExternalFalling;
}

void TbBtnStartClick(MainForm& f) {
  if (f.St.DeviceDetected()) {
    SendStartCommand(f);
    return;
  }
  QueryVersion(f);
  if (f.St.DeviceDetected()) {
    SendStartCommand(f);
  } else {
    f.ShowMessage(kTextNoDevice);
    f.TimerPaint.Enabled = false;
  }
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

void TimerPaintTimer(MainForm& f) {
  if (!PollStatus(f)) return;
  f.TimerPaint.Enabled = false;
  // Posts the redraw, which runs after this handler: everything below acts
  // on the samples before they are drawn (on the previous ones when the
  // read-back failed).
  ReadBack(f, kReadCapture);
  if (f.ChbFilter) CheckGlitches(f.St, true);
  UpdateFrequencyPanel(f);
  if (f.ChbContinue) {
    SendStartCommand(f);
    f.TimerPaint.Enabled = true;
  } else {
    f.TimerPaint.Enabled = false;
    f.LEDWork = false;
  }
}

void TbCmbFreChange(MainForm& f) {
  if (IsExternalClock(f.TbCmbFre.Text())) MenuStaCoorClick(f);
  StatusDisplay(f);
}

void CmbFreqChnChange(MainForm& f) { UpdateFrequencyPanel(f); }

}  // namespace zv
