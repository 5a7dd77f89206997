// Rates, periods, raw sample words and how an imported capture becomes the
// capture state.
#include "files/interchange.h"

#include <gtest/gtest.h>

#include "model/errors.h"

namespace zv {
namespace {

TEST(Interchange, RatesGiveWholeNanosecondPeriodsOrNameTheRate) {
  const struct {
    const char* text;
    uint32_t ns;
  } good[] = {{"8 MHz", 125}, {"25 MHz", 40}, {"200 kHz", 5000}, {"2 mHz", 500}, {"12.5 kHz", 80000},
              {"100", 10000000}, {"1 GHz", 1}, {"100MHz", 10}, {" 1 MHz ", 1000}, {"0.5 Hz", 2000000000}};
  for (const auto& c : good) EXPECT_EQ(PeriodNsOfRate(ParseRate(c.text), c.text), c.ns) << c.text;

  try {
    PeriodNsOfRate(ParseRate("3 MHz"), "3 MHz");
    FAIL();
  } catch (const FileError& e) {
    EXPECT_STREQ(e.what(), "samplerate 3 MHz is not a whole number of nanoseconds per sample");
  }
  for (const char* bad : {"", "MHz", "abc", "5 THz", "1..2 kHz", "99999999999999999999 Hz"}) {
    EXPECT_THROW(ParseRate(bad), FileError) << bad;
  }
  EXPECT_THROW(PeriodNsOfRate(ParseRate("0 Hz"), "0 Hz"), FileError);
  EXPECT_THROW(PeriodNsOfRate(ParseRate("0.1 Hz"), "0.1 Hz"), FileError);  // 10 s: beyond 32 bits of ns
}

TEST(Interchange, RateAndPeriodTexts) {
  EXPECT_EQ(RateText(50000000), "50 MHz");
  EXPECT_EQ(RateText(200000), "200 kHz");
  EXPECT_EQ(RateText(100), "100 Hz");
  EXPECT_EQ(RateText(1000000000), "1 GHz");
  EXPECT_EQ(PeriodText(20), "20ns");
  EXPECT_EQ(PeriodText(125), "125ns");
  EXPECT_EQ(PeriodText(1000), "1us");
  EXPECT_EQ(PeriodText(10000000), "10ms");
  EXPECT_EQ(ParsePeriodText("20ns"), 20u);
  EXPECT_EQ(ParsePeriodText("125 ns"), 125u);
  EXPECT_EQ(ParsePeriodText("5us"), 5000u);
  EXPECT_EQ(ParsePeriodText("10ms"), 10000000u);
  for (const char* bad : {"", "20", "0ns", "5xs", "-1us", "5s0", "9999s"}) {
    EXPECT_THROW(ParsePeriodText(bad), ConversionError) << bad;
  }
}

TEST(Interchange, RawWordsNeedAPeriodAndAreCutToTheSampleMemory) {
  EXPECT_THROW(ReadRawWords({1, 2}, {}), FileError);
  EXPECT_THROW(ReadRawWords({1, 2, 3}, {20}), FileError);
  EXPECT_THROW(ReadRawWords({}, {20}), FileError);

  std::vector<uint8_t> bytes(size_t(kSampleWords + 5) * 2);
  bytes[0] = 0x34;
  bytes[1] = 0x12;
  bytes[2 * (kSampleWords - 1)] = 0xFF;
  const ImportedCapture in = ReadRawWords(bytes, {40});
  ASSERT_EQ(in.Samples.size(), kSampleWords);
  EXPECT_EQ(in.Samples[0], 0x1234);
  EXPECT_EQ(in.Samples.back(), 0x00FF);
  EXPECT_EQ(in.SamplesInFile, kSampleWords + 5);
  EXPECT_EQ(in.PeriodNs, 40u);
  ASSERT_EQ(in.Notes.size(), 1u);
  EXPECT_EQ(in.Notes[0], "the file holds 524293 samples; reading the first 524288");
}

TEST(Interchange, ApplyImportReplacesTheWholeCaptureState) {
  CaptureState st;
  st.Channels.ChnGrp[2] = 1;
  st.Channels.GrpName[0] = "BUS";
  st.Channels.GrpChnCount[0] = 1;
  st.Trigger.TrigEnMask = 5;
  st.TrigPst = 8192;
  st.SampleBuf[3000] = 0xAAAA;

  ImportedCapture in;
  in.Samples = {1, 2, 3};
  in.PeriodNs = 125;
  in.Channels = 2;
  in.Names[0] = "SCL";
  ApplyImport(in, st, false);
  EXPECT_EQ(st.AddrEnd, 2u);
  EXPECT_EQ(st.SampleBuf[2], 3);
  EXPECT_EQ(st.SampleBuf[3000], 0);
  EXPECT_EQ(st.Channels.ChnName[0], "SCL");
  EXPECT_EQ(st.Channels.ChnName[1], "Channel");
  EXPECT_EQ(st.Channels.ChnValid[1], 1);
  EXPECT_EQ(st.Channels.ChnValid[2], 0);
  EXPECT_EQ(st.Channels.ChnGrp[2], 0);
  EXPECT_EQ(st.Channels.GrpName[0], "");
  EXPECT_EQ(st.Trigger.TrigEnMask, 0);
  EXPECT_EQ(st.TrigPst, 0u);
  EXPECT_EQ(st.SamplePeriodNs, 125u);
  EXPECT_EQ(st.CapturePeriodIndex, -1);  // 125 ns is no entry of the box

  // Whole K samples for the window: the last sample is repeated.
  in.PeriodNs = 20;
  ApplyImport(in, st, true);
  EXPECT_EQ(st.AddrEnd, 1023u);
  EXPECT_EQ(st.SampleBuf[1023], 3);
  EXPECT_EQ(st.SampleBuf[1024], 0);
  EXPECT_EQ(st.CapturePeriodIndex, 1);
}

TEST(Interchange, ImportedNamesAreCutAndLoseOurLabelPrefix) {
  EXPECT_EQ(ImportedName("03.Channel", 2), "Channel");
  EXPECT_EQ(ImportedName("03.Channel", 3), "03.Chann");  // another channel's number stays
  EXPECT_EQ(ImportedName("  SDA\t", 0), "SDA");
  EXPECT_EQ(ImportedName("a\x01\x7f" "b", 0), "ab");
  EXPECT_EQ(ImportedName("时钟信号线数据线路", 0), "时钟信号线数据线");  // 8 characters
}

}  // namespace
}  // namespace zv
