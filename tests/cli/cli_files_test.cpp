// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zorvane-cli info, export csv|bin|vcd|sr and glitch on small captures.
#include <gtest/gtest.h>

#include "tests/common/capture_edit.h"

#include <sys/stat.h>

#include <filesystem>

#include "cli_test_util.h"
#include "common/capture_edit.h"
#include "common/make_zip.h"
#include "common/run_command.h"
#include "files/capture_file.h"
#include "files/export.h"
#include "files/interchange.h"
#include "files/sigrok_session.h"
#include "files/vcd.h"
#include "model/file_io.h"
#include "model/glitch.h"

namespace zv {
namespace {

// Runs the info, export and glitch commands on one small capture and compares the results with
// what the library's own encoders and readers give. The fixture builds the capture once as file
// settings, saves it as dat_ for the command and loads the same content into st_ for the direct
// calls, so both must be changed together. Other tests write sessions with unusual rates or names,
// since these have to survive a conversion or be refused. Several tests also check what a failed
// write leaves behind: a clear message, status 1 and no file.
class CliFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // 1K at 50ns, trigger at 0; channel 1 "CLK", a bus "ADDR" of 2, 3, 5,
    // channel 16 hidden; a glitch on channel 1 at sample 10.
    f_.PeriodIndex = 2;
    f_.TrigPstText = "0";
    f_.AddrEndText = "1";
    f_.Channels.ChnName[0] = "CLK";
    // Indices count from 0, so these are channels 2, 3 and 5. ChnGrp holds the bus number, counted
    // from 1, while the bus names and member counts are indexed from 0. Members are hidden as
    // single channels but remain listed under their bus.
    for (int c : {1, 2, 4}) {
      f_.Channels.ChnGrp[c] = 1;
      f_.Channels.ChnValid[c] = 0;
    }
    f_.Channels.GrpName[0] = "ADDR";
    f_.Channels.GrpChnCount[0] = 3;
    f_.Channels.ChnValid[15] = 0;
    f_.Trigger.TrigEnMask = 0x0001;
    f_.Trigger.TrigNowMask = 0x0001;
    // A single high sample between low ones, which is what the glitch tests count.
    f_.SampleBuf[10] = 0x0001;
    // 0x0012 sets bits 1 and 4, channels 2 and 5, for 100 samples: long enough not to be taken for
    // a glitch.
    for (int k = 100; k < 200; ++k) f_.SampleBuf[size_t(k)] = 0x0012;
    dat_ = dir_.File("small.dat");
    WriteCaptureFile(dat_, f_);
    Capture c = CaptureOfFile(f_);
    // These fields are copied before c is moved into the state at the end; after the move they
    // could no longer be relied on.
    st_.AddrEnd = c.AddrEnd;
    st_.TrigPst = c.TrigPst;
    st_.Channels = c.Channels;
    st_.Trigger = c.Trigger;
    st_.SetCapture(std::move(c));
  }
  test::TempDir dir_;
  CaptureFile f_;
  CaptureState st_;
  std::string dat_;
};

TEST_F(CliFiles, InfoShowsTheSettingsOfTheCapture) {
  const test::CliRun r = test::Cli({"info", dat_});
  EXPECT_EQ(r.Status, 0);
  // Cut before channel 4, so the heading and the first three channels are compared exactly.
  EXPECT_EQ(r.Out.substr(0, r.Out.find("- 04")),
            "Format: dat\nSample period: 50ns\nDepth: 1K (1024 samples)\nTrigger position: 0K (sample 0)\nChannels:\n"
            "- 01: CLK, shown\n- 02: Channel, hidden, bus 1\n- 03: Channel, hidden, bus 1\n");
  EXPECT_NE(r.Out.find(
                "- 16: Channel, hidden\nBuses:\n- 1: ADDR: 2 3 5\nTrigger words: En 0x0001, Prev 0x0000, Now 0x0001\n"),
            std::string::npos)
      << r.Out;
  const test::CliRun j = test::Cli({"info", "--json", dat_});
  EXPECT_NE(j.Out.find("\"period\": \"50ns\",\n  \"period_ns\": 50,"), std::string::npos) << j.Out;
  EXPECT_NE(j.Out.find("{\"number\": 2, \"name\": \"Channel\", \"shown\": false, \"bus\": 1}"), std::string::npos);
  EXPECT_NE(j.Out.find("\"buses\": [\n    {\"number\": 1, \"name\": \"ADDR\", \"members\": [2, 3, 5]}\n  ],"),
            std::string::npos);
  // JSON gives the trigger words as plain numbers, the text form above as hexadecimal.
  EXPECT_NE(j.Out.find("\"trigger_words\": {\"en\": 1, \"prev\": 0, \"now\": 1}"), std::string::npos);

  const test::CliRun sr = test::Cli({"info", test::Fixture("i2c_ds1307_200khz/rtc_ds1307_200khz.sr")});
  // 200 kHz is 5 us a sample, and 24 * 1024 = 24576.
  EXPECT_NE(sr.Out.find("Format: sr\nSample period: 5us\nDepth: 24K (24576 samples)\n"), std::string::npos) << sr.Out;
  EXPECT_NE(sr.Out.find("- 01: SCL, shown\n- 02: SDA, shown\n"), std::string::npos);
  EXPECT_NE(sr.Out.find("- 09: Channel, hidden\n"), std::string::npos);
}

TEST_F(CliFiles, ExportsAreTheWindowsAndTheInterchangeWriters) {
  const std::string csv = dir_.File("o.csv"), bin = dir_.File("o.bin"), vcd = dir_.File("o.vcd"),
                    sr = dir_.File("o.sr");
  for (const auto& [format, out] : {std::pair{"csv", csv}, {"bin", bin}, {"vcd", vcd}, {"sr", sr}}) {
    const test::CliRun r = test::Cli({"export", format, dat_, out});
    EXPECT_EQ(r.Status, 0) << format << r.Err;
    // A successful export prints nothing on either stream.
    EXPECT_EQ(r.Out + r.Err, "");
  }
  auto text = [](const std::string& p) {
    const std::vector<uint8_t> b = ReadWholeFile(p);
    return std::string(b.begin(), b.end());
  };
  // The expected files come from the encoders applied to st_, so this checks the path from command
  // to encoder and not the formats themselves.
  EXPECT_EQ(text(csv), EncodeCsv(st_, CsvTimeBaseOf("50ns")));
  EXPECT_EQ(ReadWholeFile(bin), EncodeBin(st_));
  EXPECT_EQ(text(vcd), WriteVcd(st_, 50));
  // The bus is written as one variable, 3 bits wide for its three members.
  EXPECT_NE(text(vcd).find("$var wire 3 \" ADDR $end"), std::string::npos);
  const ImportedCapture back = ReadSigrokSession(ReadWholeFile(sr), {});
  EXPECT_EQ(back.Rate.Ns(), 50u);
  // Only the first 1024 words belong to the capture, so the expected list is cut there.
  EXPECT_EQ(test::StoreWords(back.Samples),
            std::vector<uint16_t>(test::Words(st_).begin(), test::Words(st_).begin() + 1024));

  // A session at 125 ns: the CSV counts 125ns steps; the raw words back need --period.
  const std::string s125 = dir_.File("8mhz.sr"), c125 = dir_.File("8mhz.csv");
  WriteFileAtomically(s125, WriteSigrokSession(st_, 125));
  ASSERT_EQ(test::Cli({"export", "csv", s125, c125}).Status, 0);
  // The glitch at sample 10 falls at 10 * 125 = 1250 ns, with channel 1 high.
  EXPECT_NE(text(c125).find("\r\n1250ns,1,"), std::string::npos) << text(c125).substr(0, 300);
  EXPECT_EQ(test::Cli({"export", "sr", bin, dir_.File("b.sr")}).Err,
            "Error: raw sample words carry no sample period: " + bin + " (give one with --period)\n");
  const std::string ps = dir_.File("ps.vcd");
  // The last change is at 3 ps, and info reports a period of 0.003 ns: periods below a nanosecond
  // must not be rounded to 0.
  test::PutFile(ps, "$timescale 1 ps $end $var wire 1 ! a $end $enddefinitions $end #0 1! #3 0!");
  EXPECT_NE(test::Cli({"info", ps}).Out.find("Sample period: 0.003ns\n"), std::string::npos);
  // The same raw file is accepted once a period is given, and its samples equal those of the
  // direct session export.
  ASSERT_EQ(test::Cli({"export", "sr", bin, dir_.File("b.sr"), "--period", "50ns"}).Status, 0);
  EXPECT_EQ(test::StoreWords(ReadSigrokSession(ReadWholeFile(dir_.File("b.sr")), {}).Samples),
            test::StoreWords(back.Samples));
}

// Names as another tool wrote them: spaces, a terminal's escape sequence,
// bytes that are no UTF-8. info shows them escaped (text) or as valid JSON;
// decode pd takes a name with spaces given as one argument.
TEST_F(CliFiles, ChannelNamesOfAnotherToolAreShownSafelyAndTakenWithSpaces) {
  const ImportedCapture uart =
      ReadSigrokSession(ReadWholeFile(test::Fixture("uart_hello_world_8n1_115200/hello_world_8n1_115200.sr")), {});
  std::string logic;
  // Low byte first, two bytes a sample, to agree with unitsize=2 in the metadata below.
  for (const uint16_t w : test::StoreWords(uart.Samples)) logic += {char(w & 0xFF), char(w >> 8)};
  const std::string sr = dir_.File("names.sr");
  // Built by hand to control the raw bytes of the names. The samples are those of the real UART
  // capture; at 1 MHz and 115200 baud that is about 8.7 samples a bit, so they can still be
  // decoded.
  WriteFileAtomically(
      sr, test::MakeZip({{"version", "2"},
                         {"metadata",
                          "[global]\nsigrok version=0.5.2\n\n[device 1]\ncapturefile=logic-1\ntotal probes=4\n"
                          "samplerate=1 MHz\nprobe1=MAX3232E DIN1\nprobe2=\x1b[31mred\nprobe3=bad\xff\xfe\x80\n"
                          "probe4=MAX3232E DIN2\nunitsize=2\n"},
                         {"logic-1-1", logic}}));
  const test::CliRun info = test::Cli({"info", sr});
  ASSERT_EQ(info.Status, 0) << info.Err;
  EXPECT_NE(info.Out.find("- 01: MAX3232E DIN1, shown\n- 02: \\x1b[31mred, shown\n- 03: bad\\xff\\xfe\\x80, shown\n"),
            std::string::npos)
      << info.Out;
  // A raw escape character on a terminal would change its colours, so none may appear in the text
  // output.
  EXPECT_EQ(info.Out.find('\x1b'), std::string::npos);
  const test::CliRun json = test::Cli({"info", "--json", sr});
  EXPECT_NE(json.Out.find("\"name\": \"\\u001b[31mred\""), std::string::npos) << json.Out;
  // Each of the three invalid bytes becomes one replacement character, which keeps the JSON valid
  // UTF-8.
  EXPECT_NE(json.Out.find("\"name\": \"bad\\ufffd\\ufffd\\ufffd\""), std::string::npos) << json.Out;
#ifdef ZORVANE_HAS_SIGROKDECODE
  // Both names cut to "MAX3232E" in the label column; in full they differ.
  const test::CliRun named = test::Cli({"decode", "pd", sr, "-P", "uart:rx=MAX3232E DIN1:baudrate=115200"});
  ASSERT_EQ(named.Status, 0) << named.Err;
  const test::CliRun numbered = test::Cli({"decode", "pd", sr, "-P", "uart:rx=1:baudrate=115200"});
  // The full name has to select the same channel as its number, so the two outputs are equal.
  EXPECT_EQ(named.Out, numbered.Out);
  EXPECT_NE(named.Out.find("\trx-data\t48\n"), std::string::npos);
  // The short form fits channels 1 and 4, and the command refuses it rather than pick one.
  EXPECT_EQ(test::Cli({"decode", "pd", sr, "-P", "uart:rx=MAX3232E"}).Err,
            "zorvane-cli: uart: channel 'rx': the name 'MAX3232E' is on more than one channel\n");
#endif
}

TEST_F(CliFiles, ASessionAt16MHzKeepsItsRateAndItsFullNames) {
  CaptureState st;
  st.AddrEnd = 2047;
  st.Channels.ChnName[0] = "CHIP_SELECT_1";  // longer than the label column holds
  for (int k = 100; k < 200; ++k) test::Samples(st)[size_t(k)] = 1;
  const std::string sr = dir_.File("16mhz.sr");
  // 16 MHz is 62.5 ns, a period that whole nanoseconds cannot hold.
  WriteFileAtomically(sr, WriteSigrokSession(st, SampleRate::OfHz(16000000)));
  const test::CliRun info = test::Cli({"info", sr});
  EXPECT_NE(info.Out.find("Sample period: 62.5ns\n"), std::string::npos) << info.Out;
  EXPECT_NE(info.Out.find("- 01: 01.CHIP_SELECT_1, shown\n"), std::string::npos) << info.Out;
  EXPECT_NE(test::Cli({"info", "--json", sr}).Out.find("\"period_ns\": 62.5,"), std::string::npos);

  // .dat cannot name the period: refused, naming the rate and the file, nothing written.
  const std::string dat = dir_.File("16mhz.dat");
  const test::CliRun toDat = test::Cli({"glitch", sr, "--filter", dat});
  EXPECT_EQ(toDat.Status, 1);
  EXPECT_NE(toDat.Err.find("16 MHz (62.5ns) is none of them"), std::string::npos) << toDat.Err;
  EXPECT_NE(toDat.Err.find(": " + dat), std::string::npos) << toDat.Err;
  // The refusal has to come before the output file appears.
  EXPECT_FALSE(std::filesystem::exists(dat));
  auto text = [](const std::string& path) {
    const std::vector<uint8_t> b = ReadWholeFile(path);
    return std::string(b.begin(), b.end());
  };
  const std::string csv = dir_.File("16mhz.csv");
  ASSERT_EQ(test::Cli({"export", "csv", sr, csv}).Status, 0);
  // The signal rises at sample 100, and 100 * 62.5 ns = 6.25 us.
  EXPECT_NE(text(csv).find("\r\n6.25us,1,"), std::string::npos) << text(csv).substr(0, 200);
  const std::string raw = dir_.File("16mhz.bin"), back = dir_.File("back.sr");
  ASSERT_EQ(test::Cli({"export", "bin", sr, raw}).Status, 0);
  // Raw words lose the rate, so it is given again, this time as a frequency. Reading the session
  // back must give exactly 62500 ps.
  ASSERT_EQ(test::Cli({"export", "sr", raw, back, "--period", "16MHz"}).Status, 0);
  EXPECT_EQ(ReadSigrokSession(ReadWholeFile(back), {}).Rate, SampleRate::OfPs(62500));
  ASSERT_EQ(test::Cli({"decode", "freq", raw, "--period", "62.5ns"}).Status, 0);
}

TEST_F(CliFiles, ExportsToStandardOutputOrOntoTheirInput) {
  const test::CliRun r = test::Cli({"export", "vcd", dat_, "-"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, WriteVcd(st_, 50));
  const test::CliRun b = test::Cli({"export", "bin", dat_, "-"});
  const std::vector<uint8_t> words = EncodeBin(st_);
  // Built from the whole range because the words contain zero bytes, at which a C string would
  // end.
  EXPECT_EQ(b.Out, std::string(words.begin(), words.end()));

  // The input as output, by its name or through a link: refused, kept.
  const std::vector<uint8_t> before = ReadWholeFile(dat_);
  std::filesystem::create_symlink(dat_, dir_.File("link.dat"));
  // The link has another name but leads to the same file, so comparing path texts would not be
  // enough. Writing there would replace the input.
  for (const std::string& out : {dat_, dir_.File("link.dat")}) {
    const test::CliRun same = test::Cli({"export", "csv", dat_, out});
    EXPECT_EQ(same.Status, 2);
    EXPECT_EQ(same.Err, "zorvane-cli: OUT is the input file: " + out + "\n");
  }
  EXPECT_EQ(ReadWholeFile(dat_), before);
}

TEST_F(CliFiles, AFullOutputSaysWhyItFailed) {
  // The order of the redirections matters: standard error first goes to the captured stream, and
  // only then does standard output go to /dev/full, where writes fail for lack of space. The other
  // way round both would go there and the message would be lost.
  const test::CommandResult r = test::RunCommand(std::string(ZORVANE_CLI) + " info " + dat_ + " 2>&1 >/dev/full");
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Out, "Error: cannot write the output: No space left on device\n");
}

// A pipe whose reader quits and a file past `ulimit -f` end no process: the
// write fails with its reason, status 1, and no temporary file is left.
TEST_F(CliFiles, APipeWhoseReaderQuitsAndAFileSizeLimitAreWriteErrors) {
  const std::string bin = dir_.File("words.bin");
  test::PutFile(bin, std::string(size_t(1) << 20, '\x55'));  // 1 MiB: more than a pipe holds
  // Ends with a space, ready for the output argument that each command below adds.
  const std::string cli = std::string(ZORVANE_CLI) + " export bin '" + bin + "' ";
  const std::string fifo = dir_.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The background reader opens the pipe, takes 10 bytes and quits while the command still has
  // most of 1 MiB to write. A process killed by SIGPIPE would show status=141 instead of 1. The
  // backslash before $? keeps the outer shell from expanding it too early.
  const test::CommandResult piped = test::RunCommand("bash -c \"(head -c 10 '" + fifo + "' >/dev/null) & " + cli + "'" +
                                                     fifo + "' --period 20ns; echo status=\\$?\" 2>&1");
  EXPECT_EQ(piped.Out, "Error: Cannot write, the reading end of the pipe is closed: " + fifo + "\nstatus=1\n");
  // PIPESTATUS[0] is the status of the command itself; $? would be that of head. It is a bash
  // feature, hence the explicit bash.
  const test::CommandResult out = test::RunCommand("bash -c \"" + cli +
                                                   "- --period 20ns | head -c 10 >/dev/null; "
                                                   "echo status=\\${PIPESTATUS[0]}\" 2>&1");
  EXPECT_EQ(out.Out.rfind("Error: cannot write the output: ", 0), 0u) << out.Out;
  EXPECT_NE(out.Out.find("\nstatus=1\n"), std::string::npos) << out.Out;
  const std::string big = dir_.File("big.bin");
  // The limit of 64 blocks is at most 64 KiB, well below the 1 MiB to write. It is set in the
  // inner bash, so it does not apply to the test process.
  const test::CommandResult limited =
      test::RunCommand("bash -c \"ulimit -f 64; " + cli + "'" + big + "' --period 20ns; echo status=\\$?\" 2>&1");
  EXPECT_EQ(limited.Out, "Error: Cannot write, the file would pass the size limit: " + big + "\nstatus=1\n");
  EXPECT_FALSE(std::filesystem::exists(big));
  // Looks through the whole folder, since a temporary file left behind would have a name the test
  // cannot know in full.
  for (const auto& e : std::filesystem::directory_iterator(dir_.File("")))
    EXPECT_EQ(e.path().filename().string().rfind(".zorvane-", 0), std::string::npos) << e.path();
}

TEST_F(CliFiles, GlitchCountsAsTheWindowSaysAndFilters) {
  EXPECT_EQ(test::Cli({"glitch", dat_}).Out, "检测到毛刺1个\n");
  const std::string clean = dir_.File("clean.dat");
  // The number is what was found before filtering, so it is the same as without --filter; the next
  // line shows that the new file has none left.
  EXPECT_EQ(test::Cli({"glitch", dat_, "--filter", clean}).Out, "检测到毛刺1个\n");
  EXPECT_EQ(test::Cli({"glitch", clean}).Out, "没有检测到毛刺\n");
  const CaptureFile filtered = ReadCaptureFile(clean);
  EXPECT_EQ(filtered.SampleBuf[10], 0);
  // Filtering changes samples only: the name and the period must come through.
  EXPECT_EQ(filtered.Channels.ChnName[0], "CLK");
  EXPECT_EQ(filtered.PeriodIndex, 2);

  // A capture at a period the capture file cannot name is not saved.
  const std::string s125 = dir_.File("8mhz.sr"), out = dir_.File("never.dat");
  WriteFileAtomically(s125, WriteSigrokSession(st_, 125));
  const test::CliRun r = test::Cli({"glitch", s125, "--filter", out});
  EXPECT_EQ(r.Status, 1);
  // The count is not printed either when the result cannot be saved.
  EXPECT_EQ(r.Out, "");
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST_F(CliFiles, ACaptureOnTheExternalClockDecodesOnlyWithAPeriod) {
  // Changes only the fixture's own settings; dat_ was written before at 50 ns, so the new setting
  // goes to a separate file.
  f_.PeriodIndex = 19;  // "外部上升沿"
  const std::string ext = dir_.File("ext.dat");
  WriteCaptureFile(ext, f_);
  const test::CliRun r = test::Cli({"decode", "freq", ext});
  // The command line is valid and the file is what lacks a period, hence 1 and not the usage
  // status 2.
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err,
            "Error: the capture was sampled on the external clock (外部上升沿): the decoders need a sample "
            "period; give one with --period\n");
  EXPECT_EQ(r.Out, "");
  const test::CliRun given = test::Cli({"decode", "freq", ext, "--period", "1us"});
  EXPECT_EQ(given.Status, 0);
  // Only the first line is compared. Channel 1 has a single pulse and is reported as 0Hz.
  EXPECT_EQ(given.Out.substr(0, given.Out.find('\n')), "01.Channel：0Hz");
  // info needs no period and shows the name of the clock setting in its place.
  EXPECT_NE(test::Cli({"info", ext}).Out.find("Sample period: 外部上升沿\n"), std::string::npos);
}

}  // namespace
}  // namespace zv
