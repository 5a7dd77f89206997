#include "files/box_texts.h"

#include "model/errors.h"

namespace zv {

namespace {

constexpr size_t kBoxChars = 3;  // the boxes' length limit

int64_t BoxNumber(const char* what, const std::string& text) {
  if (text.size() > kBoxChars)
    throw FileError(std::string(what) + " text '" + text + "' is longer than the box's 3 characters");
  try {
    return StrToInt64(text);
  } catch (const ConversionError&) {
    throw FileError(std::string(what) + " text '" + text + "' is not a whole number");
  }
}

}  // namespace

DepthTexts CheckDepthTexts(const std::string& trigText, const std::string& depthText) {
  const int64_t depth = BoxNumber("depth", depthText);
  if (depth < 1 || depth > 512) throw FileError("depth text '" + depthText + "' is outside 1..512");
  const int64_t trig = BoxNumber("trigger-position", trigText);
  if (trig < 0 || trig >= depth)
    throw FileError("trigger-position text '" + trigText + "' is not below the depth " + std::to_string(depth));
  return {uint32_t(trig * 1024), uint32_t(depth * 1024 - 1)};
}

}  // namespace zv
