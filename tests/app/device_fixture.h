// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A main-window model wired to a scripted prompter, on the simulated
// analyser through the real library; the library's messages are recorded
// with a "lib: " prefix beside the program's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/main_form.h"
#include "simulator/sim_bus.h"
#include "tests/common/scripted_prompter.h"
#include "tests/emulated/kit_under_test.h"
#include "zorvane.h"

namespace zv {

class DeviceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    zorvane::sim::Bus::Instance().Reset();
    USBSetMessageHandler(
        [](const char* text, void* ctx) { static_cast<ScriptedPrompter*>(ctx)->Message(std::string("lib: ") + text); },
        &prompter);
    f.Prompt = &prompter;
    f.PostPlotRedraw = [this] { ++redraws; };
  }
  void TearDown() override {
    kit.reset();
    USBSetMessageHandler(nullptr, nullptr);
    zorvane::sim::Bus::Instance().Reset();
  }
  // Runs the rest of the test on kit "sim" or "usb" (emulated analysers).
  void UseKit(const std::string& name) {
    kit.reset();
    kit = std::make_unique<zorvane::emulated::KitUnderTest>(name);
  }
  // n analysers on the bus, the emulated ones following.
  void SetAnalysers(size_t n) {
    zorvane::sim::Bus::Instance().SetAnalyserCount(n);
    if (kit) kit->Replug();
  }
  // Data stage and setup packet of the last command the analyser received.
  std::vector<uint8_t> LastCommand() const {
    auto log = zorvane::sim::Bus::Instance().At(0)->ControlLog();
    return log.empty() ? std::vector<uint8_t>{} : log.back().data;
  }
  std::array<uint8_t, 8> LastSetup() const {
    auto log = zorvane::sim::Bus::Instance().At(0)->ControlLog();
    return log.empty() ? std::array<uint8_t, 8>{} : log.back().setup;
  }

  std::unique_ptr<zorvane::emulated::KitUnderTest> kit;
  ScriptedPrompter prompter;
  MainForm f;
  int redraws = 0;
};

}  // namespace zv
