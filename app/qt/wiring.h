// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Each part of the program adds its menu entries, tool-bar items and
// handlers to the main window here.
namespace zv {
class TAboutBox;
class WindowHost;

// app/qt/device_wiring.cpp: test patterns, About (shows the box), Exit.
void WireDevice(WindowHost& w, TAboutBox& about);
void WireAcquisition(WindowHost& w);  // app/qt/acquisition_wiring.cpp

// Calls every part's wiring in a fixed order (app/qt/wiring.cpp).
void WireAll(WindowHost& w, TAboutBox& about);
}  // namespace zv
