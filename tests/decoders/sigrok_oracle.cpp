// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/decoders/sigrok_oracle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace zv::test {

namespace {

// Gives the standard output of a shell command. Failures are recorded without stopping the test,
// and whatever was read is still returned, so callers may get empty or partial text.
std::string Run(const std::string& cmd) {
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  std::string out;
  if (!p) {
    ADD_FAILURE() << "cannot run " << cmd;
    return out;
  }
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p.get())) > 0) out.append(buf, n);
  // release() gives up ownership first, so the deleter does not close the pipe a second time.
  const int status = pclose(p.release());
  if (status != 0) ADD_FAILURE() << cmd << " failed (" << status << "); is sigrok-cli installed (scripts/setup-deps)?";
  return out;
}

std::string TempName() {
  static int serial = 0;
  // The process id keeps test processes running side by side apart, the serial number the files
  // within one process.
  return (testing::TempDir() + "zv_sigrok_" + std::to_string(::getpid()) + "_" + std::to_string(++serial) + ".bin");
}

}  // namespace

RawFile::RawFile(const std::vector<uint16_t>& words) : path_(TempName()) {
  // The stream closes when the constructor returns, so the data are flushed before sigrok-cli
  // opens the file.
  std::ofstream f(path_, std::ios::binary);
  for (uint16_t w : words) {
    const char b[2] = {char(w & 0xFF), char(w >> 8)};
    f.write(b, 2);
  }
}

RawFile::~RawFile() { std::remove(path_.c_str()); }

std::vector<Annotation> Sigrok(const RawFile& raw, uint64_t rateHz, const std::string& decoder,
                               const std::string& annotations) {
  const std::string cmd = "sigrok-cli -I binary:numchannels=16:samplerate=" + std::to_string(rateHz) + " -i '" +
                          raw.Path() + "' -P '" + decoder + "' -A '" + annotations +
                          "' --protocol-decoder-samplenum 2>/dev/null";
  const std::string out = Run(cmd);
  std::vector<Annotation> a;
  size_t pos = 0;
  while (pos < out.size()) {
    size_t eol = out.find('\n', pos);
    if (eol == std::string::npos) eol = out.size();
    const std::string line = out.substr(pos, eol - pos);
    pos = eol + 1;
    unsigned long long s = 0, e = 0;
    int consumed = 0;
    // "12-20 uart-1: Start bit" gives s = 12, e = 20 and the text "Start bit". %*s and %n do not
    // count as conversions, hence the 2; consumed stays 0 when nothing follows the numbers.
    if (std::sscanf(line.c_str(), "%llu-%llu %*s %n", &s, &e, &consumed) < 2 || consumed == 0) continue;
    a.push_back({s, e, line.substr(size_t(consumed))});
  }
  return a;
}

std::vector<uint16_t> SessionWords(const std::string& path, size_t limit) {
  const std::string show = Run("sigrok-cli -i '" + path + "' --show 2>/dev/null");
  const size_t at = show.find("Logic unitsize: ");
  if (at == std::string::npos) {
    ADD_FAILURE() << "no unit size for " << path;
    return {};
  }
  // 16 is the length of "Logic unitsize: ".
  const int unit = std::atoi(show.c_str() + at + 16);
  const std::string bytes = Run("sigrok-cli -i '" + path + "' -O binary 2>/dev/null");
  std::vector<uint16_t> words;
  for (size_t i = 0; i + size_t(unit) <= bytes.size() && words.size() < limit; i += size_t(unit)) {
    // Without the uint8_t cast a signed char of 0x80 would widen to 0xFF80 and set the upper
    // channels.
    uint16_t w = uint8_t(bytes[i]);
    if (unit > 1) w = uint16_t(w | uint8_t(bytes[i + 1]) << 8);
    words.push_back(w);
  }
  return words;
}

}  // namespace zv::test
