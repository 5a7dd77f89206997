// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/engine_messages.h"

#include <regex>

namespace zv {

// Tries the table's forms in order and rewrites the message with the first pattern that matches it
// from end to end. For example "spi: channel 'clk' is given twice" yields $1 = spi and $2 = clk,
// and so "spi：通道“clk”设置了两次".
std::string EngineMessageZh(const std::string& message) {
  // The table is static, so its patterns are compiled once, on the first call. An exception text
  // may span several lines, which is why its pattern uses [\s\S]: a plain dot stops at a line
  // break.
  struct Form {
    std::regex English;
    const char* Chinese;  // $1.. the parts taken over
  };
  // "id: ..." with 'quoted' names, as the engine writes them.
  static const Form kForms[] = {
      {std::regex(R"(^([\w]+): channel (\d+) is given to both '([^']*)' and '([^']*)'$)"),
       "$1：通道$2同时分配给了“$3”和“$4”"},
      {std::regex(R"(^([\w]+): channel '([^']*)' is given twice$)"), "$1：通道“$2”设置了两次"},
      {std::regex(R"(^([\w]+): required channel '([^']*)' \(([^)]*)\) is not assigned$)"),
       "$1：必需的通道“$2”（$3）未分配"},
      {std::regex(R"(^([\w]+): option '([^']*)': '([^']*)' is not a whole number$)"), "$1：选项“$2”的值“$3”不是整数"},
      {std::regex(R"(^([\w]+): option '([^']*)': '([^']*)' is not a number$)"), "$1：选项“$2”的值“$3”不是数字"},
      {std::regex(R"(^([\w]+): option '([^']*)': '([^']*)' is not one of (.*)$)"),
       "$1：选项“$2”的值“$3”不在可选值（$4）之中"},
      {std::regex(
           R"(^([\w]+): needs the sample rate, and this capture was sampled on an external clock \(no known rate\)$)"),
       "$1：需要采样率，而此数据以外部时钟采集（采样率未知）"},
      {std::regex(R"(^([\w]+): decoding failed: ([\s\S]*)$)"), "$1：解码失败：$2"},
      {std::regex(R"(^([\w]+): decoding failed \(([^)]*)\)$)"), "$1：解码失败（$2）"},
  };
  for (const Form& f : kForms) {
    if (std::regex_match(message, f.English)) return std::regex_replace(message, f.English, f.Chinese);
  }
  // Also reached when the id holds a character outside \w.
  return message;
}

}  // namespace zv
