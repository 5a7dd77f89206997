// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/box_texts.h"

#include "model/errors.h"

namespace zv {

namespace {

// Turns the two box texts into sample limits, checking length, then number format, then range. The
// length is tested in bytes, before any conversion.
constexpr size_t kBoxChars = 3;  // the boxes' length limit

int64_t BoxNumber(const Said& what, const std::string& text) {
  if (text.size() > kBoxChars)
    throw FileError(what + Said{" text '", "文本'"} + text +
                    Said{"' is longer than the box's 3 characters", "'超过输入框的3个字符"});
  try {
    return StrToInt64(text);
  } catch (const ConversionError&) {
    throw FileError(what + Said{" text '", "文本'"} + text + Said{"' is not a whole number", "'不是整数"});
  }
}

}  // namespace

DepthTexts CheckDepthTexts(const std::string& trigText, const std::string& depthText) {
  // The depth is settled first because it is the upper bound for the trigger position.
  const int64_t depth = BoxNumber({"depth", "深度"}, depthText);
  if (depth < 1 || depth > 512)
    throw FileError(Said{"depth text '", "深度文本'"} + depthText + Said{"' is outside 1..512", "'不在1..512之内"});
  const int64_t trig = BoxNumber({"trigger-position", "触发位置"}, trigText);
  if (trig < 0 || trig >= depth)
    throw FileError(Said{"trigger-position text '", "触发位置文本'"} + trigText +
                    Said{"' is not below the depth ", "'不小于深度"} + std::to_string(depth));
  // K counts become sample positions: "8" and "512" give 8192 and 524287. The largest depth, 512 x
  // 1024, still fits 32 bits.
  return {uint32_t(trig * 1024), uint32_t(depth * 1024 - 1)};
}

}  // namespace zv
