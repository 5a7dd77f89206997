// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The depth and trigger-position boxes of the tool bar (K samples): the key
// filter and the checks that run when a box is left or Enter is pressed.
#include "model/main_form.h"
#include "model/number_box.h"

namespace zv {

// Key filter of EdtAddrEnd (box = FocusTarget::EdtAddrEnd) and EdtTrigPst
// (FocusTarget::EdtTrigPst): the number boxes' filter, Enter running the
// box's exit check at once.
bool DepthBoxKeyAccepted(char32_t key, MainForm& f, FocusTarget box);

// Depth box left: empty, 0 and more than 512 are refused (message, focus
// back); otherwise AddrEnd := depth * 1024 - 1, then the trigger box is
// checked against the new depth (redraw, or message and focus to it).
// Throws ConversionError when either box holds a text that is not a whole
// number (nothing changes then).
void EdtAddrEndExit(MainForm& f);
// Trigger box left: empty refused; a position below the depth in force sets
// TrigPst := position * 1024 and redraws; otherwise message, focus back.
void EdtTrigPstExit(MainForm& f);

// Value of a K-samples box. Throws ConversionError for a text that is not a
// whole number, a negative number included (the boxes hold no sign).
int32_t BoxValue(const std::string& text);

inline constexpr const char* kTextDepthEmpty = "错误，存储深度为空";
inline constexpr const char* kTextDepthZero = "错误，存储深度不能为0";
inline constexpr const char* kTextDepthTooLarge = "错误，存储深度大于512k";
inline constexpr const char* kTextTrigEmpty = "错误，触发位置为空";
inline constexpr const char* kTextTrigTooLarge = "错误，触发位置大于存储深度";

}  // namespace zv
