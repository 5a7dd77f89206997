/*
 * Renews the frequency panel from the samples in memory, or shows the disabled text when no
 * channel or time base is available.
 */
#include "app/frequency_panel.h"

#include <algorithm>

#include "model/form_reads.h"
#include "model/frequency.h"
#include "model/sample_period.h"

namespace zv {

void UpdateFrequencyPanel(MainForm& f) {
  std::string& panel = f.StbInf.Panel[kPanelFrequency];
  const int item = f.CmbFreqChn.ItemIndex;
  if (item < 1 || item > kChannels || !CaptureRate(f).HasTimeBase()) {
    panel = kTextFreqOff;
    return;
  }
  ReadSamplePeriod(f);
  const auto& buf = f.St.SampleBuf;
  // RisingEdges includes its end index, so the limit is the buffer's last element.
  const uint32_t end = std::min<uint32_t>(f.St.AddrEnd, uint32_t(buf.size() - 1));
  const EdgeStats edges = RisingEdges(buf.data(), end, uint16_t(1u << (item - 1)));
  panel = FrequencyPanelText(f.CmbFreqChn.Text(), edges, f.St.Rate);
}

}  // namespace zv
