// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CSV and BIN export.
#include <gmock/gmock.h>

#include "common/capture_edit.h"
#include "files/export.h"
#include "files/files_fixture.h"
#include "model/errors.h"

namespace zv::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Checks the CSV and BIN exports against exact text and bytes. Most tests set samples, names or
// bus members in f.St, encode straight to a string and compare its lines; the command tests queue
// a path in the scripted prompter first, then read the written file back. The encoder takes the
// time base as an argument of its own, so a test can pair one capture with several periods, while
// the export command takes the period from the capture. The constructor's depth of 1K is what the
// expected line and byte counts rest on.
class ExportTest : public FilesTest {
 protected:
  // AddrEnd is the index of the last sample, not a count: 1023 gives 1024 samples.
  ExportTest() { f.St.AddrEnd = 1023; }
  // Splits at CRLF and drops the line ends. A quoted name that holds a CRLF would be cut in two
  // here, so the quoting test searches the whole text instead.
  std::vector<std::string> Lines(const std::string& csv) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < csv.size()) {
      const size_t end = csv.find("\r\n", at);
      EXPECT_NE(end, std::string::npos) << "line without CRLF";
      // EXPECT_NE does not stop the test. Without the break, npos + 2 would wrap to 1 and the loop
      // would start over without end.
      if (end == std::string::npos) break;
      lines.push_back(csv.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  std::string Csv(std::string_view period = "20ns") { return EncodeCsv(f.St, CsvTimeBaseOf(period)); }
};

TEST_F(ExportTest, HeaderAfterStartUpAndASingleLineForAQuietCapture) {
  const auto lines = Lines(Csv());
  // Sample 0 gets a line even though nothing changes after it, so a quiet capture gives the header
  // and one line.
  ASSERT_EQ(lines.size(), 2u);
  std::string header = "Time";
  for (int i = 1; i <= 16; ++i) header += std::string(",") + (i < 10 ? "0" : "") + std::to_string(i) + ".Channel";
  EXPECT_EQ(lines[0], header);
  EXPECT_EQ(lines[1], "0ns,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
}

TEST_F(ExportTest, ChangeLinesCarryTheTimeOfTheirSample) {
  // Samples 5 to 8 are high, so the changes fall at 5 and 9: with the header and sample 0 that
  // makes four lines. At 20ns they stand at 5 * 20 = 100ns and 9 * 20 = 180ns.
  for (uint32_t k = 5; k < 9; ++k) test::Samples(f.St)[k] = 0x0001;
  struct Case {
    std::string_view period;
    std::string time0, time5, time9;
  };
  // The two external clock entries have no time base, so their first column is the bare sample
  // number without a unit.
  for (const Case& c :
       {Case{"20ns", "0ns", "100ns", "180ns"}, Case{"1us", "0us", "5us", "9us"}, Case{"10ms", "0ms", "50ms", "90ms"},
        Case{"外部上升沿", "0", "5", "9"}, Case{"外部下降沿", "0", "5", "9"}}) {
    SCOPED_TRACE(std::string(c.period));
    const auto lines = Lines(Csv(c.period));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_THAT(lines[1], StartsWith(c.time0 + ",0,0"));
    EXPECT_THAT(lines[2], StartsWith(c.time5 + ",1,0"));
    EXPECT_THAT(lines[3], StartsWith(c.time9 + ",0,0"));
  }
}

TEST_F(ExportTest, ABusColumnStandsAtItsLowestMemberWithItsDecimalValue) {
  MakeBus(1, {2, 3, 5}, "Bus");
  f.St.Channels.ChnName[0] = "时钟";
  // The lowest member is the bus's bit 0: channel 2 gives 1, channel 3 gives 0 and channel 5 gives
  // 4, so the column reads 5. Sample 4 is zero again, hence the line at 80ns.
  test::Samples(f.St)[3] = 0b10010;  // channel 2 high, 3 low, 5 high
  const std::string csv = Csv();
  const auto lines = Lines(csv);
  ASSERT_EQ(lines.size(), 4u);
  // Names are written in code page 936, unquoted.
  EXPECT_THAT(lines[0], StartsWith("Time,01.\xCA\xB1\xD6\xD3,Bus,04.Channel,06.Channel"));
  EXPECT_THAT(lines[2], StartsWith("60ns,0,5,0,0,0"));
  EXPECT_THAT(lines[3], StartsWith("80ns,0,0,0,0,0"));
  EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ','), 14);  // Time, then 16 - 3 members + 1 bus
  EXPECT_NE(csv.back(), ',');
}

TEST_F(ExportTest, HiddenChannelsGiveNoColumnAndNoLine) {
  f.St.Channels.ChnValid.fill(0);
  // With no column to compare, even samples that change at every step leave only the line of
  // sample 0.
  for (uint32_t k = 0; k < 1024; ++k) test::Samples(f.St)[k] = uint16_t(k);  // every channel busy
  EXPECT_EQ(Csv(), "Time\r\n0ns\r\n");
  f.St.Channels.ChnValid[1] = 1;  // channel 2 toggles every second sample
  const auto lines = Lines(Csv());
  // Channel 2 is bit 1 of the counter, so it changes at samples 2, 4 and so on to 1022. Those 511
  // changes and sample 0 make 512 lines after the header.
  EXPECT_EQ(lines.size(), 1u + 512u);
  EXPECT_EQ(lines[0], "Time,02.Channel");
  EXPECT_EQ(lines[1], "0ns,0");
  EXPECT_EQ(lines[2], "40ns,1");
  EXPECT_EQ(lines.back(), "20440ns,1");  // sample 1022: the last change inside the 1K depth
}

TEST_F(ExportTest, ALongNameIsWrittenInFull) {
  f.St.Channels.ChnName[0] = std::string(300, 'n');
  EXPECT_THAT(Lines(Csv())[0], StartsWith("Time,01." + std::string(300, 'n') + ",02.Channel"));
}

TEST_F(ExportTest, NamesWithCommasQuotesOrLineBreaksAreQuoted) {
  f.St.Channels.ChnValid.fill(0);
  f.St.Channels.ChnValid[0] = f.St.Channels.ChnValid[1] = f.St.Channels.ChnValid[2] = 1;
  f.St.Channels.ChnName[0] = "a,b";
  f.St.Channels.ChnName[1] = "say \"hi\"";
  f.St.Channels.ChnName[2] = "x\r\ny";
  MakeBus(1, {4, 5}, "时,钟");
  // Channels 1, 3, 4 and 5 are high. The bus of 4 and 5 therefore reads 1 + 2 = 3, and the line is
  // 1,0,1,3.
  test::Samples(f.St)[1] = 0b11101;
  const std::string csv = Csv();
  // The third name holds a CRLF itself, so the end of the header is found by the first data line,
  // not by the first line break.
  EXPECT_EQ(csv.substr(0, csv.find("\r\n0ns")),
            "Time,\"01.a,b\",\"02.say \"\"hi\"\"\",\"03.x\r\ny\",\"\xCA\xB1,\xD6\xD3\"");
  EXPECT_NE(csv.find("\r\n20ns,1,0,1,3\r\n"), std::string::npos);
}

TEST_F(ExportTest, APeriodThatIsNoEntryIsAConversionError) {
  EXPECT_THROW(CsvTimeBaseOf(""), ConversionError);
  EXPECT_THROW(CsvTimeBaseOf("abc"), ConversionError);
}

TEST_F(ExportTest, CsvCommandUsesThePeriodOfTheCaptureAndItsDialog) {
  f.TbCmbFre.ItemIndex = 0;         // "10ns": the setting for the next capture
  test::SetCapturePeriod(f.St, 6);  // "1us": the capture in memory
  test::Samples(f.St)[2] = 1;
  prompt.SaveAnswers.push_back(Path("out.csv"));
  ExportCsv(f);
  ASSERT_EQ(prompt.FileDialogs.size(), 1u);
  EXPECT_EQ(prompt.FileDialogs[0].Filter, "CSV文件(*.csv)");
  EXPECT_EQ(prompt.FileDialogs[0].DefaultExt, "csv");
  const std::vector<uint8_t> b = Bytes(Path("out.csv"));
  const auto lines = Lines(std::string(b.begin(), b.end()));
  // Only sample 2 is high: the header, sample 0, the rise at 2us and the fall at 3us.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_THAT(lines[2], StartsWith("2us,1"));
  // An export only reads the capture, so it asks for no redraw of the plot.
  EXPECT_EQ(redrawsPosted, 0);
}

TEST_F(ExportTest, APeriodOfNoWholeNanosecondWritesExactDecimalTimes) {
  f.St.AddrEnd = 40;
  test::Samples(f.St)[1] = 1;  // high at 1 and at 13..19
  for (int k = 13; k < 20; ++k) test::Samples(f.St)[size_t(k)] = 1;
  // At 16 MHz a sample lasts 62.5ns. The fall at sample 20 comes at 1250ns and is written as
  // 1.25us.
  const std::string at16 = EncodeCsv(f.St, CsvTimeBaseOf(SampleRate::OfHz(16000000)));
  EXPECT_NE(at16.find("\r\n62.5ns,1,"), std::string::npos) << at16.substr(0, 200);
  EXPECT_NE(at16.find("\r\n1.25us,0,"), std::string::npos);
  // At 12 MHz the period has no finite decimal form. Sample 1 reads 83.333ns and sample 13 reads
  // 1.083333us, both to the picosecond.
  const std::string at12 = EncodeCsv(f.St, CsvTimeBaseOf(SampleRate::OfHz(12000000)));
  EXPECT_NE(at12.find("\r\n83.333ns,1,"), std::string::npos) << at12.substr(0, 200);
  EXPECT_NE(at12.find("\r\n1.083333us,1,"), std::string::npos);
  // A whole-ns period off the box counts its own steps; the external clock none.
  EXPECT_NE(EncodeCsv(f.St, CsvTimeBaseOf(SampleRate(125))).find("\r\n125ns,1,"), std::string::npos);
  EXPECT_NE(EncodeCsv(f.St, CsvTimeBaseOf(SampleRate())).find("\r\n1,1,"), std::string::npos);
}

TEST_F(ExportTest, BinHoldsTheWordsOfTheDepthLittleEndian) {
  test::Samples(f.St)[0] = 0x1234;
  test::Samples(f.St)[1023] = 0xABCD;
  test::Samples(f.St)[1024] = 0xFFFF;  // beyond the depth
  prompt.SaveAnswers.push_back(Path("k1.bin"));
  ExportBin(f);
  EXPECT_EQ(prompt.FileDialogs.at(0).Filter, "二进制文件(*.bin)");
  EXPECT_EQ(prompt.FileDialogs.at(0).DefaultExt, "bin");
  const std::vector<uint8_t> b = Bytes(Path("k1.bin"));
  ASSERT_EQ(b.size(), 2048u);
  EXPECT_EQ(b[0], 0x34);
  EXPECT_EQ(b[1], 0x12);
  // Word 1023 fills bytes 2046 and 2047, low byte first.
  EXPECT_EQ(b[2046], 0xCD);
  EXPECT_EQ(b[2047], 0xAB);
  f.St.AddrEnd = kSampleWords - 1;
  EXPECT_EQ(EncodeBin(f.St).size(), 1048576u);
}

TEST_F(ExportTest, CancelledExportsWriteNothing) {
  // No answer is queued, so both dialogs count as cancelled: each is still shown, but no file
  // appears.
  ExportCsv(f);
  ExportBin(f);
  EXPECT_EQ(prompt.FileDialogs.size(), 2u);
  EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
}  // namespace zv::test
