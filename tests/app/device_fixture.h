#pragma once
// A main-window model wired to a scripted prompter, on the simulated
// analyser through the real library; the library's messages are recorded
// with a "lib: " prefix beside the program's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/main_form.h"
#include "simulator/sim_bus.h"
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
    USBSetMessageHandler(nullptr, nullptr);
    zorvane::sim::Bus::Instance().Reset();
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

  ScriptedPrompter prompter;
  MainForm f;
  int redraws = 0;
};

}  // namespace zv
