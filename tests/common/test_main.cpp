// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Main of the plain suites: they run on the simulated kit unless the caller
// chose a backend (tests of the libusb backend set ZORVANE_KIT themselves).
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/config_home.h"

int main(int argc, char** argv) {
  setenv("ZORVANE_KIT", "sim", 0);
  zv::test::OwnConfigHome configHome;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
