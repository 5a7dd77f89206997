// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Main of the GUI suite: one QApplication for every test, on the offscreen
// platform unless the environment chose one (test discovery runs without the
// test environment, and there may be no display), and on the simulated kit
// unless ZORVANE_KIT is set.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "common/config_home.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  setenv("ZORVANE_KIT", "sim", 0);
  zv::test::OwnConfigHome configHome;
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
