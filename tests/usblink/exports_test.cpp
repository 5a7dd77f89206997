// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The library's exports over the simulated kit: the per-call sequence, the
// chunked read and every failure the library reports.
#include <algorithm>
#include <chrono>
#include <future>

#include "usblink/link_fixture.h"

namespace zorvane::linktest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using sim::Faults;

class Exports : public LinkTest {};
// Each TEST_P on this suite runs twice, with "sim" and with "usb", so its expected messages and
// logs must hold for both kits, error codes included. Tests on the plain Exports suite keep the
// ZORVANE_KIT=sim that LinkTest sets.
class ExportsOnKit : public KitLinkTest {};
ZORVANE_ON_EACH_KIT(ExportsOnKit);

const uint8_t kVersionQuery[2] = {0xC1, 0x00};
const uint8_t kQuerySetup[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x02, 0x00};

// Queues a counter read-back of `kib` KiB for pipe 0x86.
void QueueCounter(uint16_t kib) {
  // The last two bytes are wLength, low byte first. They say 4 and must equal the length passed
  // below, or the library refuses the call.
  const uint8_t setup[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x04, 0x00};
  // The count goes low byte first: 257 KiB is sent as 01 01, 1024 KiB as 00 04.
  const uint8_t cmd[4] = {0xC2, 0x04, uint8_t(kib), uint8_t(kib >> 8)};
  // A failed ASSERT here returns from this helper only; the calling test runs on and fails later
  // at its read.
  ASSERT_TRUE(USBSetupWrite(setup, 4, cmd));
}

TEST_P(ExportsOnKit, SetupWriteDeliversPacketAndDataUnchanged) {
  EXPECT_EQ(USBSetupWrite(kQuerySetup, 2, kVersionQuery), 1);
  const auto log = analyser()->ControlLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_THAT(log[0].setup, ElementsAre(0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x02, 0x00));
  EXPECT_THAT(log[0].data, ElementsAre(0xC1, 0x00));
  EXPECT_FALSE(log[0].stalled);
  EXPECT_THAT(messages, IsEmpty());
}

TEST_P(ExportsOnKit, ReadSplitsIntoChunksOf262144) {
  struct Case {
    uint32_t length;
    uint16_t queuedKiB;
    std::vector<uint32_t> transfers;
  };
  // Enough must be queued to cover the whole read, or it would end short: 262145 bytes need 257
  // KiB, because 256 KiB is exactly 262144, one byte too few.
  const Case cases[] = {
      {262144, 256, {262144}},
      {262145, 257, {262144, 1}},
      {1048576, 1024, {262144, 262144, 262144, 262144}},
      {0, 0, {0}},  // one zero-length read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // Without this the bulk log would still hold the transfers of the cases before.
    analyser()->ClearLogs();
    QueueCounter(c.queuedKiB);
    std::vector<uint8_t> buf;
    ASSERT_TRUE(Read(buf, c.length));
    EXPECT_EQ(analyser()->BulkReadLog(), c.transfers);
    // The data is a 16-bit counter, low byte first, that wraps: the word at byte 131074 is number
    // 65537 and must read 1. Testing k + 1 against the length keeps the loop from running at all
    // for length 0, and leaves the odd last byte of 262145 uncompared.
    for (uint32_t k = 0; k + 1 < c.length; k += 2) { ASSERT_EQ(buf[k] | (buf[k + 1] << 8), (k / 2) & 0xFFFF) << k; }
  }
  EXPECT_THAT(messages, IsEmpty());
}

TEST_P(ExportsOnKit, FailedChunkLeavesCallersBufferUntouched) {
  QueueCounter(1024);
  Faults f;
  f.failBulkRead = 2;  // the third of four chunks
  bus().SetFaults(f);
  std::vector<uint8_t> buf;
  EXPECT_FALSE(Read(buf, 1048576));
  // Read() fills the buffer with 0xEE beforehand, so a full count means that not even the two
  // chunks that succeeded were copied out. The counter starts with zero bytes, so a copied first
  // chunk would lower the count.
  EXPECT_EQ(std::count(buf.begin(), buf.end(), 0xEE), 1048576);
  // The failing transfer is logged as well: two good chunks and the failed one make 3, and the
  // fourth is not tried.
  EXPECT_EQ(analyser()->BulkReadLog().size(), 3u);  // stops at the failure
  EXPECT_THAT(messages, ElementsAre("ReadPipes: WDU_Transfer() failed: error $30000001(\"LIBUSB_ERROR_IO\")"));
}

TEST_P(ExportsOnKit, ShortReadFails) {
  // Injected: the device ends the transfer after half the bytes.
  ASSERT_TRUE(USBSetupWrite(kQuerySetup, 2, kVersionQuery));
  Faults f;
  // Fault indexes count from 0, so this hits the first bulk read: 256 of the 512 bytes arrive.
  f.shortBulkRead = 0;
  bus().SetFaults(f);
  std::vector<uint8_t> buf;
  EXPECT_FALSE(Read(buf, 512));
  EXPECT_EQ(std::count(buf.begin(), buf.end(), 0xEE), 512);
  // Natural: asking for more than the device has to send.
  QueueCounter(1);
  // Only 1024 bytes are queued for the 2048 asked, so this read ends short without a fault.
  EXPECT_FALSE(Read(buf, 2048));
  EXPECT_EQ(std::count(buf.begin(), buf.end(), 0xEE), 2048);
  const std::string shortText =
      "ReadPipes: WDU_Transfer() failed: error $20000030(\"Transfer ended short: fewer bytes than requested\")";
  EXPECT_THAT(messages, ElementsAre(shortText, shortText));
}

TEST_P(ExportsOnKit, StalledReadFailsAndTheReplyWaits) {
  ASSERT_TRUE(USBSetupWrite(kQuerySetup, 2, kVersionQuery));
  Faults f;
  // Unlike a short read, a stalled one takes nothing from the reply, which is why the same 512
  // bytes can be read further down without a new command.
  f.stallBulkRead = 0;
  bus().SetFaults(f);
  std::vector<uint8_t> buf;
  EXPECT_FALSE(Read(buf, 512));
  EXPECT_EQ(std::count(buf.begin(), buf.end(), 0xEE), 512);
  EXPECT_THAT(messages, ElementsAre("ReadPipes: WDU_Transfer() failed: error $30000009(\"LIBUSB_ERROR_PIPE\")"));
  // The halt cleared, the reply is read.
  EXPECT_EQ(USBResetPipes(0x86), 1);
  EXPECT_TRUE(Read(buf, 512));
  // 0x12 begins the version reply. It differs from the 0xEE fill, so it shows that the read stored
  // data.
  EXPECT_EQ(buf[0], 0x12);
}

TEST_P(ExportsOnKit, EmptyPipeTimesOut) {
  // No command was sent, so the read can only time out. KitLinkTest::TearDown sets the time-out
  // back to 0, so the 100 ms do not outlast this test.
  SetTransferTimeoutMs(100);  // nothing is coming: no need to wait 30 s
  std::vector<uint8_t> buf;
  EXPECT_FALSE(Read(buf, 512));
  EXPECT_THAT(messages, ElementsAre("ReadPipes: WDU_Transfer() failed: error $30000007(\"LIBUSB_ERROR_TIMEOUT\")"));
}

TEST_P(ExportsOnKit, StalledSetupShowsMessageAndFails) {
  Faults f;
  f.stallNextControl = true;
  bus().SetFaults(f);
  EXPECT_EQ(USBSetupWrite(kQuerySetup, 2, kVersionQuery), 0);
  EXPECT_THAT(messages, ElementsAre("WriteSetupPipe: WDU_Transfer() failed: error $30000009(\"LIBUSB_ERROR_PIPE\")"));
  const auto log = analyser()->ControlLog();
  // A stalled command is still logged, marked as stalled; one cut off by a detach leaves no entry,
  // as DetachDuringSetupWriteFails expects.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].stalled);
  // One-shot: the next command goes through.
  EXPECT_EQ(USBSetupWrite(kQuerySetup, 2, kVersionQuery), 1);
}

TEST_P(ExportsOnKit, SetupLengthMustMatchWLength) {
  // The setup packet announces 2 data bytes and the call passes 1. The mismatch is found before
  // any transfer, so the control log stays empty.
  EXPECT_EQ(USBSetupWrite(kQuerySetup, 1, kVersionQuery), 0);
  EXPECT_THAT(messages, ElementsAre("WriteSetupPipe: WDU_Transfer() failed: error $20000002(\"Invalid parameter\")"));
  EXPECT_THAT(analyser()->ControlLog(), IsEmpty());
}

TEST_F(Exports, DeviceInfoFailureShowsEachRoutinesText) {
  Faults f;
  f.failNextDeviceInfo = true;
  // This text has a space before the bracket, which the WDU_Transfer() texts do not have. The
  // comparison is exact, so the two forms must stay apart.
  const std::string tail = ": WDU_GetDeviceInfo() failed: error $30000001 (\"LIBUSB_ERROR_IO\")";
  uint8_t buf[512];
  // The fault covers only the next query for device information, so it is armed again before each
  // of the three calls.
  bus().SetFaults(f);
  EXPECT_EQ(USBSetupWrite(kQuerySetup, 2, kVersionQuery), 0);
  bus().SetFaults(f);
  EXPECT_EQ(USBWritePipes(0x02, 2, kVersionQuery), 0);
  bus().SetFaults(f);
  EXPECT_EQ(USBReadPipes(0x86, sizeof buf, buf), 0);
  EXPECT_THAT(messages, ElementsAre("WriteSetupPipe" + tail, "WritePipes" + tail, "ReadPipes" + tail));
  EXPECT_THAT(analyser()->ControlLog(), IsEmpty());
}

TEST_P(ExportsOnKit, UnlistedPipeShowsPipeMessage) {
  uint8_t buf[16] = {};
  EXPECT_EQ(USBReadPipes(0, sizeof buf, buf), 0);
  EXPECT_EQ(USBReadPipes(0x81, sizeof buf, buf), 0);
  EXPECT_EQ(USBWritePipes(0, 2, buf), 0);
  EXPECT_EQ(USBWritePipes(0x03, 2, buf), 0);
  // Pipe numbers are printed in hex without leading zeros: 0x81 gives $81 and 0x03 gives $3.
  EXPECT_THAT(messages, ElementsAre("The pipe number $0 does not exist, please try again.",
                                    "The pipe number $81 does not exist, please try again.",
                                    "The pipe number $0 does not exist, please try again.",
                                    "The pipe number $3 does not exist, please try again."));
  EXPECT_THAT(analyser()->BulkReadLog(), IsEmpty());
}

TEST_P(ExportsOnKit, WriteAndResetPipes) {
  const uint8_t data[3] = {1, 2, 3};
  EXPECT_EQ(USBWritePipes(0x02, 3, data), 1);
  EXPECT_THAT(analyser()->BulkOutLog(), ElementsAre(ElementsAre(1, 2, 3)));  // the bytes were read
  EXPECT_EQ(USBResetPipes(0x86), 1);
  EXPECT_EQ(USBResetPipes(0x33), 0);  // the kit refuses: no message
  // A write on the IN pipe is refused before it reaches the device.
  EXPECT_EQ(USBWritePipes(0x86, 3, data), 0);
  // Pipe 0x86 exists, so the write passes the check of the pipe number and fails on its direction,
  // hence this text and not the "does not exist" one. It is the only message, as the refused reset
  // adds none.
  EXPECT_THAT(messages, ElementsAre("WritePipes: WDU_Transfer() failed: error $20000002(\"Invalid parameter\")"));
  EXPECT_THAT(analyser()->BulkReadLog(), IsEmpty());
}

TEST_P(ExportsOnKit, SecondAnalyserIsRejectedAndCallFails) {
  // SetAnalysers also replugs the emulated analysers; changing the count on the bus alone would
  // not reach the "usb" kit.
  SetAnalysers(2);
  uint8_t buf[512];
  EXPECT_EQ(USBSetupWrite(kQuerySetup, 2, kVersionQuery), 0);
  EXPECT_EQ(USBReadPipes(0x86, sizeof buf, buf), 0);
  EXPECT_EQ(USBResetPipes(0x86), 0);
  EXPECT_THAT(messages, IsEmpty());
  EXPECT_THAT(analyser(0)->ControlLog(), IsEmpty());
  EXPECT_THAT(analyser(1)->ControlLog(), IsEmpty());
}

TEST_P(ExportsOnKit, DetachDuringCallFailsThatCallOnly) {
  QueueCounter(1024);
  Faults f;
  // Set after QueueCounter on purpose: a setup write counts as a transfer too, so arming the fault
  // earlier would shift the index away from the second chunk.
  f.detachAtTransfer = 1;  // unplugged at the second chunk
  bus().SetFaults(f);
  std::vector<uint8_t> buf;
  EXPECT_FALSE(Read(buf, 1048576));
  EXPECT_EQ(std::count(buf.begin(), buf.end(), 0xEE), 1048576);
  EXPECT_THAT(messages, ElementsAre("ReadPipes: WDU_Transfer() failed: error $30000004(\"LIBUSB_ERROR_NO_DEVICE\")"));
  // Plugged in again for the next call.
  EXPECT_EQ(Query(0)[0], 0x12);
}

// Waits for the one-second attach time-out.
TEST_P(ExportsOnKit, SecondOpeningWhileACallHoldsTheAnalyserFindsItClaimed) {
  {
    // The claim lasts as long as this object. The inner block must close before the last setup
    // write, which succeeds only once the analyser is free.
    KitCall holder;
    ASSERT_TRUE(holder.Open());
    EXPECT_EQ(USBSetupWrite(kQuerySetup, 2, kVersionQuery), 0);
    EXPECT_THAT(messages, IsEmpty());
    EXPECT_THAT(analyser()->ControlLog(), IsEmpty());
  }
  EXPECT_EQ(USBSetupWrite(kQuerySetup, 2, kVersionQuery), 1);
}

TEST_P(ExportsOnKit, DetachDuringSetupWriteFails) {
  Faults f;
  f.detachAtTransfer = 0;
  bus().SetFaults(f);
  EXPECT_EQ(USBSetupWrite(kQuerySetup, 2, kVersionQuery), 0);
  EXPECT_THAT(messages,
              ElementsAre("WriteSetupPipe: WDU_Transfer() failed: error $30000004(\"LIBUSB_ERROR_NO_DEVICE\")"));
  EXPECT_THAT(analyser()->ControlLog(), IsEmpty());
}

// These wait for the library's one-second attach time-out.
TEST_F(Exports, NoAnalyserFailsAfterTheAttachWaitWithoutMessage) {
  bus().SetAnalyserCount(0);
  uint8_t buf[512];
  EXPECT_EQ(USBSetupWrite(kQuerySetup, 2, kVersionQuery), 0);
  EXPECT_EQ(USBReadPipes(0x86, sizeof buf, buf), 0);
  EXPECT_EQ(USBWritePipes(0x02, 2, kVersionQuery), 0);
  EXPECT_EQ(USBResetPipes(0x86), 0);
  EXPECT_THAT(messages, IsEmpty());
}

TEST_F(Exports, AnAnalyserArrivingDuringTheAttachWaitIsTaken) {
  Faults f;
  f.attachDelayMs = 200;
  bus().SetFaults(f);
  // The call needs its own thread, because this one has to move the clock while the call waits.
  // The loop below advances 50 ms for every 2 ms of real waiting and goes on past 200 ms, since
  // the delay counts from the kit's opening, which may come after the first steps. Its limit of
  // 100 rounds keeps it from spinning forever.
  auto call = std::async(std::launch::async, [] { return USBSetupWrite(kQuerySetup, 2, kVersionQuery); });
  // The analyser arrives once the bus's clock is 200 ms past the kit's opening.
  for (int i = 0; i < 100 && call.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready; ++i)
    clock->Advance(50'000'000);
  EXPECT_EQ(call.get(), 1);
  EXPECT_GE(clock->NowNs(), 200'000'000u) << "attached before its time";
  EXPECT_THAT(messages, IsEmpty());
  EXPECT_EQ(analyser()->ControlLog().size(), 1u);
}

TEST_F(Exports, AnAnalyserNotArrivedWhenTheWaitEndsIsNoAnalyser) {
  Faults f;
  // The attach wait does not run on the bus's clock: that clock never moves here, yet the call
  // must return.
  f.attachDelayMs = 200;
  bus().SetFaults(f);  // and the bus's clock stands still
  EXPECT_EQ(USBSetupWrite(kQuerySetup, 2, kVersionQuery), 0);
  EXPECT_THAT(messages, IsEmpty());
  EXPECT_THAT(analyser()->ControlLog(), IsEmpty());
}

TEST_F(Exports, UnknownKitFailsAtOnceWithoutMessage) {
  // Overrides the fixture's "sim" for this test only. The simulated analyser is still on the bus,
  // so the empty control log shows that an unknown name does not fall back to it.
  ScopedEnv kit("ZORVANE_KIT", "windrvr6");
  EXPECT_EQ(USBSetupWrite(kQuerySetup, 2, kVersionQuery), 0);
  EXPECT_THAT(messages, IsEmpty());
  EXPECT_THAT(analyser()->ControlLog(), IsEmpty());
}

}  // namespace
}  // namespace zorvane::linktest
