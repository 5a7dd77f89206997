// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test fixture for the library over the simulated kit: a fresh simulated
// bus on a manual clock, ZORVANE_KIT=sim, and the library's messages
// collected instead of printed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simulator/sim_bus.h"
#include "tests/emulated/kit_under_test.h"
#include "usblink/attach.h"
#include "zorvane.h"

namespace zorvane::linktest {

// Sets (or with nullptr unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_.c_str(), old_->c_str(), 1);
    else unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bus().Reset();
    clock = std::make_shared<sim::ManualClock>();
    bus().SetClock(clock);
    USBSetMessageHandler(&LinkTest::Collect, this);
  }
  void TearDown() override {
    USBSetMessageHandler(nullptr, nullptr);
    bus().Reset();
  }

  static sim::Bus& bus() { return sim::Bus::Instance(); }
  static std::shared_ptr<sim::Analyser> analyser(size_t i = 0) { return bus().At(i); }

  // A vendor command: setup 40 B3 BA 00 00 00 wLength, then the data stage.
  static bool Command(const std::vector<uint8_t>& data) {
    const uint8_t setup[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, uint8_t(data.size()), uint8_t(data.size() >> 8)};
    return USBSetupWrite(setup, uint32_t(data.size()), data.data()) != 0;
  }
  static bool Read(std::vector<uint8_t>& out, uint32_t length, int32_t pipe = 0x86) {
    out.assign(length, 0xEE);
    return USBReadPipes(pipe, length, out.data()) != 0;
  }
  // A 512-byte reply to C1 sub.
  static std::vector<uint8_t> Query(uint8_t sub) {
    std::vector<uint8_t> r;
    EXPECT_TRUE(Command({0xC1, sub}));
    EXPECT_TRUE(Read(r, 512));
    return r;
  }

  std::vector<std::string> messages;
  std::shared_ptr<sim::ManualClock> clock;

 private:
  static void Collect(const char* text, void* self) { static_cast<LinkTest*>(self)->messages.emplace_back(text); }
  ScopedEnv kit_{"ZORVANE_KIT", "sim"};
};

// The same on each kit: the simulated kit and the libusb backend against
// emulated analysers ("sim", "usb").
class KitLinkTest : public LinkTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    kit = std::make_unique<emulated::KitUnderTest>(GetParam());
  }
  void TearDown() override {
    kit.reset();
    SetTransferTimeoutMs(0);
    LinkTest::TearDown();
  }
  // n analysers on the bus, the emulated ones following.
  void SetAnalysers(size_t n) {
    bus().SetAnalyserCount(n);
    kit->Replug();
  }
  std::unique_ptr<emulated::KitUnderTest> kit;
};

#define ZORVANE_ON_EACH_KIT(Suite) \
  INSTANTIATE_TEST_SUITE_P(Kits, Suite, ::testing::Values("sim", "usb"), ::zorvane::emulated::KitName)

}  // namespace zorvane::linktest
