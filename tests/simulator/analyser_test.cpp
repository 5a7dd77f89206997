// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The simulated analyser's command protocol, driven through the library's
// exports as the program drives it.
#include <malloc.h>

#include <algorithm>

#include "simulator/protocol.h"
#include "simulator/scenario.h"
#include "usblink/link_fixture.h"

namespace zorvane::linktest {
namespace {

using sim::StartCommand;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sends raw command packets to a simulated analyser and checks its replies, state and logs against
// the signal scenario. A typical test builds a StartCommand with Cmd, sends it with Start, moves
// the shared clock forward until the status query reports completion, then fetches the samples
// with ReadBack. Simulated time moves only as the tests set or advance it, so durations can be
// checked to the nanosecond, while instant completion removes the wait. The two log tests at the
// end drive a sim::Analyser of their own directly, without the fixture.
class Analyser : public LinkTest {
 protected:
  static bool Start(const StartCommand& cmd) {
    std::vector<uint8_t> p(16);
    sim::EncodeStart(cmd, p.data());
    return Command(p);
  }
  // Depth and trigger position are in units of 1024 samples. Depth is stored less one, so 512
  // becomes 511, and depthK must be at least 1. The masks default to zero, which means no trigger
  // channels.
  static StartCommand Cmd(uint32_t divider, uint16_t depthK, uint16_t trigK, uint16_t en = 0, uint16_t prev = 0,
                          uint16_t now = 0) {
    StartCommand c;
    c.divider = divider;
    c.depthMinus1 = uint16_t(depthK - 1);
    c.trigPos = trigK;
    c.enMask = en;
    c.prevMask = prev;
    c.nowMask = now;
    return c;
  }
  // Read-back of mode as the program asks for it: count = 2 x depth KiB.
  static std::vector<uint16_t> ReadBack(uint8_t mode, uint16_t depthK) {
    // A sample takes two bytes, so 1K samples are 2 KiB. Depth 512 gives a count of 1024, sent low
    // byte first as 00 04.
    const uint16_t count = uint16_t(2 * depthK);
    EXPECT_TRUE(Command({0xC2, mode, uint8_t(count), uint8_t(count >> 8)}));
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(Read(bytes, uint32_t(depthK) * 2048));
    std::vector<uint16_t> words(bytes.size() / 2);
    // Samples arrive low byte first: bytes AA 55 make the word 0x55AA.
    for (size_t k = 0; k < words.size(); ++k) words[k] = uint16_t(bytes[2 * k] | (bytes[2 * k + 1] << 8));
    return words;
  }
};

TEST_F(Analyser, VersionQueryAnswersNonzeroDefaultsAndSetVersions) {
  // The reply fills 512 bytes although only the first two are checked as versions.
  auto r = Query(0);
  EXPECT_EQ(r.size(), 512u);
  EXPECT_EQ(r[0], 0x12);
  EXPECT_EQ(r[1], 0x1A);
  analyser()->SetVersions(0x00, 0x00);
  r = Query(0);
  EXPECT_EQ(r[0], 0);
  EXPECT_EQ(r[1], 0);
}

TEST_F(Analyser, StartPacketIsDecoded) {
  // The program's start-up settings: 20 ns, no trigger, depth 512, trigger at 8K.
  ASSERT_TRUE(Command({0xC0, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x01, 0x08, 0x00, 0x54}));
  // Fields are little-endian: the divider is in bytes 1 to 3, the depth in bytes 11 and 12, and
  // the trigger position in bytes 13 and 14. FF 01 is 511, hence depth 512.
  EXPECT_EQ(analyser()->LastStart(), Cmd(2, 512, 8));
  ASSERT_TRUE(Command({0xC0, 0x40, 0x42, 0x0F, 0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A, 0, 0x00, 0x00, 0x00, 0x00, 0x54}));
  // Bytes 40 42 0F are 0x0F4240, or 1,000,000. The three masks follow in the order enable,
  // previous, now, and a zero depth field means 1K.
  EXPECT_EQ(analyser()->LastStart(), Cmd(1000000, 1, 0, 0x1234, 0x5678, 0x9ABC));
  // The divider counts steps of 10 ns, so 1,000,000 gives 10 ms.
  EXPECT_EQ(analyser()->Capture().periodNs, 10'000'000u);
}

TEST_F(Analyser, MalformedCommandsStall) {
  // Each entry breaks one rule, so a stall points to that rule. The other tests use the accepted
  // values: queries 0 and 1, read-back modes 0 to 4, and C4 with 01.
  const std::vector<std::vector<uint8_t>> bad = {
      {0xC0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x01, 0x08, 0x00, 0x55},  // end mark
      {0xC0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x01, 0x08, 0x00},        // 15 bytes
      {0xC0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x02, 0x00, 0x00, 0x54},  // depth 513K
      {0xC1, 0x02},
      {0xC4, 0x00},
      {0xC2, 0x05, 0x02, 0x00},
      {0xC2, 0x00, 0x02},
      {0xC3, 0x00}};
  for (const auto& cmd : bad) EXPECT_FALSE(Command(cmd)) << int(cmd[0]) << " len " << cmd.size();
  EXPECT_EQ(messages.size(), bad.size());
  EXPECT_EQ(messages[0], "WriteSetupPipe: WDU_Transfer() failed: error $30000009(\"LIBUSB_ERROR_PIPE\")");
  const auto log = analyser()->ControlLog();
  // Stalled commands are logged too, one entry each.
  ASSERT_EQ(log.size(), bad.size());
  EXPECT_TRUE(std::all_of(log.begin(), log.end(), [](const auto& r) { return r.stalled; }));
  // The rejected start packets must leave no trace as a last start.
  EXPECT_FALSE(analyser()->LastStart().has_value());
  // A request other than 40 B3 BA 00 00 00 stalls too.
  const uint8_t setup[8] = {0x40, 0xB4, 0xBA, 0x00, 0x00, 0x00, 0x02, 0x00};
  // The payload is a valid version query, so only the changed request byte can cause the refusal.
  const uint8_t query[2] = {0xC1, 0x00};
  EXPECT_EQ(USBSetupWrite(setup, 2, query), 0);
}

TEST_F(Analyser, StatusCompletesAfterTheCapturesDuration) {
  // Status 0x00 is idle, 0x01 is running, and bit 0x80 marks completion.
  EXPECT_EQ(Query(1)[0], 0x00);      // idle
  ASSERT_TRUE(Start(Cmd(2, 1, 0)));  // 1024 samples of 20 ns
  EXPECT_EQ(Query(1)[0], 0x01);
  // The capture lasts 1024 x 20 = 20,480 ns. The clock stops one nanosecond short of that, so the
  // next single step tests the exact boundary.
  clock->Advance(1024 * 20 - 1);
  EXPECT_EQ(Query(1)[0] & 0x80, 0);
  clock->Advance(1);
  EXPECT_EQ(Query(1)[0], 0x80);
  EXPECT_EQ(Query(1)[0], 0x80);  // stays complete
  ASSERT_TRUE(Command({0xC4, 0x01}));
  EXPECT_EQ(Query(1)[0], 0x00);  // stopped
}

TEST_F(Analyser, LongCapturesAreCappedAndInstantCompletionSkipsTheWait) {
  ASSERT_TRUE(Start(Cmd(1000000, 512, 0)));  // 512K samples of 10 ms: 87 minutes
  // The wait is capped at 1.5 s of simulated time, whatever the nominal duration. This step ends
  // one nanosecond before the cap.
  clock->Advance(1'499'999'999);
  EXPECT_EQ(Query(1)[0] & 0x80, 0);
  clock->Advance(1);
  EXPECT_EQ(Query(1)[0] & 0x80, 0x80);
  bus().SetInstantCompletion(true);
  ASSERT_TRUE(Start(Cmd(1000000, 512, 0)));
  // The same long capture is complete at the first query, with no clock advance.
  EXPECT_EQ(Query(1)[0] & 0x80, 0x80);
}

TEST_F(Analyser, ReadBackSizesFollowTheCount) {
  struct Case {
    uint16_t depthK;
    std::vector<uint32_t> transfers;
  };
  // A large reply is logged in pieces of 262,144 bytes: 512 x 2048 = 1,048,576 bytes makes four of
  // them, while 2048 bytes fit in one.
  const Case cases[] = {{1, {2048}}, {512, {262144, 262144, 262144, 262144}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depthK);
    // Without this the second case would also see the first one's transfers.
    analyser()->ClearLogs();
    const uint16_t count = uint16_t(2 * c.depthK);
    ASSERT_TRUE(Command({0xC2, 0x01, uint8_t(count), uint8_t(count >> 8)}));
    EXPECT_EQ(analyser()->PendingReplyBytes(), c.depthK * 2048u);
    std::vector<uint8_t> buf;
    ASSERT_TRUE(Read(buf, c.depthK * 2048u));
    EXPECT_EQ(analyser()->BulkReadLog(), c.transfers);
    EXPECT_EQ(analyser()->PendingReplyBytes(), 0u);
  }
}

TEST_F(Analyser, TestPatterns) {
  // Modes 1 to 4 return generated patterns and need no capture beforehand.
  EXPECT_EQ(ReadBack(1, 4), std::vector<uint16_t>(4096, 0x0000));
  EXPECT_EQ(ReadBack(2, 4), std::vector<uint16_t>(4096, 0xFFFF));
  EXPECT_EQ(ReadBack(3, 4), std::vector<uint16_t>(4096, 0x55AA));
  const auto counter = ReadBack(4, 512);
  ASSERT_EQ(counter.size(), 524288u);
  // The counter is 16 bits wide, so 524,288 words wrap it eight times. ASSERT stops at the first
  // mismatch instead of reporting each later word.
  for (size_t k = 0; k < counter.size(); ++k) ASSERT_EQ(counter[k], k % 65536) << k;
}

TEST_F(Analyser, CaptureIsTheScenarioSampledAtThePeriod) {
  clock->Set(12'345'678);
  ASSERT_TRUE(Start(Cmd(5, 16, 0)));  // 50 ns, no trigger channels: trigger at once
  // 16 x 1024 samples of 50 ns take 819,200 ns, exactly the time needed to complete.
  clock->Advance(16 * 1024 * 50);
  EXPECT_EQ(Query(1)[0], 0x80);
  const auto words = ReadBack(0, 16);
  const auto st = analyser()->Capture();
  // With trigger position 0 and no channels to match, the first sample is taken at the very time
  // of the start command.
  EXPECT_EQ(st.firstSampleNs, 12'345'678u);
  EXPECT_EQ(st.triggerIndex, 0u);
  for (size_t k = 0; k < words.size(); ++k) ASSERT_EQ(words[k], sim::scenario::At(12'345'678 + k * 50)) << k;
  // Mode 0 read-back must agree with the analyser's own view of its memory.
  EXPECT_EQ(analyser()->Memory(words.size()), words);
}

TEST_F(Analyser, ExternalClockSamplesOnItsEdges) {
  bus().SetInstantCompletion(true);
  clock->Set(1'234'567);
  struct Case {
    uint32_t divider;
    uint64_t firstNs;
    uint16_t ch8;
  };
  // Dividers 0 and 0xFFFFFF select the external clock's rising and falling edges. From 1,234,567
  // ns the next rising edge is at 1,235,000 and the next falling one at 1,235,500.
  const Case cases[] = {{0x000000, 1'235'000, 1}, {0xFFFFFF, 1'235'500, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.divider);
    ASSERT_TRUE(Start(Cmd(c.divider, 2, 0)));
    const auto words = ReadBack(0, 2);
    const auto st = analyser()->Capture();
    // The period is that of the 1 MHz clock, not one derived from the divider.
    EXPECT_EQ(st.periodNs, 1000u);
    EXPECT_EQ(st.firstSampleNs, c.firstNs);
    // Channel 8 carries the external clock itself.
    EXPECT_TRUE(std::all_of(words.begin(), words.end(), [&](uint16_t w) { return ((w >> 7) & 1) == c.ch8; }));
  }
}

TEST_F(Analyser, TriggerLandsAtTheTriggerPosition) {
  bus().SetInstantCompletion(true);
  struct Case {
    uint16_t en, prev, now;
    uint16_t trigK;
  };
  // Channel n is bit n - 1. In the I2C case the enable mask 0x6 covers channels 2 and 3: both must
  // be high before, and only channel 2 (0x2) after.
  const Case cases[] = {
      {1 << 10, 0, 1 << 10, 8},                 // ch11 rising
      {1, 1, 0, 4},                             // ch1 falling: a start bit
      {(1 << 2) | (1 << 1), 0x6, (1 << 1), 1},  // I2C START: SDA falls, SCL high
      {0xF000, 0xF000, 0x0000, 0},              // counter wraps 15 -> 0
      {1 << 11, 0, 1 << 11, 15},                // trigger at the last K
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.en);
    // Moving the clock makes each case start at a different point of the scenario.
    clock->Advance(777'777);
    ASSERT_TRUE(Start(Cmd(2, 16, c.trigK, c.en, c.prev, c.now)));
    EXPECT_EQ(Query(1)[0], 0x80);
    const auto w = ReadBack(0, 16);
    // Trigger position 8 puts the matching sample at index 8192.
    const size_t t = size_t(c.trigK) * 1024;
    const auto st = analyser()->Capture();
    EXPECT_EQ(st.triggerIndex, t);
    // At position 0 the sample before the trigger is not in memory, so it is computed from the
    // scenario one 20 ns period earlier.
    const uint16_t before = t ? w[t - 1] : sim::scenario::At(st.firstSampleNs - 20);
    EXPECT_EQ(before & c.en, c.prev & c.en);
    EXPECT_EQ(w[t] & c.en, c.now & c.en);
    // The first match once the pre-trigger part of the memory is full.
    const uint64_t k = (st.firstSampleNs - st.startNs) / 20 + t;
    // Here k is the trigger's sample number counted from the start command. The search begins at
    // t, because earlier matches do not count while the pre-trigger part fills, and at no less
    // than 1, because a match needs a preceding sample.
    for (uint64_t j = std::max<uint64_t>(t, 1); j < k; ++j) {
      const uint16_t p = sim::scenario::At(st.startNs + (j - 1) * 20), n = sim::scenario::At(st.startNs + j * 20);
      // XOR leaves a 1 where a sample differs from the wanted level, and the enable mask drops the
      // other channels. A trigger needs both results to be zero.
      ASSERT_FALSE(((p ^ c.prev) & c.en) == 0 && ((n ^ c.now) & c.en) == 0) << j;
    }
  }
}

TEST_F(Analyser, TriggerThatNeverOccursNeverCompletes) {
  bus().SetInstantCompletion(true);
  // ch8 falling while ch9 rises: ch9 changes only when ch8 rises.
  ASSERT_TRUE(Start(Cmd(1, 4, 1, 0x0180, 0x0080, 0x0100)));
  // Ten seconds is far beyond the 1.5 s cap, so neither the cap nor instant completion may end a
  // capture that has found no trigger.
  clock->Advance(10'000'000'000);
  EXPECT_EQ(Query(1)[0], 0x01);
  EXPECT_FALSE(analyser()->Capture().triggerFound);
}

TEST_F(Analyser, NewCommandDiscardsAnUnreadReply) {
  ASSERT_TRUE(Command({0xC1, 0x00}));
  // The second query replaces the version reply, which would have begun with 0x12, rather than
  // queueing behind it.
  ASSERT_TRUE(Command({0xC1, 0x01}));
  std::vector<uint8_t> r;
  ASSERT_TRUE(Read(r, 512));
  EXPECT_EQ(r[0], 0x00);  // the status, not the hardware version
  // Nothing is left after one 512-byte read, so the old reply was dropped and not merely delayed.
  EXPECT_EQ(analyser()->PendingReplyBytes(), 0u);
}

}  // namespace
}  // namespace zorvane::linktest

namespace zorvane::linktest {
namespace {

// A long run keeps the latest entries only: 100,000 commands and replies
// leave the logs at their bound.
TEST(AnalyserLogs, StayBoundedOverALongRun) {
  sim::Analyser a;
  const uint8_t setup[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x02, 0x00};
  uint8_t reply[512];
  for (int i = 0; i < 100000; ++i) {
    // The query alternates between version and status. The last index, 99,999, is odd, so the
    // newest control entry must be C1 01.
    const uint8_t query[2] = {0xC1, uint8_t(i & 1)};
    ASSERT_TRUE(a.Control(setup, query, 2, false));
    uint32_t n = 0;
    // Reading each reply adds an entry to the bulk read log, so that log is pushed past its bound
    // as well.
    ASSERT_EQ(a.BulkIn(sim::kPipeIn, reply, sizeof reply, &n), sim::Analyser::BulkResult::Ok);
    const uint8_t out[1] = {uint8_t(i)};
    ASSERT_EQ(a.BulkOut(sim::kPipeOut, out, 1), sim::Analyser::BulkResult::Ok);
  }
  const auto control = a.ControlLog();
  EXPECT_EQ(control.size(), sim::Analyser::kLogEntries);
  EXPECT_EQ(control.back().data, (std::vector<uint8_t>{0xC1, 0x01}));
  EXPECT_EQ(a.BulkReadLog().size(), sim::Analyser::kLogEntries);
  const auto out = a.BulkOutLog();
  ASSERT_EQ(out.size(), sim::Analyser::kLogEntries);
  // The byte is 99,999 modulo 256, or 159, which shows that the newest entries are the ones kept.
  EXPECT_EQ(out.back(), std::vector<uint8_t>{uint8_t(99999)});
}

TEST(SimAnalyserLog, BulkOutWritesKeepAFewKiBEach) {
  sim::Analyser a;
  const std::vector<uint8_t> big(1 << 20, 0x5A);
  // Large blocks may be mapped outside the heap, so mapped bytes (hblkhd) are added to the heap
  // bytes in use (uordblks).
  const size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
  for (int i = 0; i < 300; ++i)
    ASSERT_EQ(a.BulkOut(sim::kPipeOut, big.data(), uint32_t(big.size())), sim::Analyser::BulkResult::Ok);
  // Heap use may also have fallen since the first reading. Taking the smaller value in the
  // subtraction below keeps the unsigned difference from wrapping.
  const size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
  // 256 entries of 1 MiB would hold 256 MiB.
  EXPECT_LT(after - std::min(after, before), size_t(16) << 20);
  const auto out = a.BulkOutLog();
  ASSERT_EQ(out.size(), sim::Analyser::kLogEntries);
  // A logged write is cut to kLoggedOutBytes, although the whole 1 MiB transfer was accepted.
  EXPECT_EQ(out.back(), std::vector<uint8_t>(sim::Analyser::kLoggedOutBytes, 0x5A));
}

}  // namespace
}  // namespace zorvane::linktest
