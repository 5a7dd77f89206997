// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zorvane-cli decode: the same lines as the window's decoders for the same
// options (the same functions; one case per decoder checks the wiring), the
// --csv rows, the range, refusals, and the real captures from their .sr files.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "cli_test_util.h"
#include "common/capture_edit.h"
#include "common/run_command.h"
#include "decoders/freq.h"
#include "decoders/i2c.h"
#include "decoders/spi.h"
#include "decoders/uart.h"
#include "files/sigrok_session.h"
#include "model/file_io.h"
#include "simulator/scenario.h"

namespace zv {
namespace {

// Checks the decode command against two references: the decoder functions called directly, and
// annotation lists exported from sigrok. For the first, the fixture fills one capture from the
// scenario, saves it as a session file for the command and keeps a view of the same samples for
// the direct call, whose lines are joined into the text the command should print. For the second,
// small parsers turn the annotation texts and the command's CSV rows into byte lists that can be
// compared. Channel numbers count from 1 on the command line and from 0 in the option structs, so
// expected values are shifted by one.
std::string Joined(const DecodeResult& r) {
  std::string s;
  for (size_t i = 0; i < r.Lines.Size(); ++i) s += std::string(r.Lines.Line(i)) + "\n";
  return s;
}

class CliDecode : public ::testing::Test {
 protected:
  // Both sides must see the same samples: the command reads them from sr_, the direct calls
  // through in_. The session is written only after the fill.
  void SetUp() override {
    // Index of the last sample, so the capture has 65536 samples.
    st_.AddrEnd = 65535;
    zorvane::sim::scenario::Fill(0, 20, test::Samples(st_).data(), 65536);
    sr_ = dir_.File("scenario.sr");
    WriteFileAtomically(sr_, WriteSigrokSession(st_, 20));
    // The span does not own the words, so st_ has to stay alive and in place as long as in_ is
    // used. The cursors are given in falling order, 60000 then 100, just as the commands below
    // pass --range 60000:100.
    in_ = DecodeInput{std::span<const uint16_t>(test::Words(st_).data(), 65536), 20, RangeChoice::Cursors, 60000, 100};
  }
  test::TempDir dir_;
  CaptureState st_;
  std::string sr_;
  DecodeInput in_;
};

TEST_F(CliDecode, EachDecoderPrintsTheWindowsLinesForTheSameOptions) {
  const test::CliRun uart = test::Cli({"decode", "uart", sr_, "--channel", "1", "--baud", "115200", "--parity", "even",
                                       "--data-bits", "7", "--range", "60000:100"});
  EXPECT_EQ(uart.Status, 0);
  // --channel 1 is index 0 here.
  EXPECT_EQ(uart.Out, Joined(DecodeUart(in_, UartOptions{0, 115200, UartParity::Even, 7})));
  // Two empty outputs would also compare equal; looking for a known piece of text rules that out.
  // The other decoders get the same kind of check.
  EXPECT_NE(uart.Out.find("实际波特率："), std::string::npos);

  const test::CliRun i2c = test::Cli({"decode", "i2c", sr_, "--scl", "2", "--sda", "3", "--range", "60000:100"});
  EXPECT_EQ(i2c.Out, Joined(DecodeI2c(in_, I2cOptions{1, 2})));
  EXPECT_NE(i2c.Out.find("Data = 0xA0"), std::string::npos);

  const test::CliRun spi = test::Cli({"decode", "spi", sr_, "--cs", "4", "--sck", "5", "--miso", "7", "--mosi", "6",
                                      "--lsb-first", "--falling", "--range", "60000:100"});
  // CS 4, SCK 5, MISO 7 and MOSI 6 become 3, 4, 6 and 5. The two flags are false because
  // --lsb-first and --falling switch away from the defaults, which the next test gives as true,
  // true.
  EXPECT_EQ(spi.Out, Joined(DecodeSpi(in_, SpiOptions{3, 4, 6, 5, false, false})));
  EXPECT_NE(spi.Out.find("Data Start:"), std::string::npos);

  const test::CliRun freq = test::Cli({"decode", "freq", sr_, "--range", "60000:100"});
  EXPECT_EQ(freq.Out, Joined(MeasureFrequencies(in_)));
  EXPECT_NE(freq.Out.find("09.Channel：100KHz\n"), std::string::npos) << freq.Out;
  EXPECT_EQ(freq.Err, "");
}

TEST_F(CliDecode, CsvRowsRangeAndRefusals) {
  // Without --range the command decodes the whole capture, so the direct call has to do the same.
  in_.Range = RangeChoice::All;
  const SpiResult words = DecodeSpi(in_, SpiOptions{3, 4, 6, 5, true, true});
  std::string rows;
  for (const SpiWord& w : words.Words) {
    // Two 20-digit numbers, two bytes as 0xNN, three commas and the line end make 52 characters,
    // so 64 leaves room for the terminator.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%llu,%llu,0x%02X,0x%02X\n", (unsigned long long)w.Start, (unsigned long long)w.End,
                  w.Miso, w.Mosi);
    rows += buf;
  }
  // Guards the comparison below, which would pass on two empty texts.
  ASSERT_FALSE(words.Words.empty());
  EXPECT_EQ(test::Cli({"decode", "spi", sr_, "--cs", "4", "--sck", "5", "--miso", "7", "--mosi", "6", "--csv"}).Out,
            rows);

  // Default options are the windows' (RS232 on channel 1 at 9600: the
  // 115200-baud text is no 9600-baud character; the lines still are the window's).
  in_.Range = RangeChoice::All;
  EXPECT_EQ(test::Cli({"decode", "uart", sr_}).Out, Joined(DecodeUart(in_, UartOptions{})));

  // Equal cursors are no usage error: the message comes on standard output, where the window's
  // lines would be.
  EXPECT_EQ(test::Cli({"decode", "freq", sr_, "--range", "5:5"}).Out, "两光标坐标相同\n");
  // The order of the two range ends makes no difference to the result.
  EXPECT_EQ(test::Cli({"decode", "i2c", sr_, "--scl", "2", "--sda", "3", "--range", "100:60000"}).Out,
            test::Cli({"decode", "i2c", sr_, "--scl", "2", "--sda", "3", "--range", "60000:100"}).Out);

  // The messages are compared whole, so a change of wording or of an allowed range has to be made
  // here too. In the last row 65536 is one past the last sample, 65535.
  const struct {
    std::vector<std::string> args;
    const char* err;
  } bad[] = {
      {{"decode", "spi", sr_, "--cs", "3", "--sck", "3", "--miso", "3", "--mosi", "3"},
       "zorvane-cli: 不能设置为同一通道\n"},
      {{"decode", "i2c", sr_, "--scl", "2", "--sda", "2"}, "zorvane-cli: SCL与SDA不能设置为同一通道\n"},
      {{"decode", "uart", sr_, "--channel", "17"},
       "zorvane-cli: Invalid value '17' for --channel (a whole number from 1 to 16)\n"},
      {{"decode", "uart", sr_, "--baud", "0"},
       "zorvane-cli: Invalid value '0' for --baud (a whole number from 1 to 1000000000)\n"},
      {{"decode", "uart", sr_, "--parity", "mark"},
       "zorvane-cli: Invalid value 'mark' for --parity (one of none, odd, even)\n"},
      {{"decode", "uart", sr_, "--data-bits", "5"},
       "zorvane-cli: Invalid value '5' for --data-bits (a whole number from 6 to 9)\n"},
      {{"decode", "freq", sr_, "--range", "1-2"},
       "zorvane-cli: Invalid value '1-2' for --range (all, or A:B with sample numbers)\n"},
      {{"decode", "freq", sr_, "--range", "0:65536"},
       "zorvane-cli: --range 0:65536 is outside the capture (samples 0..65535)\n"},
  };
  for (const auto& b : bad) {
    const test::CliRun r = test::Cli(b.args);
    EXPECT_EQ(r.Status, 2) << b.err;
    EXPECT_EQ(r.Err, b.err);
    // A refusal must leave standard output empty, so that a script reading it does not take an
    // error for data.
    EXPECT_EQ(r.Out, "");
  }
}

// The bytes of sigrok's annotations "start-end decoder: <prefix>XX" whose
// start sample is inside the samples we read.
std::vector<int> SigrokBytes(const std::string& file, const std::string& prefix, uint64_t below) {
  std::vector<int> bytes;
  const std::vector<uint8_t> text = test::FileBytes(test::Fixture(file));
  std::istringstream in(std::string(text.begin(), text.end()));
  // The prefix goes into the pattern as it is, so characters with a meaning in regular expressions
  // would act as such. Group 1 is the start sample, group 2 the byte.
  const std::regex line("^([0-9]+)-[0-9]+ [a-z0-9-]+: " + prefix + "([0-9A-F]{2})$");
  std::string l;
  std::smatch m;
  while (std::getline(in, l)) {
    // The match has to be tested first because it fills m. A line "96-168 uart-1: 48" gives start
    // 96 and byte 0x48; lines of another shape are skipped.
    if (std::regex_match(l, m, line) && std::stoull(m[1]) < below) bytes.push_back(std::stoi(m[2], nullptr, 16));
  }
  return bytes;
}

// Collects one column, counted from 0, as numbers. Fields without a 0x prefix and rows that are
// too short are left out silently, so callers compare the whole list or check its size. From
// "100,180,0x9D,0x0F" column 3 gives 15.
std::vector<int> CsvColumn(const std::string& csv, int column) {
  std::vector<int> v;
  std::istringstream in(csv);
  std::string l;
  while (std::getline(in, l)) {
    std::vector<std::string> f;
    std::stringstream ls(l);
    for (std::string x; std::getline(ls, x, ',');) f.push_back(x);
    // The size test comes first, since a short row has no such field to index.
    if (int(f.size()) > column && f[size_t(column)].rfind("0x", 0) == 0)
      v.push_back(std::stoi(f[size_t(column)], nullptr, 16));
  }
  return v;
}

// The bytes on the wire of sigrok's I2C annotations (its 7-bit addresses
// shifted, with the read bit) that start inside the samples we read.
std::vector<int> I2cWireBytes(const std::string& file, uint64_t below) {
  std::vector<int> wire;
  const std::vector<uint8_t> text = test::FileBytes(test::Fixture(file));
  std::istringstream in(std::string(text.begin(), text.end()));
  // Group 3 is set only for an address and group 4 only for data; group 5 is the byte in both
  // cases.
  const std::regex line("^([0-9]+)-[0-9]+ i2c-1: (Address (write|read)|Data (write|read)): ([0-9A-F]{2})$");
  std::smatch m;
  for (std::string l; std::getline(in, l);) {
    if (!std::regex_match(l, m, line) || std::stoull(m[1]) >= below) continue;
    const int v = std::stoi(m[5], nullptr, 16);
    // sigrok lists the bare 7-bit address while the command prints the byte as sent. Address 68
    // becomes 0xD0 for a write and 0xD1 for a read; data bytes stay as they are.
    wire.push_back(m[3].matched ? (v << 1) | (m[3] == "read" ? 1 : 0) : v);
  }
  return wire;
}

TEST(CliDecodeRealCaptures, DecodeFromTheirSessionFilesAsSigrokDoes) {
  // RS232 at 8.7 samples a bit.
  const test::CliRun hello =
      test::Cli({"decode", "uart", test::Fixture("uart_hello_world_8n1_115200/hello_world_8n1_115200.sr"), "--baud",
                 "115200", "--csv"});
  ASSERT_EQ(hello.Status, 0) << hello.Err;
  // Column 2 holds the byte in UART rows. The limit 1u << 30 is 1073741824, far above the sample
  // numbers here, so no annotation is cut off.
  EXPECT_EQ(CsvColumn(hello.Out, 2), SigrokBytes("uart_hello_world_8n1_115200/sigrok_uart_rx-data.txt", "", 1u << 30));

  // SPI mode 3, 16 channels: each word's two bytes as sigrok lists them for
  // the same first sampling edge (a MOSI and a MISO line, in no fixed order).
  const test::CliRun adxl = test::Cli({"decode", "spi", test::Fixture("spi_adxl345_mode3/adxl345_registers.sr"),
                                       "--sck", "1", "--mosi", "2", "--miso", "3", "--cs", "4", "--csv"});
  ASSERT_EQ(adxl.Status, 0) << adxl.Err;
  // Keyed by start sample, because the two bytes of a word share it. A multiset ignores their
  // order but still counts equal bytes twice, so 0x00 with 0x00 differs from a single 0x00.
  std::map<uint64_t, std::multiset<int>> sigrokWords;
  {
    const std::vector<uint8_t> text = test::FileBytes(test::Fixture("spi_adxl345_mode3/sigrok_spi_data.txt"));
    std::istringstream in(std::string(text.begin(), text.end()));
    const std::regex line("^([0-9]+)-[0-9]+ spi-1: ([0-9A-F]{2})$");
    std::smatch m;
    for (std::string l; std::getline(in, l);) {
      if (std::regex_match(l, m, line)) sigrokWords[std::stoull(m[1])].insert(std::stoi(m[2], nullptr, 16));
    }
  }
  std::map<uint64_t, std::multiset<int>> ourWords;
  {
    std::istringstream in(adxl.Out);
    unsigned long long start = 0, end = 0;
    unsigned miso = 0, mosi = 0;
    for (std::string l; std::getline(in, l);) {
      // Each output line has to give all four fields, which also means that the CSV has no heading
      // line.
      ASSERT_EQ(std::sscanf(l.c_str(), "%llu,%llu,0x%x,0x%x", &start, &end, &miso, &mosi), 4) << l;
      ourWords[start] = {int(miso), int(mosi)};
    }
  }
  // Makes sure there is something to compare: two empty maps would be equal.
  EXPECT_GT(ourWords.size(), 10u);
  // Start samples are the keys, so a word decoded at the wrong position fails as well as a wrong
  // byte.
  EXPECT_EQ(ourWords, sigrokWords);

  // RS232 at 100 MHz on the TTL side of a level shifter: the text.
  const test::CliRun max =
      test::Cli({"decode", "uart", test::Fixture("uart_max3232e_57600_8n1/max3232e_hello_world_57600_8n1.sr"),
                 "--channel", "3", "--baud", "57600", "--csv"});
  std::string text;
  for (int b : CsvColumn(max.Out, 2)) text += char(b);
  // Only the beginning is compared; what follows the first line of text is not checked.
  EXPECT_EQ(text.rfind("Hello world\r\n", 0), 0u) << text;

  // SPI mode 0 on 1 M samples: the MOSI bytes of the whole capture.
  const test::CliRun atmega = test::Cli({"decode", "spi", test::Fixture("spi_atmega32_mode0/spi_atmega32_00.sr"),
                                         "--cs", "1", "--mosi", "2", "--sck", "3", "--miso", "4", "--csv"});
  ASSERT_EQ(atmega.Status, 0);
  EXPECT_EQ(atmega.Err, "");
  // In SPI rows column 2 is MISO and column 3 MOSI.
  const std::vector<int> ours = CsvColumn(atmega.Out, 3);
  ASSERT_FALSE(ours.empty());
  EXPECT_EQ(ours, SigrokBytes("spi_atmega32_mode0/sigrok_spi_mosi-data.txt", "", 1u << 30));

  // I2C at 200 kHz with repeated starts and NACK, and a long run of writes
  // at 1 MHz on channels 7 and 8.
  const test::CliRun rtc =
      test::Cli({"decode", "i2c", test::Fixture("i2c_ds1307_200khz/rtc_ds1307_200khz.sr"), "--csv"});
  ASSERT_EQ(rtc.Status, 0);
  // In I2C rows the byte is in column 3; addresses and data appear there in wire order, as
  // I2cWireBytes builds them.
  EXPECT_EQ(CsvColumn(rtc.Out, 3), I2cWireBytes("i2c_ds1307_200khz/sigrok_i2c_addr-data.txt", 1u << 30));
  const test::CliRun mcp =
      test::Cli({"decode", "i2c", test::Fixture("i2c_mcp23017_counter/mcp23017_counter_a_write.sr"), "--sda", "7",
                 "--scl", "8", "--csv"});
  ASSERT_EQ(mcp.Status, 0);
  const std::vector<int> ourMcp = CsvColumn(mcp.Out, 3);
  // A long list is required first, so that the comparison really covers the run of writes.
  ASSERT_GT(ourMcp.size(), 100u);
  EXPECT_EQ(ourMcp, I2cWireBytes("i2c_mcp23017_counter/sigrok_i2c_addr-data.txt", 1u << 30));
}

}  // namespace
}  // namespace zv
