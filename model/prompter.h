#pragma once
// Every message box, file dialog and colour dialog of the program goes
// through a Prompter: the Qt one shows the real dialogs, tests use the
// scripted one below and never block on a modal box.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "model/colors.h"

namespace zv {

struct FileDialogRequest {
  std::string Filter;      // e.g. "数据文件 (*.dat)"
  std::string DefaultExt;  // without the dot, e.g. "dat"
  std::string Title;
  std::string FileName;    // initial file name, may be empty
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
};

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
  void Clear() { Messages.clear(); Errors.clear(); FileDialogs.clear(); ColorDialogsOpenedOn.clear(); }

  std::vector<std::string> Messages;
  std::vector<std::string> Errors;
  std::vector<FileDialogRequest> FileDialogs;
  std::vector<TColor> ColorDialogsOpenedOn;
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
