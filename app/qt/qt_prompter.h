// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QWidget>

#include "model/prompter.h"

namespace zv {

// The real dialogs: message boxes, file dialogs, the colour dialog. Every
// file dialog starts in the folder of the file chosen last in any of them
// (the current folder before the first).
class QtPrompter : public Prompter {
 public:
  void SetParent(QWidget* parent) { parent_ = parent; }
  // While set, every box and dialog goes to p instead (the remote control
  // answers them while its requests run: no modal box waits for a person).
  void Divert(Prompter* p) { divert_ = p; }
  Prompter* Diverted() const { return divert_; }
  void Message(const std::string& text) override;
  void ErrorBox(const std::string& text) override;
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
  std::optional<TColor> PickColor(TColor initial) override;
  bool Confirm(const std::string& question) override;

 private:
  std::optional<std::string> FileDialog(const FileDialogRequest& request, bool save);
  QWidget* parent_ = nullptr;
  Prompter* divert_ = nullptr;
  QString lastFolder_;
};

}  // namespace zv
