#pragma once
// Value Change Dump (IEEE 1364 §18) of a capture, for GTKWave, PulseView and
// sigrok-cli, and the reader of such files from other tools.
#include <cstdint>
#include <span>
#include <string>

#include "files/interchange.h"
#include "model/capture_state.h"

namespace zv {

// The dump of samples 0..AddrEnd: one wire per channel shown as a row of its
// own, named as in the label column ("03.Channel"), one vector per bus (the
// highest-numbered member first, as VCD vectors read), in the order of the
// rows. $timescale is the largest 1/10/100 s/ms/us/ns that divides periodNs
// and the time stamps are true times; periodNs 0 (external clock) gives one
// nanosecond per sample. The rate is also named in a comment, which the
// reader uses.
std::string WriteVcd(const CaptureState& st, uint32_t periodNs);

// Reads a dump: 1-bit variables become channels in the order of their
// definitions, wider ones one channel per bit (bit 0 first), up to 16. The
// sample period is options.PeriodNs when given, else the rate in our (and
// sigrok's) comment "... at 50 MHz", else the timescale times the greatest
// common divisor of the time stamps; it must be a whole number of ns. At
// most 524288 samples are taken; later changes are not read. Throws
// FileError with the reason.
ImportedCapture ReadVcd(std::span<const uint8_t> bytes, const ImportOptions& options);

}  // namespace zv
