// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The analyser's vendor commands and the main-window routines that send
// them. Every command is one vendor control write (VendorSetup + a data stage
// of 2, 4 or 16 bytes); every reply is read from bulk IN pipe 0x86.
#include <array>
#include <cstdint>
#include <string>

#include "device/capture_run.h"
#include "device/device_client.h"
#include "device/device_texts.h"
#include "model/main_form.h"

namespace zv {

// Read-back modes: the capture, or one of the analyser's test patterns
// (menu "测试": "0x0000", "0xffff", "0x55aa", "计数器").
using zorvane::protocol::ReadBackMode;
using zorvane::protocol::kReadCapture;
using zorvane::protocol::kPatternZero;
using zorvane::protocol::kPatternOnes;
using zorvane::protocol::kPattern55AA;
using zorvane::protocol::kPatternCounter;

// Start-packet divider of a sample-period item ("20ns" gives 2, "外部上升沿"
// 0). Throws ConversionError for a text that is no item of the box.
uint32_t PeriodDivider(const std::string& periodText);

// "HW:1.2 FW:1.10" from the version bytes.
std::string VersionText(uint8_t hw, uint8_t fw);

// Status panel 5 and the two version fields from a fresh version query.
void QueryVersion(MainForm& f);
// One tick of the poll timer for the capture under way (the device client's
// capture run): the status query; once the device reports the capture
// complete, the poll timer stops and the capture is read back as ReadBack
// reads it. Pending while it runs on. A failed transfer shows the transfer
// error and stops the poll timer (PollFailed, ReadFailed: the samples stay).
CaptureResult PollCapture(MainForm& f);
// The start command's settings from the boxes as they read now and the
// trigger words. Throws ConversionError for a box that holds no number.
CaptureSettings SettingsFromBoxes(const MainForm& f);
// Sends the start packet built from the boxes as they read now; on success
// the poll timer runs at 500 ms and the run LED lights. With the period
// box's extra entry selected (a file's period the analyser cannot sample
// at) nothing is sent: ExtraPeriodStartMessage, timer off, LED out.
void SendStartCommand(MainForm& f);
// Stop button: sends the stop command; on success poll timer off, LED out.
void TbBtnStopClick(MainForm& f);
// Asks for the capture (mode 0) or a test pattern and reads it into SampleBuf;
// on success the capture takes the period of the last start command (a test
// pattern none: CapturePeriodIndex -1).
// Throws ConversionError, before sending anything, when the depth box holds
// no whole number of at least 0.
void ReadBack(MainForm& f, uint8_t mode);
// Menu "测试" pattern entries: make sure a device is detected, then read back.
void MenuTestPatternClick(MainForm& f, uint8_t mode);

}  // namespace zv
