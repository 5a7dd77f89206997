#include "files/data_commands.h"

#include "files/capture_file.h"
#include "files/dialog_specs.h"

namespace zv {

void SaveData(MainForm& f) {
  if (!f.Prompt) return;
  const std::optional<std::string> path = f.Prompt->SaveFile(DataFileDialog());
  if (!path) return;
  WriteCaptureFile(*path, FromForm(f));
}

void OpenData(MainForm& f) {
  if (!f.Prompt) return;
  const std::optional<std::string> path = f.Prompt->OpenFile(DataFileDialog());
  if (!path) return;
  OpenDataFile(f, *path);
}

void OpenDataFile(MainForm& f, const std::string& path) { ApplyCaptureFile(f, ReadCaptureFile(path)); }

}  // namespace zv
