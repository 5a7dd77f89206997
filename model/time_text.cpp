#include "model/time_text.h"

namespace zv {

std::string FormatNs(uint64_t t) {
  if (t == 0 || t % 1000 != 0) return std::to_string(t) + "ns";
  if (t % 1000000 != 0) return std::to_string(t / 1000) + "us";
  return std::to_string(t / 1000000) + "ms";
}

}  // namespace zv
