// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A main-window model with a scripted prompter, a counter of posted redraw
// messages and a scratch folder for the dialogs' files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/main_form.h"
#include "tests/common/scripted_prompter.h"

namespace zv::test {

class DialogTest : public ::testing::Test {
 protected:
  DialogTest() {
    f.Prompt = &prompt;
    f.PostPlotRedraw = [this] { ++redrawsPosted; };
    // Process id and test name together keep test processes running side by side out of each
    // other's folder.
    dir = std::filesystem::temp_directory_path() / ("zv-dialogs-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  ~DialogTest() override { std::filesystem::remove_all(dir); }

  std::string Path(const std::string& name) const { return (dir / name).string(); }
  static std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a handler opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  ScriptedPrompter prompt;
  MainForm f;
  int redrawsPosted = 0;
  std::filesystem::path dir;
};

}  // namespace zv::test
