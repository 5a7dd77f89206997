// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Rates, periods, raw sample words and how an imported capture becomes the
// capture state.
#include "files/interchange.h"

#include <gtest/gtest.h>

#include "common/capture_edit.h"
#include "files/sigrok_session.h"
#include "files/vcd.h"
#include "model/errors.h"

namespace zv {
namespace {

std::vector<uint8_t> AsBytes(const std::string& s) { return {s.begin(), s.end()}; }

// Checks the steps that turn foreign data into a capture: rate and period text into an exact
// sample rate, raw bytes into 16-bit sample words, and an ImportedCapture into a CaptureState.
// Expected rates are given as fractions of picoseconds, so a rate with no whole number of
// nanoseconds is still compared exactly. Bad input must end in an exception, FileError for rates
// and raw data and ConversionError for period text. The tests share no state.
TEST(Interchange, RatesGiveExactPeriods) {
  const struct {
    const char* text;
    // The period as numerator and denominator: 12 MHz gives 10^12 / 12,000,000 = 250000/3 ps,
    // which no whole number can hold.
    uint64_t psNum, psDen;
  } good[] = {{"8 MHz", 125000, 1},      {"25 MHz", 40000, 1},         {"200 kHz", 5000000, 1}, {"2 mHz", 500000, 1},
              {"12.5 kHz", 80000000, 1}, {"100", 10000000000, 1},      {"1 GHz", 1000, 1},      {"100MHz", 10000, 1},
              {" 1 MHz ", 1000000, 1},   {"0.5 Hz", 2000000000000, 1}, {"16 MHz", 62500, 1},    {"12 MHz", 250000, 3},
              {"3 MHz", 1000000, 3},     {"32 MHz", 31250, 1},         {"6 MHz", 500000, 3}};
  for (const auto& c : good) {
    EXPECT_EQ(RateOf(ParseRate(c.text), c.text), SampleRate::OfPs(c.psNum, c.psDen)) << c.text;
  }
  // The last text is too large for 64 bits, so it must be refused rather than wrap to some smaller
  // rate.
  for (const char* bad : {"", "MHz", "abc", "5 THz", "1..2 kHz", "99999999999999999999 Hz"}) {
    EXPECT_THROW(ParseRate(bad), FileError) << bad;
  }
  EXPECT_THROW(RateOf(ParseRate("0 Hz"), "0 Hz"), FileError);
  // 0.5 Hz above is 2,000,000,000 ns and still fits below 4,294,967,295.
  EXPECT_THROW(RateOf(ParseRate("0.1 Hz"), "0.1 Hz"), FileError);  // 10 s: beyond 32 bits of ns
}

// Slow and fast periods through both interchange formats: what a format
// holds reads back exactly, what it cannot hold is refused with the reason,
// periods under 1 ps are taken nowhere.
TEST(Interchange, LongAndShortPeriodsReadBackExactlyOrAreRefused) {
  CaptureState st;
  st.AddrEnd = 99;
  for (SamplePos k = 0; k < 100; ++k) test::Samples(st)[size_t(k)] = uint16_t((k * 7) % 5 == 0 ? 0x8001 : k % 3);
  const std::vector<uint16_t> words(test::Words(st).begin(), test::Words(st).begin() + 100);
  const struct {
    const char* period;
    bool session;  // a sigrok session holds it (whole Hz)
  } cases[] = {{"1.5s", false}, {"2.5s", false}, {"0.3Hz", false}, {"2s", false}, {"1s", true}, {"3ns", true}};
  for (const auto& c : cases) {
    const SampleRate rate = ParsePeriodText(c.period);
    const ImportedCapture vcd = ReadVcd(AsBytes(WriteVcd(st, rate)), {});
    EXPECT_EQ(vcd.Rate, rate) << c.period;
    EXPECT_EQ(test::StoreWords(vcd.Samples, 100), words) << c.period;
    if (c.session) {
      const ImportedCapture sr = ReadSigrokSession(WriteSigrokSession(st, rate), {});
      EXPECT_EQ(sr.Rate.TimePs(1), rate.TimePs(1)) << c.period;
      EXPECT_EQ(test::StoreWords(sr.Samples, 100), words) << c.period;
    } else {
      try {
        WriteSigrokSession(st, rate);
        ADD_FAILURE() << c.period << " was written";
      } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("a sigrok session holds its rate in whole Hz: "), std::string::npos)
            << e.what();
      }
    }
  }
  // Under 1 ps: not as a period, a rate, a VCD's time base, nor written.
  EXPECT_THROW(ParsePeriodText("0.0001ns"), ConversionError);
  EXPECT_THROW(ParsePeriodText("2000GHz"), ConversionError);
  EXPECT_THROW(RateOf(ParseRate("2000 GHz"), "2000 GHz"), FileError);
  EXPECT_EQ(ParsePeriodText("0.001ns"), SampleRate::OfPs(1));
  const SampleRate tenthPs = SampleRate::OfPs(1, 10);
  EXPECT_THROW(WriteVcd(st, tenthPs), FileError);
  EXPECT_THROW(WriteSigrokSession(st, tenthPs), FileError);
  EXPECT_THROW(ReadVcd(AsBytes("$timescale 100 fs $end $var wire 1 ! a $end $enddefinitions $end #0 1! #1 0!"), {}),
               FileError);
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
  EXPECT_EQ(ParsePeriodText("62.5ns"), SampleRate::OfPs(62500));
  EXPECT_EQ(ParsePeriodText("16MHz"), SampleRate::OfPs(62500));
  EXPECT_EQ(ParsePeriodText("12 MHz"), SampleRate::OfPs(250000, 3));
  EXPECT_EQ(PeriodText(SampleRate::OfPs(62500)), "62.5ns");
  EXPECT_EQ(RateAndPeriodText(SampleRate::OfPs(62500)), "16 MHz (62.5ns)");
  // Only the printed frequency is rounded, to six decimals; the period beside it stays exact.
  EXPECT_EQ(RateAndPeriodText(SampleRate(30)), "33.333333 MHz (30ns)");
  for (const char* bad : {"", "20", "0ns", "5xs", "-1us", "5s0", "9999s", ".5ns", "0 MHz", "5 xHz"}) {
    EXPECT_THROW(ParsePeriodText(bad), ConversionError) << bad;
  }
}

TEST(Interchange, RawWordsNeedAPeriodAndAreTakenWhole) {
  EXPECT_THROW(ReadRawWords({1, 2}, {}), FileError);
  EXPECT_THROW(ReadRawWords({1, 2, 3}, {20}), FileError);
  EXPECT_THROW(ReadRawWords({}, {20}), FileError);

  std::vector<uint8_t> bytes(size_t(kSampleWords + 5) * 2);
  bytes[0] = 0x34;
  bytes[1] = 0x12;
  bytes[2 * (kSampleWords - 1)] = 0xFF;
  const ImportedCapture in = ReadRawWords(bytes, {40});
  ASSERT_EQ(in.Samples.Length(), kSampleWords + 5);  // every word, past the analyser's memory too
  EXPECT_EQ(in.Samples.At(0), 0x1234);
  EXPECT_EQ(in.Samples.At(kSampleWords - 1), 0x00FF);
  EXPECT_EQ(in.Samples.At(in.Samples.Length() - 1), 0);
  EXPECT_EQ(in.Rate.Ns(), 40u);
  EXPECT_TRUE(in.Notes.empty());
  // An idle capture costs its blocks: it fits where its words would not.
  EXPECT_EQ(ReadRawWords(bytes, {40, 1 << 20}).Samples.Length(), kSampleWords + 5);
  // Words that change at every sample cost 2 bytes each: more than the
  // memory there is, refused before they are taken.
  for (size_t i = 0; i < bytes.size(); i += 2) bytes[i] = uint8_t(i & 2 ? 0xFF : 0);
  try {
    ReadRawWords(bytes, {40, 1 << 20});
    ADD_FAILURE();
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "the capture holds 524293 samples and needs 2 MiB of memory; 1 MiB are available");
  }
}

TEST(Interchange, AnImportBecomesAWholeCaptureOfTheFile) {
  CaptureState st;
  st.Channels.ChnGrp[2] = 1;
  st.Channels.GrpName[0] = "BUS";
  st.Channels.GrpChnCount[0] = 1;
  st.Trigger.TrigEnMask = 5;
  st.TrigPst = 8192;
  test::Samples(st)[3000] = 0xAAAA;

  ImportedCapture in;
  in.Samples = SampleStore::Flat({1, 2, 3});
  in.Rate = 125;
  in.Channels = 2;
  in.Names[0] = "SCL";
  ImportedCapture again = in;
  const Capture c = CaptureOfImport(std::move(in), false);
  EXPECT_EQ(c.AddrEnd, 2u);
  EXPECT_EQ(c.At(2), 3);
  EXPECT_EQ(c.At(3000), 0);  // the rest of the memory zero
  EXPECT_EQ(c.Channels.ChnName[0], "SCL");
  EXPECT_EQ(c.Channels.ChnName[1], "Channel");
  EXPECT_EQ(c.Channels.ChnValid[1], 1);
  EXPECT_EQ(c.Channels.ChnValid[2], 0);
  EXPECT_EQ(c.Channels.ChnGrp[2], 0);
  EXPECT_EQ(c.Channels.GrpName[0], "");
  EXPECT_EQ(c.Trigger.TrigEnMask, 0);
  EXPECT_EQ(c.TrigPst, 0u);
  EXPECT_EQ(c.Rate.Ns(), 125u);
  EXPECT_EQ(c.Source, CaptureSource::File);
  EXPECT_EQ(PeriodIndexOf(c), -1);  // 125 ns is no entry of the box

  // Whole K samples for the window: the last sample is repeated.
  again.Rate = 20;
  const Capture k = CaptureOfImport(std::move(again), true);
  EXPECT_EQ(k.AddrEnd, 1023u);
  EXPECT_EQ(k.At(1023), 3);
  EXPECT_EQ(k.At(1024), 0);
  EXPECT_EQ(PeriodIndexOf(k), 1);
}

TEST(Interchange, ImportedNamesAreCutAndLoseOurLabelPrefix) {
  // The prefix counts channels from 1, so "03." belongs to index 2 and is dropped only there.
  EXPECT_EQ(ImportedName("03.Channel", 2), "Channel");
  EXPECT_EQ(ImportedName("03.Channel", 3), "03.Chann");  // another channel's number stays
  EXPECT_EQ(ImportedName("  SDA\t", 0), "SDA");
  EXPECT_EQ(ImportedName("a\x01\x7f"
                         "b",
                         0),
            "ab");
  // The limit counts characters, not bytes: the eight kept here take 24 bytes in UTF-8.
  EXPECT_EQ(ImportedName("时钟信号线数据线路", 0), "时钟信号线数据线");  // 8 characters
}

}  // namespace
}  // namespace zv
