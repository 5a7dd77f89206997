#pragma once
// The time and position texts of a sample index as the decoders' lists
// write them (LineWriter::Time and Pos), as strings to compare with.
#include <string>

#include "decoders/decode_frame.h"

namespace zv::test {

inline std::string TimeText(uint32_t index, uint32_t samplePeriodNs) {
  Listing l;
  LineWriter(l).Time(index, samplePeriodNs).End(0);
  return std::string(l.Line(0));
}

inline std::string PositionText(uint32_t index, uint32_t samplePeriodNs) {
  Listing l;
  LineWriter(l).Pos(index, samplePeriodNs).End(0);
  return std::string(l.Line(0));
}

}  // namespace zv::test
