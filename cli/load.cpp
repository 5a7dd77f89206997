#include "cli/load.h"

#include "files/interchange.h"

namespace zv::cli {

LoadedCapture LoadCapture(const std::string& path, const SampleRate& period, std::ostream& notes, bool noRate) {
  LoadOptions options;
  options.Rate = period;
  options.NoRate = noRate;
  LoadedCapture lc;
  try {
    lc = zv::LoadCapture(path, options);
  } catch (const NoSamplePeriod& e) { throw FileError(std::string(e.what()) + " (give one with --period)"); }
  for (const Said& n : lc.Notes) notes << path << ": " << n.En << "\n";
  return lc;
}

}  // namespace zv::cli
