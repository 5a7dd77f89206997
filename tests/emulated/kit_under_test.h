// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Runs a test on one kit: "sim" (the simulated kit) or "usb" (the libusb
// backend against emulated analysers, one for each analyser of sim::Bus).
// Create it after sim::Bus::Reset and destroy it before the next one.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/emulated/emulated_analyser.h"

namespace zorvane::emulated {

class KitUnderTest {
 public:
  explicit KitUnderTest(const std::string& kit) : kit_(kit) {
    if (const char* old = std::getenv("ZORVANE_KIT")) old_ = old;
    setenv("ZORVANE_KIT", kit.c_str(), 1);
    Replug();
  }
  ~KitUnderTest() {
    emulated_.reset();
    if (old_) setenv("ZORVANE_KIT", old_->c_str(), 1);
    else unsetenv("ZORVANE_KIT");
  }
  KitUnderTest(const KitUnderTest&) = delete;
  KitUnderTest& operator=(const KitUnderTest&) = delete;

  bool Usb() const { return kit_ == "usb"; }
  // Follows sim::Bus::SetAnalyserCount: a fresh emulated bus with one
  // device per analyser of sim::Bus.
  void Replug() {
    if (!Usb()) return;
    emulated_.reset();
    emulated_ = std::make_unique<EmulatedBus>();
    emulated_->PlugBusAnalysers();
  }
  EmulatedBus* Emulated() { return emulated_.get(); }

 private:
  std::string kit_;
  std::optional<std::string> old_;
  std::unique_ptr<EmulatedBus> emulated_;
};

// For INSTANTIATE_TEST_SUITE_P(Kits, Suite, ::testing::Values("sim", "usb"), KitName).
inline std::string KitName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace zorvane::emulated
