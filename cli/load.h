#pragma once
// The capture a command reads: the program's own .dat file, a sigrok session
// (.sr), a Value Change Dump (.vcd) or raw sample words (.bin, with
// --period), all put into one capture state.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "model/capture_state.h"

namespace zv::cli {

enum class FileKind { Dat, Sigrok, Vcd, Bin };

struct LoadedCapture {
  std::unique_ptr<CaptureState> St = std::make_unique<CaptureState>();
  FileKind Kind = FileKind::Dat;
  uint32_t PeriodNs = 0;      // 0: sampled on the external clock
  std::string PeriodText;     // the period box's item, or "125ns" for a period the box has not
  std::string TrigText;       // trigger-position and depth box texts (K samples)
  std::string DepthText;
};

// The kind of path: by its extension, else by its first bytes.
FileKind KindOf(const std::string& path, const std::vector<uint8_t>& bytes);

// Reads path. periodNs: --period (0 = none). What a reader dropped is said
// on notes, one line each. Throws FileError/ConversionError.
LoadedCapture LoadCapture(const std::string& path, uint32_t periodNs, std::ostream& notes);

}  // namespace zv::cli

namespace zv::cli {

// Reads the bytes of a capture file (.dat) into lc. Throws FileError.
void LoadDatFile(const std::vector<uint8_t>& bytes, const std::string& path, LoadedCapture& lc);
// Saves lc as a capture file (.dat) with its box texts, atomically.
void SaveCapture(const LoadedCapture& lc, const std::string& path);
// The tables of a channel settings file (.csf) and the trigger words of a
// trigger settings file (.tst) into st.
void LoadChannelFile(const std::string& path, ChannelTable& t);
void LoadTriggerFile(const std::string& path, TriggerWords& t);

}  // namespace zv::cli
