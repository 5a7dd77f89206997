// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The boxes and dialogs of a remote request: their texts kept (they are
// the request's error), its file dialogs answered with the request's path,
// its questions with yes (the request says what it wants done).
#include <optional>
#include <string>

#include "model/prompter.h"

namespace zv {

class AnsweringPrompter : public Prompter {
 public:
  explicit AnsweringPrompter(std::string path) : path_(std::move(path)) {}
  void Message(const std::string& text) override { Add(text); }
  void ErrorBox(const std::string& text) override { Add(text); }
  std::optional<std::string> OpenFile(const FileDialogRequest&) override { return Answer(); }
  std::optional<std::string> SaveFile(const FileDialogRequest&) override { return Answer(); }
  std::optional<TColor> PickColor(TColor) override { return std::nullopt; }
  bool Confirm(const std::string&) override { return true; }
  // Every text shown, "; " between them ("" for none).
  const std::string& Said() const { return said_; }

 private:
  void Add(const std::string& text) { said_ += (said_.empty() ? "" : "; ") + text; }
  std::optional<std::string> Answer() const {
    if (path_.empty()) return std::nullopt;
    return path_;
  }
  std::string path_;
  std::string said_;
};

}  // namespace zv
