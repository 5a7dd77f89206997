#pragma once
#include <QWidget>

#include "model/prompter.h"

namespace zv {

// The real dialogs: message boxes, file dialogs, the colour dialog.
class QtPrompter : public Prompter {
 public:
  void SetParent(QWidget* parent) { parent_ = parent; }
  void Message(const std::string& text) override;
  void ErrorBox(const std::string& text) override;
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
  std::optional<TColor> PickColor(TColor initial) override;

 private:
  std::optional<std::string> FileDialog(const FileDialogRequest& request, bool save);
  QWidget* parent_ = nullptr;
};

}  // namespace zv
