// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zorvane-cli decode ... --annotations: the pane's annotations of the same
// decode, tab-separated or as JSON lines, and the options that exclude each
// other.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/annotation_print.h"
#include "cli_test_util.h"
#include "common/capture_edit.h"
#include "common/run_command.h"
#include "decoders/annotation_sources.h"
#include "files/sigrok_session.h"
#include "model/file_io.h"
#include "simulator/scenario.h"

namespace zv {
namespace {

// Checks the annotation output of the decode commands against annotations built in the test
// process. The fixture writes one simulated capture to a session file and keeps a view of the same
// samples; the command decodes the file, the test decodes the view, and Printed turns the second
// result into text that must match byte for byte. Fixed strings pin field order, escaping and the
// query filter independently of that comparison. Refused command lines must give status 2 and a
// message on standard error.
std::string Printed(const AnnotationRun& run, cli::AnnotationFormat f) {
  std::ostringstream o;
  cli::PrintAnnotations(run, f, o);
  return o.str();
}

// Holds one capture in two forms: sr_ is the path given to the command, in_ is the input for
// decoding directly. Both must describe the same samples at the same 20 ns period, or the
// comparisons lose their meaning.
class CliAnnotations : public ::testing::Test {
 protected:
  void SetUp() override {
    // AddrEnd is the index of the last sample, so it is one less than the 262144 samples filled
    // below: 262144 × 20 ns = 5.24 ms.
    st_.AddrEnd = 262143;  // 5.2 ms at 20 ns: two I2C rounds, a text line
    zorvane::sim::scenario::Fill(0, 20, test::Samples(st_).data(), 262144);
    sr_ = dir_.File("scenario.sr");
    WriteFileAtomically(sr_, WriteSigrokSession(st_, 20));
    // The span owns nothing: it points into st_, so st_ has to stay alive and keep its buffer for
    // as long as in_ is used.
    in_ = DecodeInput{std::span<const uint16_t>(test::Words(st_).data(), 262144), 20};
  }
  test::TempDir dir_;
  CaptureState st_;
  std::string sr_;
  DecodeInput in_;
};

TEST_F(CliAnnotations, EachDecoderPrintsItsRunInTimeOrder) {
  // Channels count from 0 here and from 1 on the command line, so 0 matches --channel 1. Parity
  // and data bits are not passed to the command, so these values must equal its defaults.
  const UartOptions uo{0, 115200, UartParity::None, 8};
  const test::CliRun uart = test::Cli({"decode", "uart", sr_, "--channel", "1", "--baud", "115200", "--annotations"});
  ASSERT_EQ(uart.Status, 0) << uart.Err;
  EXPECT_EQ(uart.Out, Printed(*UartAnnotations(DecodeUart(in_, uo), uo), cli::AnnotationFormat::Tabs));
  EXPECT_NE(uart.Out.find("\tdata\tdata\t数据：0x48 'H'\n"), std::string::npos);

  const test::CliRun i2c = test::Cli({"decode", "i2c", sr_, "--scl", "2", "--sda", "3", "--annotations"});
  ASSERT_EQ(i2c.Status, 0) << i2c.Err;
  // {1, 2} are SCL and SDA, one below the 2 and 3 of the command line.
  EXPECT_EQ(i2c.Out, Printed(*I2cAnnotations(DecodeI2c(in_, {1, 2})), cli::AnnotationFormat::Tabs));
  // start, the address write to 0xA0 and its ACK, one line each.
  std::istringstream lines(i2c.Out);
  std::string l1, l2, l3;
  std::getline(lines, l1);
  std::getline(lines, l2);
  std::getline(lines, l3);
  EXPECT_NE(l1.find("\tdata\tstart\tStart"), std::string::npos) << l1;
  EXPECT_NE(l2.find("\tdata\taddress-write\t地址写：0xA0"), std::string::npos) << l2;
  EXPECT_NE(l3.find("\tdata\tack\tACK"), std::string::npos) << l3;

  // Both SPI rows, MOSI first at the same start.
  const test::CliRun spi = test::Cli(
      {"decode", "spi", sr_, "--cs", "4", "--sck", "5", "--miso", "7", "--mosi", "6", "--annotations", "--json"});
  ASSERT_EQ(spi.Status, 0) << spi.Err;
  // The channels run CS, SCK, MISO, MOSI, each one below its option: 4, 5, 7, 6 become 3, 4, 6, 5.
  // The two flags must agree with a command line that gives neither --lsb-first nor --falling.
  SpiOptions so{3, 4, 6, 5, true, true};
  const auto run = SpiAnnotations(DecodeSpi(in_, so));
  // Stops the test before At(0, 0) is asked for an annotation that does not exist.
  ASSERT_GT(run->Count(0), 0u);
  EXPECT_EQ(spi.Out, Printed(*run, cli::AnnotationFormat::Json));
  const std::string first = spi.Out.substr(0, spi.Out.find('\n'));
  const AnnotationRef a = run->At(0, 0);
  std::string texts;
  for (size_t t = 0; t < run->TextCount(a.Texts); ++t)
    texts += (t ? ",\"" : "\"") + std::string(run->Text(a.Texts, t)) + "\"";
  // With a single text the separator between the entries of "texts" would go untested.
  EXPECT_GT(run->TextCount(a.Texts), 1u);
  // "last" is the final sample of the annotation and "end" is one past it, so the line is built
  // with a.Last + 1 and a.Last. Tab-separated output carries the last sample instead of the end.
  EXPECT_EQ(first, "{\"start\":" + std::to_string(a.First) + ",\"end\":" + std::to_string(a.Last + 1) +
                       ",\"last\":" + std::to_string(a.Last) + ",\"row\":\"mosi\",\"class\":\"mosi\",\"text\":\"" +
                       std::string(run->LongestText(a.Texts)) + "\",\"texts\":[" + texts + "]}");
}

TEST(AnnotationPrint, TextsWithQuotesTabsAndControlsStayOneLine) {
  AnnotationRun run("x", "X");
  run.AddClass("c", "C");
  run.AddRow("r", "R", {0});
  // Added before the annotation that starts at sample 1, yet expected after it: the printed order
  // follows the start sample, not the order of the Add calls.
  run.Add(5, 9, 0, 0, {"a\"b\\c\td\ne\x01", "ab"});
  run.Add(1, 2, 0, 0, {"早"});
  run.Finish();
  // Tab, line feed and 0x01 each become one space, because a raw one would split the column or the
  // line; quote and backslash pass unchanged. Only the longest text is printed, so "ab" is absent.
  EXPECT_EQ(Printed(run, cli::AnnotationFormat::Tabs), "1\t2\tr\tc\t早\n5\t9\tr\tc\ta\"b\\c d e \n");
  EXPECT_EQ(Printed(run, cli::AnnotationFormat::Json),
            "{\"start\":1,\"end\":3,\"last\":2,\"row\":\"r\",\"class\":\"c\",\"text\":\"早\",\"texts\":[\"早\"]}\n"
            "{\"start\":5,\"end\":10,\"last\":9,\"row\":\"r\",\"class\":\"c\",\"text\":\"a\\\"b\\\\c\\td\\ne\\u0001\","
            "\"texts\":[\"a\\\"b\\\\c\\td\\ne\\u0001\",\"ab\"]}\n");
}

TEST(CliFind, PrintsTheAnnotationsOfTheMatchesOnly) {
  const std::string eeprom = test::Fixture("i2c_cat24c256_eeprom/glasgow-firmware-flash.sr");
  // The address write to 0xA2 of word address 0x0000: the ACKs between the
  // bytes belong to the match; the first two of its transfers.
  const test::CliRun seq = test::Cli({"decode", "i2c", eeprom, "--annotations", "--find", "0xA2 0x00 0x00"});
  ASSERT_EQ(seq.Status, 0) << seq.Err;
  // rfind with position 0 succeeds only for a prefix, so further matches may follow. The sixth
  // line, at sample 25504, already belongs to the second match.
  EXPECT_EQ(seq.Out.rfind("20002\t20026\tdata\taddress-write\t地址写：0xA2\n"
                          "20028\t20029\tdata\tack\tACK\n"
                          "20046\t20070\tdata\tdata\t数据：0x00\n"
                          "20072\t20073\tdata\tack\tACK\n"
                          "20084\t20108\tdata\tdata\t数据：0x00\n"
                          "25504\t25528\tdata\taddress-write\t地址写：0xA2\n",
                          0),
            0u)
      << seq.Out.substr(0, 400);
  // A text on the RS232 line, as JSON; a plain word is a text search.
  const std::string hello = test::Fixture("uart_hello_world_8n1_115200/hello_world_8n1_115200.sr");
  // The query joins a text and a time limit. Its match spans two bytes, so it prints two
  // annotations, 'l' and 'o', and the first ends at 352, where the second starts.
  const test::CliRun text = test::Cli(
      {"decode", "uart", hello, "--baud", "115200", "--annotations", "--json", "--find", "\"lo\" && t<0.5ms"});
  ASSERT_EQ(text.Status, 0) << text.Err;
  EXPECT_EQ(text.Out,
            "{\"start\":265,\"end\":352,\"last\":351,\"row\":\"data\",\"class\":\"data\",\"text\":\"数据：0x6C "
            "'l'\",\"texts\":[\"数据：0x6C 'l'\",\"0x6C 'l'\",\"0x6C\",\"6C\"]}\n"
            "{\"start\":352,\"end\":439,\"last\":438,\"row\":\"data\",\"class\":\"data\",\"text\":\"数据：0x6F "
            "'o'\",\"texts\":[\"数据：0x6F 'o'\",\"0x6F 'o'\",\"0x6F\",\"6F\"]}\n");
  const test::CliRun word = test::Cli({"decode", "i2c", eeprom, "--annotations", "--find", "nack"});
  ASSERT_EQ(word.Status, 0) << word.Err;
  // Without this check an empty output would pass, since the loop below would have no line to
  // test.
  EXPECT_NE(word.Out, "");
  std::istringstream lines(word.Out);
  for (std::string l; std::getline(lines, l);) EXPECT_NE(l.find("\tnack\tNACK"), std::string::npos) << l;
  // A query that does not read names its character; --find needs --annotations.
  const test::CliRun bad = test::Cli({"decode", "i2c", eeprom, "--annotations", "--find", "class:ack && (0x50"});
  EXPECT_EQ(bad.Status, 2);
  EXPECT_EQ(bad.Out, "");
  // Characters count from 1. The query has 18 of them, so 19 is the place just past its end, where
  // the closing bracket was expected.
  EXPECT_NE(bad.Err.find("--find: query error at character 19: expected ')'"), std::string::npos) << bad.Err;
  const test::CliRun alone = test::Cli({"decode", "i2c", eeprom, "--find", "0x50"});
  EXPECT_EQ(alone.Status, 2);
  EXPECT_NE(alone.Err.find("--find needs --annotations"), std::string::npos) << alone.Err;
}

TEST_F(CliAnnotations, JsonWithoutAnnotationsCsvWithThemAndFreqAreRefused) {
  // Three separate rules: --json needs --annotations, --csv cannot go with it, and freq does not
  // take it.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"decode", "i2c", sr_, "--json"},
                                             {"decode", "i2c", sr_, "--annotations", "--csv"},
                                             {"decode", "freq", sr_, "--annotations"}}) {
    const test::CliRun r = test::Cli(args);
    EXPECT_EQ(r.Status, 2) << args[1];
    EXPECT_EQ(r.Out, "");
    EXPECT_NE(r.Err, "");
  }
  // The window's refusal stays its message.
  const test::CliRun same = test::Cli({"decode", "i2c", sr_, "--scl", "2", "--sda", "2", "--annotations"});
  EXPECT_EQ(same.Status, 2);
  EXPECT_NE(same.Err.find("SCL与SDA不能设置为同一通道"), std::string::npos);
}

}  // namespace
}  // namespace zv
