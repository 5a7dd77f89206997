// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// "导出" → "CSV格式" and "BIN格式": the captured samples 0..AddrEnd for other
// tools. Plain functions over a capture state and a sample period (the
// command-line tool calls them with the period its file names); the window's
// commands use the period of the capture in memory (CapturePeriodText).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/capture_state.h"
#include "model/main_form.h"

namespace zv {

class ByteOut;

// Time column of the CSV table: the sample index times Step, then Unit; for
// a period that is no whole number of ns, Exact.CountedTime(index) ("62.5ns").
struct CsvTimeBase {
  uint32_t Step = 1;
  std::string Unit;  // "ns", "us", "ms"; empty for the external clock
  SampleRate Exact;  // no time base but for a period that is no whole ns
};
// From a capture's period: the number and unit of its text (20 ns: 20,
// "ns"; 125 ns: 125, "ns"), step 1 and no unit without a time base.
CsvTimeBase CsvTimeBaseOf(const SampleRate& rate);
// From a sample-period text: an external-clock entry gives step 1 and no
// unit; any other entry its number and unit ("20ns" -> 20, "ns"). A text that
// is no entry throws ConversionError for its number part.
CsvTimeBase CsvTimeBaseOf(std::string_view periodText);

// The CSV table in code page 936: "Time" and one column per shown channel
// ("03.Channel", cells 0/1) and per bus at its lowest-numbered member
// (GrpName, decimal bus value, lowest member = bit 0); a line for sample 0
// and for every sample whose shown or bus channels differ from the sample
// before; fields joined by ",", lines ended by CRLF. A name holding a comma,
// a quote or a line break is quoted as RFC 4180 says (quotes doubled).
std::string EncodeCsv(const CaptureState& st, const CsvTimeBase& time);
// The sample words 0..AddrEnd, little-endian, no header.
std::vector<uint8_t> EncodeBin(const CaptureState& st);

// The same given out a piece at a time (a long capture's table or words are
// never held whole).
void WriteCsv(const CaptureState& st, const CsvTimeBase& time, ByteOut& out);
void WriteBin(const CaptureState& st, ByteOut& out);

// The same written to a file atomically as it is made (FileError naming the
// file).
void WriteCsvFile(const std::string& path, const CaptureState& st, const CsvTimeBase& time);
void WriteBinFile(const std::string& path, const CaptureState& st);

// The window's commands: save dialog with the format's filter and default
// extension, then the file written atomically. Cancel: nothing happens.
// Neither changes the capture state.
void ExportCsv(MainForm& f);
void ExportBin(MainForm& f);

}  // namespace zv
