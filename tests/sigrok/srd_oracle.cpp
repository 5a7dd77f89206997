// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sigrok/srd_oracle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>

#include "common/run_command.h"

namespace zv::test {

// Turns a decoder stack and raw sample words into a sigrok-cli run and parses what it prints.
// OracleSpec builds the decoder argument, and RunOracle takes that text, writes the words to a
// temporary file, runs the tool and folds its output into OracleLine entries.
std::string OracleSpec(const std::vector<sigrok::DecoderSetup>& stack) {
  std::string s;
  for (const sigrok::DecoderSetup& d : stack) {
    s += (s.empty() ? "" : ",") + d.Id;
    // Channel numbers start at 1 here and at 0 in sigrok-cli, so rx on channel 1 becomes ":rx=0".
    for (const auto& [id, ch] : d.Channels) s += ":" + id + "=" + std::to_string(ch - 1);
    for (const auto& [id, v] : d.Options) s += ":" + id + "=" + v;
  }
  return s;
}

std::vector<OracleLine> RunOracle(const std::vector<uint16_t>& words, uint64_t rateHz, const std::string& spec,
                                  const std::string& annotations) {
  TempDir dir;
  const std::string raw = dir.File("words.bin");
  {
    // The inner scope closes, and so flushes, the file before the command reads it.
    std::ofstream f(raw, std::ios::binary);
    f.write(reinterpret_cast<const char*>(words.data()), std::streamsize(words.size() * 2));
  }
  const CommandResult r =
      RunCommand("sigrok-cli -I binary:numchannels=16:samplerate=" + std::to_string(rateHz) + " -i '" + raw + "' -P '" +
                 spec + "' -A '" + annotations + "' --protocol-decoder-samplenum 2>&1");
  // A failed run is recorded but parsing continues, so callers still get whatever lines matched.
  EXPECT_EQ(r.Status, 0) << r.Out;
  // "10-20 uart-1: 41" gives Start 10, End 20, Decoder "uart" and Text "41".
  static const std::regex head(R"(^(\d+)-(\d+) ([a-z0-9_]+)-\d+: (.*)$)");
  std::vector<OracleLine> lines;
  size_t pos = 0;
  while (pos < r.Out.size()) {
    size_t eol = r.Out.find('\n', pos);
    // A last line without a newline runs to the end of the output.
    if (eol == std::string::npos) eol = r.Out.size();
    const std::string line = r.Out.substr(pos, eol - pos);
    pos = eol + 1;
    std::smatch m;
    if (std::regex_match(line, m, head)) {
      lines.push_back({std::stoull(m[1]), std::stoull(m[2]), m[3], m[4]});
    } else if (!lines.empty()) {
      // Unmatched output ahead of the first annotation is dropped.
      lines.back().Text += "\n" + line;
    }
  }
  return lines;
}

}  // namespace zv::test
