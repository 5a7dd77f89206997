// Channel (.csf) and trigger (.tst) settings files for the capture command,
// through the settings dialogs' readers.
#include "cli/load.h"
#include "dialogs/channel_file.h"
#include "dialogs/trig_file.h"

namespace zv::cli {

void LoadChannelFile(const std::string& path, CaptureState& st) { ApplyChannelTables(ReadChannelFile(path), st); }

void LoadTriggerFile(const std::string& path, CaptureState& st) {
  const TrigWords w = ReadTrigFile(path);
  st.TrigEnMask = w.En;
  st.TrigPrevMask = w.Prev;
  st.TrigNowMask = w.Now;
}

}  // namespace zv::cli
