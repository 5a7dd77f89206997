// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zorvane-cli decoders and decode pd: sigrok's decoders on the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "cli_test_util.h"
#include "common/run_command.h"

namespace zv {
namespace {

#ifdef ZORVANE_HAS_SIGROKDECODE

// Exercises the decoder list and decode pd on recorded captures when ZORVANE_HAS_SIGROKDECODE is
// defined; without it, only the refusals are tested. A -P spec names a decoder with its channels
// and options, a comma stacks another decoder on top, and -A picks the annotation rows to print.
// The expected rows begin with the start and end sample, followed by row, class and text. Most
// checks look at the beginning of the output or search in it, while error messages are compared
// whole.
const char* const kUart = "uart_hello_world_8n1_115200/hello_world_8n1_115200.sr";

TEST(CliSigrok, DecodersListsEveryDecoderWithChannelsAndOptions) {
  const test::CliRun text = test::Cli({"decoders"});
  ASSERT_EQ(text.Status, 0) << text.Err;
  EXPECT_NE(text.Out.find("uart - Universal Asynchronous Receiver/Transmitter\n"), std::string::npos);
  EXPECT_NE(text.Out.find("  channel rx (RX): UART receive line\n"), std::string::npos);
  // The default stands in square brackets, the accepted values in round ones.
  EXPECT_NE(text.Out.find("  option parity: Parity [none] (none, odd, even, zero, one, ignore)\n"), std::string::npos);
  EXPECT_NE(text.Out.find("  channel scl (SCL): Serial clock line [required]\n"), std::string::npos);
  const test::CliRun json = test::Cli({"decoders", "--json"});
  ASSERT_EQ(json.Status, 0);
  size_t lines = 0;
  for (char c : json.Out) lines += c == '\n';
  // Adding the comparison counts the newlines. The bound is only a lower one, so a library with
  // more decoders passes too.
  EXPECT_GT(lines, 100u);
  EXPECT_NE(json.Out.find("{\"id\":\"baudrate\",\"desc\":\"Baud rate\",\"default\":115200,\"values\":[]}"),
            std::string::npos);
}

TEST(CliSigrok, DecodePdPrintsTheTopDecodersAnnotationsOrTheChosenRows) {
  const std::string file = test::Fixture(kUart);
  const test::CliRun all = test::Cli({"decode", "pd", file, "-P", "uart:rx=1:baudrate=115200"});
  ASSERT_EQ(all.Status, 0) << all.Err;
  // In time order, the last sample the one before sigrok's end.
  EXPECT_EQ(all.Out.rfind("5\t13\trx-data\trx-start\tStart bit\n14\t22\trx-data-bits\trx-data-bits\t0\n"
                          "14\t83\trx-data\trx-data\t48\n",
                          0),
            0u)
      << all.Out.substr(0, 200);
  // A row by id, the channel by its name in the file; CSV and JSON.
  const test::CliRun csv = test::Cli({"decode", "pd", file, "-P", "uart:rx=TX", "-A", "uart=rx-data", "--csv"});
  ASSERT_EQ(csv.Status, 0) << csv.Err;
  // "rx-data" is a class before it is a row, as sigrok-cli reads it: the
  // data bytes, not the start and stop bits of the row of that name.
  EXPECT_EQ(csv.Out.rfind("14,83,rx-data,rx-data,48\n101,170,rx-data,rx-data,65\n", 0), 0u) << csv.Out.substr(0, 200);
  EXPECT_EQ(csv.Out.find("rx-start"), std::string::npos);
  // --find: only the annotations of the matches, in every format.
  const test::CliRun found = test::Cli({"decode", "pd", file, "-P", "uart:rx=1", "--csv", "--find",
                                        "class:rx-start && sample<90 || text:\"Stop bit\" && sample<90"});
  ASSERT_EQ(found.Status, 0) << found.Err;
  EXPECT_EQ(found.Out, "5,13,rx-data,rx-start,Start bit\n83,91,rx-data,rx-parity-ok,Stop bit\n");
  // JSON: sigrok's end (after the last sample), the last sample, every text
  // longest first.
  const test::CliRun json =
      test::Cli({"decode", "pd", file, "-P", "uart:rx=1", "-A", "uart=rx-start:rx-data", "--json"});
  EXPECT_EQ(
      json.Out.rfind("{\"start\":5,\"end\":14,\"last\":13,\"row\":\"rx-data\",\"class\":\"rx-start\","
                     "\"text\":\"Start bit\",\"texts\":[\"Start bit\",\"Start\",\"S\"]}\n"
                     "{\"start\":14,\"end\":84,\"last\":83,\"row\":\"rx-data\",\"class\":\"rx-data\",\"text\":\"48\","
                     "\"texts\":[\"48\"]}\n",
                     0),
      0u)
      << json.Out.substr(0, 400);
  // A stack: spiflash's commands on spi.
  const test::CliRun flash =
      test::Cli({"decode", "pd", test::Fixture("spiflash_w25q80d_10mhz/chip_erase_and_writes_start.sr"), "-P",
                 "spi:cs=1:clk=2:mosi=3:miso=4,spiflash", "-A", "spiflash=commands"});
  ASSERT_EQ(flash.Status, 0) << flash.Err;
  EXPECT_EQ(flash.Out.rfind("149\t186\tcommands\trdsr\tCommand: Read status register (RDSR)\n", 0), 0u) << flash.Out;
}

TEST(CliSigrok, BadSpecsGiveStatusTwoAndDecoderErrorsOne) {
  const std::string file = test::Fixture(kUart);
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;
  } cases[] = {
      {{"-P", "uart:rx"}, 2, "zorvane-cli: uart: 'rx' is no key=value setting\n"},
      {{"-P", ",uart"}, 2, "zorvane-cli: empty decoder id in ',uart'\n"},
      {{"-P", "uart:rx=RX"}, 2, "zorvane-cli: uart: channel 'rx': 'RX' is no channel number 1..16 or channel name\n"},
      {{"-P", "uart:rx=0"}, 2, "zorvane-cli: uart: channel 'rx' is 0: channels are 1..16\n"},
      {{"-P", "uart:rx=1:bogus=3"},
       2,
       "zorvane-cli: uart: no channel or option 'bogus' (channels: rx, tx; options: baudrate, data_bits, parity, "
       "stop_bits, bit_order, format, invert_rx, invert_tx, rx_packet_delim, tx_packet_delim, rx_packet_len, "
       "tx_packet_len)\n"},
      {{"-P", "uart:rx=1", "-A", "i2c"}, 2, "zorvane-cli: -A i2c: 'i2c' is not in the decoder stack\n"},
      {{"-P", "uart:rx=1", "-A", "uart=nope"}, 2, "zorvane-cli: uart: no annotation row or class 'nope'\n"},
      {{"-P", "nosuch:rx=1"}, 2, "zorvane-cli: nosuch: no such decoder (see 'zorvane-cli decoders')\n"},
      {{"-P", "uart:rx=1,nosuch"}, 2, "zorvane-cli: nosuch: no such decoder (see 'zorvane-cli decoders')\n"},
      {{"-P", "uart:rx=1,i2c"}, 2, "zorvane-cli: i2c: cannot stack on uart (it takes logic, uart gives uart)\n"},
      {{}, 2, "zorvane-cli: Missing -P SPEC (e.g. -P uart:rx=1:baudrate=115200)\n"},
      {{"-P", "uart:rx=1:baudrate=0"}, 1, "Error: uart: decoding failed: ZeroDivisionError: float division by zero\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"decode", "pd", file};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const test::CliRun r = test::Cli(args);
    EXPECT_EQ(r.Status, c.status) << c.err;
    EXPECT_EQ(r.Err, c.err);
    EXPECT_EQ(r.Out, "");
  }
}

// -A as sigrok-cli reads it: a class before a row of the same name, names
// compared without case, '-' or '_'; "end" is sigrok's end sample. sigrok-cli
// prints "start-end decoder-1: text" with the decoder's first text, ours the
// longest: uart's are the same.
TEST(CliSigrok, AnnotationChoicesSelectWhatSigrokCliSelects) {
  if (!test::HaveSigrokCli()) GTEST_SKIP() << "sigrok-cli is not installed";
  const std::string file = test::Fixture(kUart);
  for (const char* a : {"uart=rx-data", "uart=RX_Data", "uart=rx-data-bits", "uart=rx-start:rx-stop", "uart=rxdata"}) {
    const test::CliRun ours = test::Cli({"decode", "pd", file, "-P", "uart:rx=1", "-A", a, "--json"});
    ASSERT_EQ(ours.Status, 0) << a << ": " << ours.Err;
    std::string mine;
    std::istringstream in(ours.Out);
    for (std::string line; std::getline(in, line);) {
      const auto num = [&](const char* key) {
        const size_t at = line.find(std::string("\"") + key + "\":") + std::strlen(key) + 3;
        return line.substr(at, line.find(',', at) - at);
      };
      const size_t t = line.find("\"text\":\"") + 8;
      mine += num("start") + "-" + num("end") + " uart-1: " + line.substr(t, line.find('"', t) - t) + "\n";
    }
    const test::CommandResult theirs =
        test::RunCommand("sigrok-cli -i '" + file + "' -P uart:rx=TX -A '" + a + "' --protocol-decoder-samplenum 2>&1");
    ASSERT_EQ(theirs.Status, 0) << theirs.Out;
    EXPECT_FALSE(mine.empty()) << a;
    EXPECT_EQ(mine, theirs.Out) << a;
  }
}

// The whole 2M-sample session, not the analyser's 512K: every annotation of
// eeprom24xx equals what sigrok-cli printed for the same file (its lines are
// "start-end decoder-1: text" in emitting order, so both sides are sorted).
TEST(CliSigrok, DecodePdReadsALongSessionWhole) {
  const std::string dir = "i2c_cat24c256_eeprom/";
  const test::CliRun run = test::Cli({"decode", "pd", test::Fixture(dir + "glasgow-firmware-flash.sr"), "-P",
                                      "i2c:scl=SCL:sda=SDA,eeprom24xx:chip=onsemi_cat24c256", "-A", "eeprom24xx"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  std::vector<std::string> ours;
  std::istringstream in(run.Out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string first, last, row, cls, text;
    std::getline(f, first, '\t');
    std::getline(f, last, '\t');
    std::getline(f, row, '\t');
    std::getline(f, cls, '\t');
    std::getline(f, text);
    ours.push_back(first + "-" + std::to_string(std::stoull(last) + 1) + " eeprom24xx-1: " + text);
  }
  const test::CommandResult theirs =
      test::RunCommand("gzip -dc '" + test::Fixture(dir + "sigrok_eeprom24xx.txt.gz") + "'");
  ASSERT_EQ(theirs.Status, 0);
  std::vector<std::string> expected;
  std::istringstream t(theirs.Out);
  uint64_t lastStart = 0;
  for (std::string line; std::getline(t, line);) {
    expected.push_back(line);
    lastStart = std::max<uint64_t>(lastStart, std::stoull(line));
  }
  std::sort(ours.begin(), ours.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected.size(), 146286u);
  EXPECT_GT(lastStart, 524288u);
  EXPECT_EQ(ours, expected);
}

#else

TEST(CliSigrok, DecodersSayTheyAreNotBuiltIn) {
  const test::CliRun r = test::Cli({"decoders"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "Error: zorvane-cli was built without sigrok's protocol decoders (ZORVANE_SIGROKDECODE=OFF)\n");
  // decode pd gives 2, the status of a refused command line, where decoders gives 1.
  EXPECT_EQ(test::Cli({"decode", "pd", "x.sr", "-P", "uart"}).Status, 2);
}

#endif

}  // namespace
}  // namespace zv
