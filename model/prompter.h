// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Every message box, file dialog and colour dialog of the program goes
// through a Prompter: the Qt one shows the real dialogs, tests use a
// scripted one (tests/common) and never block on a modal box.
#include <optional>
#include <string>

#include "model/colors.h"

namespace zv {

struct FileDialogRequest {
  std::string Filter;      // e.g. "数据文件 (*.dat)"
  std::string DefaultExt;  // without the dot, e.g. "dat"
  std::string Title;
  std::string FileName;  // initial file name, may be empty
};

class Prompter {
 public:
  virtual ~Prompter() = default;
  // A plain modal message box with a fixed text.
  virtual void Message(const std::string& text) = 0;
  // The application's standard error box (conversion and file errors).
  virtual void ErrorBox(const std::string& text) = 0;
  // Open and save dialogs: the chosen path, or nothing when cancelled.
  virtual std::optional<std::string> OpenFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFile(const FileDialogRequest& request) = 0;
  // Colour dialog opened on initial: the confirmed colour, or nothing.
  virtual std::optional<TColor> PickColor(TColor initial) = 0;
  // A question answered yes or no (no is the default button).
  virtual bool Confirm(const std::string& question) = 0;
};

}  // namespace zv
