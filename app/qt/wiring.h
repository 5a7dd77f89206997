#pragma once
// Each part of the program adds its menu entries, tool-bar items and
// handlers to the main window here.
namespace zv {
class TFrmMain;

void WireDevice(TFrmMain& w);       // app/qt/device_wiring.cpp: test patterns, About, Exit
void WireAcquisition(TFrmMain& w);  // app/qt/acquisition_wiring.cpp

// Calls every part's wiring in a fixed order (app/qt/wiring.cpp).
void WireAll(TFrmMain& w);
}  // namespace zv
