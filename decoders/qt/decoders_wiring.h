// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The menu "解码": its four entries open the decoder windows.
namespace zv {
class WindowHost;

// Creates the four windows (hidden; TFrmDecUART, TFrmDecI2C, TFrmDecSPI,
// TFrmDecFreq, found by those object names among the top-level widgets),
// living as long as the main window, and adds "RS232", "I2C", "SPI" and
// "频率": each takes the period and cursor snapshot (ReadPeriodAndCursors;
// an external-clock capture shows the conversion error and opens nothing),
// then opens its window.
void WireDecoders(WindowHost& w);
}  // namespace zv
