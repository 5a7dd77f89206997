// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A main-window model with a scripted prompter and a temporary folder, for
// the file formats and their commands.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/main_form.h"
#include "tests/common/scripted_prompter.h"

namespace zv::test {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  FilesTest() {
    char tmpl[] = "/tmp/zorvane-files-XXXXXX";
    dir = ::mkdtemp(tmpl);
    f.Prompt = &prompt;
    f.PostPlotRedraw = [this] { ++redrawsPosted; };
    f.PlotTop = 40;
    f.PlotHeight = 600;
    f.EdtTrigPst.Text = "8";  // the boxes as start-up leaves them
    f.EdtAddrEnd.Text = "512";
  }
  ~FilesTest() override {
    std::error_code ec;
    // Tests may take away the folder's write right, which would block the removal. Errors go into
    // ec so that the destructor does not throw.
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }

  std::string Path(const std::string& name) const { return (fs::path(dir) / name).string(); }
  static std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  static std::vector<uint8_t> Fixture(const std::string& name) {
    return Bytes(std::string(ZORVANE_SOURCE_DIR) + "/tests/fixtures/files/" + name);
  }
  // Puts channels (1-based) into bus g named name.
  void MakeBus(int g, std::initializer_list<int> channels, const std::string& name) {
    for (int c : channels) {
      // Bus numbers are stored from 1, while the arrays count from 0.
      f.St.Channels.ChnGrp[c - 1] = uint8_t(g);
      f.St.Channels.ChnValid[c - 1] = 0;
    }
    // Sets the count instead of adding to it, so name all members in one call.
    f.St.Channels.GrpChnCount[g - 1] = uint8_t(channels.size());
    f.St.Channels.GrpName[g - 1] = name;
  }

  std::string dir;
  ScriptedPrompter prompt;
  MainForm f;
  int redrawsPosted = 0;
};

}  // namespace zv::test
