// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The prompter of the tests: records every message, error and dialog, and
// answers the dialogs from queues.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "model/prompter.h"

namespace zv {

// Records what was shown and answers dialogs from queues (cancel when empty).
class ScriptedPrompter : public Prompter {
 public:
  void Message(const std::string& text) override { Messages.push_back(text); }
  void ErrorBox(const std::string& text) override { Errors.push_back(text); }
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override {
    FileDialogs.push_back(request);
    return Pop(OpenAnswers);
  }
  std::optional<std::string> SaveFile(const FileDialogRequest& request) override {
    FileDialogs.push_back(request);
    return Pop(SaveAnswers);
  }
  std::optional<TColor> PickColor(TColor initial) override {
    ColorDialogsOpenedOn.push_back(initial);
    return Pop(ColorAnswers);
  }
  bool Confirm(const std::string& question) override {
    Questions.push_back(question);
    if (ConfirmAnswers.empty()) return false;
    const bool yes = ConfirmAnswers.front();
    ConfirmAnswers.pop_front();
    return yes;
  }
  void Clear() {
    Messages.clear();
    Errors.clear();
    FileDialogs.clear();
    ColorDialogsOpenedOn.clear();
  }

  std::vector<std::string> Messages;
  std::vector<std::string> Errors;
  std::vector<FileDialogRequest> FileDialogs;
  std::vector<TColor> ColorDialogsOpenedOn;
  std::vector<std::string> Questions;
  std::deque<bool> ConfirmAnswers;  // no when empty
  std::deque<std::optional<std::string>> OpenAnswers;
  std::deque<std::optional<std::string>> SaveAnswers;
  std::deque<std::optional<TColor>> ColorAnswers;

 private:
  template <class T>
  static std::optional<T> Pop(std::deque<std::optional<T>>& q) {
    if (q.empty()) return std::nullopt;
    auto v = q.front();
    q.pop_front();
    return v;
  }
};

}  // namespace zv
