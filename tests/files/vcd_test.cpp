// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Value Change Dump: our writer's text, reading it back at every period, and
// dumps of other tools, damaged or oversized.
#include "files/vcd.h"

#include <gtest/gtest.h>

#include "common/capture_edit.h"
#include "model/errors.h"
#include "model/sample_period.h"

namespace zv {
namespace {

// The span points into the string's own storage. A temporary passed inside a ReadVcd call lives
// until that full expression ends, but a span kept longer than its string would dangle.
std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

CaptureState SmallCapture() {
  CaptureState st;
  st.AddrEnd = 3;
  for (int i = 0; i < kChannels; ++i) st.Channels.ChnValid[i] = 0;
  st.Channels.ChnValid[0] = 1;
  st.Channels.ChnName[0] = "CLK";
  // Bus "ADDR" of channels 2, 3 and 5 (2 is bit 0).
  for (int c : {1, 2, 4}) st.Channels.ChnGrp[c] = 1;
  st.Channels.GrpName[0] = "ADDR";
  st.Channels.GrpChnCount[0] = 3;
  test::Samples(st)[0] = 0x0000;
  test::Samples(st)[1] = 0x0001 | 0x0002 | 0x0010;           // CLK high, bus 0b101
  test::Samples(st)[2] = 0x0001 | 0x0002 | 0x0010 | 0x0008;  // channel 4: neither shown nor on the bus
  test::Samples(st)[3] = 0x0004;                             // CLK low, bus 0b010
  return st;
}

TEST(Vcd, WriterNamesRowsAsTheLabelColumnAndDumpsChangesOnly) {
  // At 20 ns per sample and a 10 ns unit, sample k stands at #2k: the changes at samples 1 and 3
  // give #2 and #6. The closing #8 is the end of sample 3, without which the length of the last
  // value would be lost.
  EXPECT_EQ(WriteVcd(SmallCapture(), 20),
            "$version Zorvane $end\n"
            "$comment\n  Acquisition with 4/16 channels at 50 MHz\n$end\n"
            "$timescale 10 ns $end\n"
            "$scope module zorvane $end\n"
            "$var wire 1 ! 01.CLK $end\n"
            "$var wire 3 \" ADDR $end\n"
            "$upscope $end\n$enddefinitions $end\n"
            "#0\n$dumpvars\n0!\nb000 \"\n$end\n"
            "#2\n1!\nb101 \"\n"
            "#6\n0!\nb010 \"\n"
            "#8\n");
}

TEST(Vcd, EveryPeriodOfTheBoxReadsBackTheSameSamples) {
  CaptureState st;
  st.AddrEnd = 2047;
  for (uint32_t k = 0; k <= st.AddrEnd; ++k) test::Samples(st)[k] = uint16_t(k * 7919u ^ (k >> 3));
  for (const SamplePeriod& p : kSamplePeriods) {
    if (p.External) continue;
    const std::string text = WriteVcd(st, p.Ns);
    const ImportedCapture in = ReadVcd(Bytes(text), {});
    EXPECT_EQ(in.Rate.Ns(), p.Ns) << p.Text;
    ASSERT_EQ(in.Samples.Length(), 2048u) << p.Text;
    EXPECT_TRUE(test::SameWords(in.Samples, test::Words(st))) << p.Text;
    EXPECT_EQ(in.Channels, 16);
    EXPECT_EQ(in.Names[4], "Channel");
    EXPECT_TRUE(in.Notes.empty());
  }
  // A period that is no rate of whole Hz still comes back, through the time stamps.
  const ImportedCapture in = ReadVcd(Bytes(WriteVcd(st, 30)), {});
  EXPECT_EQ(in.Rate.Ns(), 30u);
  EXPECT_TRUE(test::SameWords(in.Samples, test::Words(st)));
}

TEST(Vcd, AnyRateIsWrittenInAUnitThatHoldsItAndReadsBackExactly) {
  // 62.5 ns: 625 units of 100 ps; the comment names the rate.
  const std::string v16 = WriteVcd(SmallCapture(), SampleRate::OfHz(16000000));
  EXPECT_NE(v16.find("channels at 16 MHz\n$end\n$timescale 100 ps $end\n"), std::string::npos) << v16;
  EXPECT_NE(v16.find("#625\n1!\n"), std::string::npos);
  EXPECT_NE(v16.find("#1875\n0!\n"), std::string::npos);

  CaptureState st;
  st.AddrEnd = 4095;
  for (uint32_t k = 0; k <= st.AddrEnd; ++k) test::Samples(st)[k] = uint16_t(k * 7919u ^ (k >> 3));
  for (uint64_t hz : {16000000ull, 12000000ull, 24000000ull, 32000000ull, 6000000ull}) {
    SCOPED_TRACE(hz);
    const ImportedCapture in = ReadVcd(Bytes(WriteVcd(st, SampleRate::OfHz(hz))), {});
    EXPECT_EQ(in.Rate, SampleRate::OfHz(hz));
    ASSERT_EQ(in.Samples.Length(), 4096u);
    EXPECT_TRUE(test::SameWords(in.Samples, test::Words(st)));
  }
  // 12 MHz has no unit that divides it: ps, each time rounded (sample 1 at 83.333 ns).
  const std::string v12 = WriteVcd(SmallCapture(), SampleRate::OfHz(12000000));
  EXPECT_NE(v12.find("channels at 12 MHz\n$end\n$timescale 1 ps $end\n"), std::string::npos) << v12;
  EXPECT_NE(v12.find("#83333\n1!\n"), std::string::npos);
  EXPECT_NE(v12.find("#250000\n0!\n"), std::string::npos);
}

TEST(Vcd, NamesAReferenceCannotHoldAreReplaced) {
  CaptureState st = SmallCapture();
  // Vertical tab, form feed and space would each split the name into several words of the $var
  // line; each becomes one underscore.
  st.Channels.ChnName[0] = "a\vb\fc d";
  // Left as it is, this name would close the $var declaration early.
  st.Channels.GrpName[0] = "$end";
  const std::string text = WriteVcd(st, 20);
  EXPECT_NE(text.find("$var wire 1 ! 01.a_b_c_d $end\n"), std::string::npos) << text;
  EXPECT_NE(text.find("$var wire 3 \" _end $end\n"), std::string::npos) << text;
  const ImportedCapture in = ReadVcd(Bytes(text), {});
  EXPECT_EQ(in.Channels, 4);
  // A bus comes back as one channel per bit, lowest bit first, after the single channel CLK.
  EXPECT_EQ(in.Names[1], "_end[0]");
}

TEST(Vcd, OurPeriodIsStatedSoChangesOnEvenSamplesKeepEverySample) {
  // Every change on an even sample: the time stamps' divisor is twice the
  // period, and only the stated period gives back every sample.
  CaptureState st;
  st.AddrEnd = 4095;
  for (uint32_t k = 0; k <= st.AddrEnd; ++k) test::Samples(st)[k] = uint16_t((k / 2) * 40503u);
  for (const uint32_t ns : {3u, 20u, 0u}) {
    SCOPED_TRACE(ns);
    const ImportedCapture in = ReadVcd(Bytes(WriteVcd(st, ns)), {});
    EXPECT_EQ(in.Rate.Ns(), ns == 0 ? 1u : ns);  // the external clock: one ns per sample
    ASSERT_EQ(in.Samples.Length(), 4096u);
    EXPECT_TRUE(test::SameWords(in.Samples, test::Words(st)));
  }
  // A dump of another tool without the comment keeps the divisor.
  std::string foreign = WriteVcd(st, 3);
  const size_t a = foreign.find("$comment"), b = foreign.find("$end", a) + 5;
  foreign.erase(a, b - a);
  const ImportedCapture in = ReadVcd(Bytes(foreign), {});
  EXPECT_EQ(in.Rate.Ns(), 6u);
  EXPECT_EQ(in.Samples.Length(), 2048u);
}

TEST(Vcd, ReaderTakesDumpsOfOtherTools) {
  // No rate comment: the period is the timescale times the time stamps' common step.
  const std::string gtk =
      "$date today $end $timescale 1ps $end\n$scope module top $end\n"
      "$var reg 1 a clk $end\n$var wire 2 b# data [1:0] $end\n$var real 64 r level $end\n"
      "$upscope $end $enddefinitions $end\n"
      "$dumpvars 0a bx b# r1.5 r $end\n#0\n#40000 1a b10 b#\n#80000 0a b1 b# za\n#120000 1a\n";
  const ImportedCapture in = ReadVcd(Bytes(gtk), {});
  EXPECT_EQ(in.Rate.Ns(), 40u);
  EXPECT_EQ(in.Channels, 3);
  EXPECT_EQ(in.Names[0], "clk");
  EXPECT_EQ(in.Names[1], "data[0]");
  EXPECT_EQ(in.Names[2], "data[1]");
  EXPECT_EQ(test::StoreWords(in.Samples), (std::vector<uint16_t>{0b000, 0b101, 0b010, 0b011}));

  // --period decides instead; a time between samples goes to the nearest.
  const ImportedCapture fine = ReadVcd(Bytes(gtk), {20});
  EXPECT_EQ(fine.Samples.Length(), 7u);
  EXPECT_EQ(fine.Samples.At(2), 0b101);
  EXPECT_EQ(
      ReadVcd(Bytes("$timescale 1 us $end $var wire 1 ! a $end $enddefinitions $end #0 1! #5"), {30}).Samples.Length(),
      167u);  // 5 us / 30 ns = 166.7
}

TEST(Vcd, LongDumpsAreReadWholeAndWideOnesNameWhatIsLeftOut) {
  // Three million samples, every one; a billion idle ones cost their
  // blocks (a few MiB), refused before anything is built where even those
  // do not fit.
  const ImportedCapture in = ReadVcd(Bytes("$timescale 1 ns $end $var wire 1 ! a $end $enddefinitions $end\n"
                                           "#0 1! #1 0! #3000000 1!\n"),
                                     {});
  ASSERT_EQ(in.Samples.Length(), 3000001u);
  EXPECT_EQ(in.Samples.At(0), 1);
  EXPECT_EQ(in.Samples.At(2999999), 0);
  EXPECT_EQ(in.Samples.At(in.Samples.Length() - 1), 1);
  EXPECT_TRUE(in.Notes.empty());
  const std::string billion =
      "$timescale 1 ns $end $var wire 1 ! a $end $enddefinitions $end\n#0 1! #1 0! #1000000000 1!\n";
  const ImportedCapture idle = ReadVcd(Bytes(billion), {SampleRate(), 64 << 20});
  ASSERT_EQ(idle.Samples.Length(), 1000000001u);
  EXPECT_EQ(idle.Samples.At(999999999), 0);
  EXPECT_EQ(idle.Samples.At(1000000000), 1);
  EXPECT_LT(idle.Samples.Bytes(), 4u << 20);
  EXPECT_THROW(ReadVcd(Bytes(billion), {SampleRate(), 1 << 20}), FileError);

  std::string wide = "$timescale 1 ns $end\n";
  for (int i = 0; i < 20; ++i)
    wide += "$var wire 1 " + std::string(1, char('A' + i)) + " s" + std::to_string(i) + " $end\n";
  wide += "$enddefinitions $end #0 1T 1A #1\n";
  const ImportedCapture w = ReadVcd(Bytes(wide), {});
  EXPECT_EQ(w.Channels, 16);
  EXPECT_EQ(w.ChannelsInFile, 20);
  EXPECT_EQ(test::StoreWords(w.Samples), (std::vector<uint16_t>{1}));
  ASSERT_EQ(w.Notes.size(), 1u);
  EXPECT_EQ(w.Notes[0].En, "the file has 20 signals; left out: 17 s16, 18 s17, 19 s18, 20 s19");
}

TEST(Vcd, DamagedDumpsGiveTheirReason) {
  // The value cases leave out $timescale and still reach their own error, so a missing one is not
  // refused first.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "not a VCD file: no $enddefinitions"},
      {"$var wire 1 ! a $end", "not a VCD file: no $enddefinitions"},
      {"$timescale 3 ns $end $enddefinitions $end", "damaged VCD file: bad $timescale '3 ns'"},
      {"$var wire 1 ! $end $enddefinitions $end", "damaged VCD file: bad $var 'wire 1 !'"},
      {"$var wire 0 ! a $end $enddefinitions $end", "damaged VCD file: bad variable width '0'"},
      {"$enddefinitions $end #0", "no logic signals in the VCD file"},
      {"$var wire 1 ! a $end $enddefinitions $end #0 #5", "no value changes in the VCD file"},
      {"$var wire 1 ! a $end $enddefinitions $end #5 1! #3 0!", "damaged VCD file: time stamps go backwards at #3"},
      {"$var wire 1 ! a $end $enddefinitions $end #99999999999999999999 1!", "damaged VCD file: time stamp too large"},
      {"$var wire 1 ! a $end $enddefinitions $end #1x 1!", "damaged VCD file: bad time stamp '1x'"},
      {"$var wire 1 ! a $end $enddefinitions $end #0 1! q", "damaged VCD file: 'q'"},
      {"$var wire 1 ! a $end $enddefinitions $end #0 b1", "damaged VCD file: value without identifier"},
      {"$comment open", "damaged VCD file: $comment without $end"},
  };
  for (const auto& c : cases) {
    // Only FileError is caught, and its text must match exactly. A dump that is accepted is
    // recorded as a failure and the loop goes on to the next case.
    try {
      ReadVcd(Bytes(c.text), {});
      ADD_FAILURE() << c.text;
    } catch (const FileError& e) { EXPECT_STREQ(e.what(), c.error) << c.text; }
  }
}

}  // namespace
}  // namespace zv
