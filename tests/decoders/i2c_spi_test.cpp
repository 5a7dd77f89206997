// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// I2C and SPI decoders: lines, spans and the double-click rule of each, the
// conditions inside bytes, and the channel checks.
#include <gtest/gtest.h>

#include "decoders/i2c.h"
#include "decoders/spi.h"
#include "tests/decoders/signals.h"

namespace zv {
namespace {

using test::I2cWriter;
using test::SpiWriter;
using test::Wave;

std::string Pos(uint32_t i) { return FormatPosition(i, 20); }

TEST(I2c, WriteOf0x50And0x12GivesEightLinesAndSpans) {
  Wave w(1200);
  I2cWriter m{w, 0, 1, 10, 50};
  m.Start();
  const size_t byte1 = m.at;
  m.Byte(0xA0, true);
  m.Byte(0x12, true);
  m.Stop();
  const I2cResult r = DecodeI2c(w.Input(20), {});
  const auto t = r.Lines.Lines();
  ASSERT_EQ(t.size(), 8u);
  ASSERT_EQ(r.Spans.size(), 8u);
  EXPECT_EQ(t[0], "解码开始：" + Pos(0));
  EXPECT_EQ(t[1], "Start              @ " + Pos(70));  // SDA falls while SCL high
  // First bit's SCL rise at byte1 + 10, eighth bit's SCL fall at byte1 + 8 * 40.
  EXPECT_EQ(t[2], "Data = 0xA0 @ " + Pos(uint32_t(byte1 + 310)));
  EXPECT_EQ(r.Spans[2], (DecodeSpan{uint32_t(byte1 + 10), uint32_t(byte1 + 310)}));
  EXPECT_EQ(t[3], "ACK              @ " + Pos(uint32_t(byte1 + 330)));  // ninth clock's rise
  EXPECT_EQ(r.Spans[3], (DecodeSpan{uint32_t(byte1 + 330), uint32_t(byte1 + 350)}));
  EXPECT_EQ(t[4].substr(0, 14), "Data = 0x12 @ ");
  EXPECT_EQ(t[5].substr(0, 19), "ACK              @ ");
  EXPECT_EQ(t[6], "Stop              @ " + Pos(uint32_t(m.at - 20)));
  EXPECT_EQ(t[7], "解码结束：" + Pos(1199));
  EXPECT_EQ(r.Spans[0], (DecodeSpan{0, 1199}));
  EXPECT_EQ(r.Spans[7], (DecodeSpan{0, 1199}));
  for (long k = 0; k < 8; ++k) EXPECT_EQ(JumpToSpan(r, k), r.Spans[size_t(k)]);
  ASSERT_EQ(r.Items.size(), 6u);
  EXPECT_EQ(r.Items[1].What, I2cItem::Kind::Byte);
  EXPECT_EQ(r.Items[1].Value, 0xA0);
}

TEST(I2c, NackRepeatedStartInsideAByteAndStopDuringTheAcknowledgeClock) {
  Wave w(2000);
  I2cWriter m{w, 0, 1, 10, 50};
  m.Start();
  m.Byte(0x91, false);  // NACK
  for (int i = 0; i < 3; ++i) m.Bit(true);
  // SDA falls while SCL is high in the middle of the byte: repeated start.
  m.Level(1, true);
  m.at += 10;
  m.Level(0, true);
  m.at += 10;
  m.Level(1, false);
  const uint32_t restart = uint32_t(m.at);
  m.at += 10;
  m.Level(0, false);
  m.at += 10;
  m.Byte(0x5A, true);
  for (int i = 0; i < 8; ++i) m.Bit(false);
  // Acknowledge clock: SCL up with SDA low, then SDA rises while SCL is high:
  // the ACK read at the rising edge, then the stop.
  m.Level(1, false);
  m.at += 10;
  m.Level(0, true);
  const uint32_t ackRise = uint32_t(m.at);
  m.at += 10;
  m.Level(1, true);
  const uint32_t stopInAck = uint32_t(m.at);
  const I2cResult r = DecodeI2c(w.Input(20), {});
  std::vector<I2cItem::Kind> kinds;
  for (const I2cItem& i : r.Items) kinds.push_back(i.What);
  using K = I2cItem::Kind;
  EXPECT_EQ(kinds,
            (std::vector<K>{K::Start, K::Byte, K::Nack, K::ReStart, K::Byte, K::Ack, K::Byte, K::Ack, K::StopInAck}));
  const auto t = r.Lines.Lines();
  EXPECT_EQ(t[3].substr(0, 18), "NACK            @ ");
  EXPECT_EQ(t[4], "ReStart         @ " + Pos(restart));
  EXPECT_EQ(r.Items[4].Value, 0x5A);
  EXPECT_EQ(r.Items[6].Value, 0x00);
  EXPECT_EQ(t[8], "ACK              @ " + Pos(ackRise));
  EXPECT_EQ(r.Spans[8], (DecodeSpan{ackRise, stopInAck}));  // the clock ends with the stop
  EXPECT_EQ(t[9], "Stop: " + Pos(stopInAck));
  EXPECT_EQ(t.size(), 11u);
}

// The acknowledge clock ended by a condition while it is high: its ACK or
// NACK, then the condition.
TEST(I2c, ConditionDuringTheAcknowledgeClockFollowsItsAcknowledge) {
  using K = I2cItem::Kind;
  struct Row {
    const char* name;
    bool ack;
    bool sdaEnd;  // SDA's level after it moves while SCL is high
    std::vector<K> tail;
  };
  const std::vector<Row> rows = {
      {"ACK, then SDA rises: stop", true, true, {K::Ack, K::StopInAck}},
      {"NACK, then SDA falls: repeated start", false, false, {K::Nack, K::ReStart}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Wave w(1000);
    I2cWriter m{w, 0, 1, 10, 50};
    m.Start();
    for (int i = 0; i < 8; ++i) m.Bit(i % 2 == 0);
    m.Level(1, !row.ack);
    m.at += 10;
    m.Level(0, true);
    const uint32_t rise = uint32_t(m.at);
    m.at += 10;
    m.Level(1, row.sdaEnd);
    const uint32_t cond = uint32_t(m.at);
    const I2cResult r = DecodeI2c(w.Input(20), {});
    ASSERT_EQ(r.Items.size(), 4u);
    EXPECT_EQ(r.Items[1].Value, 0xAA);
    EXPECT_EQ(r.Items[2].What, row.tail[0]);
    EXPECT_EQ(r.Items[2].Start, rise);
    EXPECT_EQ(r.Items[2].End, cond);
    EXPECT_EQ(r.Items[3].What, row.tail[1]);
    EXPECT_EQ(r.Items[3].Start, cond);
  }
}

TEST(I2c, SdaFallingRightAfterSclRoseIsNoStartAndOneChannelIsRefused) {
  Wave w(200);
  w.From(0, 0, false);
  w.From(0, 50, true);
  w.From(1, 50, false);  // both change at one sample: SCL was low before
  const I2cResult r = DecodeI2c(w.Input(20), {});
  EXPECT_EQ(r.Lines.Size(), 2u);
  try {
    DecodeI2c(w.Input(20), {3, 3});
    ADD_FAILURE() << "not refused";
  } catch (const DecodeRefused& e) { EXPECT_STREQ(e.what(), "SCL与SDA不能设置为同一通道"); }
}

TEST(Spi, MsbAndLsbFirstOnTheRisingEdge) {
  Wave w(1000, 0);
  w.From(0, 0, true);  // CS high
  SpiWriter m{w, 0, 1, 2, 3, 10, 100};
  m.Select(true);
  const size_t first = m.at + 10;
  m.Word(0x3C, 0xA5);
  const SpiResult msb = DecodeSpi(w.Input(20), {});
  auto t = msb.Lines.Lines();
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[0], "解码开始：" + Pos(0));
  EXPECT_EQ(t[1], "Data Start:" + Pos(uint32_t(first)));
  EXPECT_EQ(t[2], "Data End:" + Pos(uint32_t(first + 140)));
  EXPECT_EQ(t[3], "MISO = 0x3C");
  EXPECT_EQ(t[4], "MOSI = 0xA5");
  EXPECT_EQ(t[5], "解码结束：" + Pos(999));
  EXPECT_EQ(msb.Spans, (std::vector<DecodeSpan>{{0, 999}, {uint32_t(first), uint32_t(first + 140)}}));
  for (long k : {0L, 5L}) EXPECT_EQ(JumpToSpan(msb, k), msb.Spans[0]);
  for (long k = 1; k <= 4; ++k) EXPECT_EQ(JumpToSpan(msb, k), msb.Spans[1]);

  SpiOptions lsb;
  lsb.MsbFirst = false;
  t = DecodeSpi(w.Input(20), lsb).Lines.Lines();
  EXPECT_EQ(t[3], "MISO = 0x3C");  // 00111100 reversed is itself
  EXPECT_EQ(t[4], "MOSI = 0xA5");  // so is 10100101
  Wave one(1000, 0);
  one.From(0, 0, true);
  SpiWriter o{one, 0, 1, 2, 3, 10, 100};
  o.Select(true);
  o.Word(0x01, 0x80);
  EXPECT_EQ(DecodeSpi(one.Input(20), lsb).Lines.Line(3), "MISO = 0x80");
  EXPECT_EQ(DecodeSpi(one.Input(20), lsb).Lines.Line(4), "MOSI = 0x01");
}

TEST(Spi, CsDropsAPartWordSixteenEdgesGiveTwoWordsFallingEdgeMode) {
  Wave w(3000, 0);
  w.From(0, 0, true);
  SpiWriter m{w, 0, 1, 2, 3, 10, 100};
  m.Select(true);
  m.Word(0xFF, 0xFF, 5);  // five bits, then CS high: dropped
  m.Select(false);
  m.Select(true);
  const size_t first = m.at + 10;
  m.Word(0x12, 0x34);
  m.Word(0x56, 0x78);
  m.at += 10;
  m.Select(false);
  const SpiResult r = DecodeSpi(w.Input(20), {});
  ASSERT_EQ(r.Words.size(), 2u);
  EXPECT_EQ(r.Lines.Size(), 10u);
  EXPECT_EQ(r.Words[0].Start, first);
  EXPECT_EQ(r.Words[0].Miso, 0x12);
  EXPECT_EQ(r.Words[1].Mosi, 0x78);
  EXPECT_EQ(JumpToSpan(r, 8), r.Spans[2]);  // line k -> entry (k - 1) / 4 + 1
  // On the falling edge: the same sixteen edges, each word one edge later.
  SpiOptions fall;
  fall.RisingEdge = false;
  const SpiResult f = DecodeSpi(w.Input(20), fall);
  ASSERT_EQ(f.Words.size(), 2u);
  EXPECT_EQ(f.Words[0].Start, first + 10);
}

TEST(Spi, EdgeAtTheRangesFirstSampleIsNotTakenAndFourEqualChannelsAreRefused) {
  Wave w(400, 0);
  SpiWriter m{w, 0, 1, 2, 3, 10, 0};
  w.From(1, 0, true);  // SCK high from sample 0: no edge there
  for (int i = 0; i < 8; ++i) {
    w.From(1, 15 + 20 * size_t(i), false);
    w.From(1, 25 + 20 * size_t(i), true);
  }
  EXPECT_EQ(DecodeSpi(w.Input(20), {}).Words.size(), 1u);
  EXPECT_THROW(DecodeSpi(w.Input(20), {5, 5, 5, 5}), DecodeRefused);
  EXPECT_NO_THROW(DecodeSpi(w.Input(20), {0, 0, 2, 3}));  // CS and SCK on one channel
  EXPECT_NO_THROW(DecodeSpi(w.Input(20), {0, 1, 2, 2}));  // MISO and MOSI on one channel
  (void)m;
}

}  // namespace
}  // namespace zv
