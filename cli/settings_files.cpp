// Channel (.csf) and trigger (.tst) settings files for the capture command,
// through the settings dialogs' readers.
#include "cli/load.h"
#include "dialogs/channel_file.h"
#include "dialogs/trig_file.h"

namespace zv::cli {

void LoadChannelFile(const std::string& path, ChannelTable& t) { t = ReadChannelFile(path); }

void LoadTriggerFile(const std::string& path, TriggerWords& t) {
  const TrigWords w = ReadTrigFile(path);
  t = TriggerWords{w.En, w.Prev, w.Now};
}

}  // namespace zv::cli
