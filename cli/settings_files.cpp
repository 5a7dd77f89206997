// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Channel (.csf) and trigger (.tst) settings files for the capture command,
// through the settings dialogs' readers.
#include "cli/load.h"
#include "dialogs/channel_file.h"
#include "dialogs/trig_file.h"
#include "dialogs/trig_set.h"
#include "model/errors.h"

namespace zv::cli {

void LoadChannelFile(const std::string& path, ChannelTable& t) { t = ReadChannelFile(path); }

void LoadTriggerFile(const std::string& path, TriggerWords& t) {
  const TrigWords w = ReadTrigFile(path);
  // The analyser waits for ever for two edges at once; the dialog's OK
  // refuses them too.
  if (!AtMostOneEdge(w)) throw FileError(std::string(kTextTwoEdges) + ": " + path);
  t = TriggerWords{w.En, w.Prev, w.Now};
}

}  // namespace zv::cli
