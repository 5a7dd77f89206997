// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Continuous mode on the simulated analyser, its clock moved by hand: the
// history of captures, the folder they are written to, and the stop
// conditions catching the scenario's rare events (a framing error on the
// RS232 line every 48 ms, a 100 ns glitch on channel 12 every 48 ms).
#include "app/continuous.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/acquisition.h"
#include "app/device_commands.h"
#include "common/run_command.h"
#include "decoders/annotation_sources.h"
#include "files/history_file.h"
#include "tests/app/device_fixture.h"

namespace zv {
namespace {

using zorvane::sim::Bus;
using zorvane::sim::ManualClock;

class Continuous : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    Bus::Instance().SetClock(clock);
    Bus::Instance().SetInstantCompletion(true);
    f.TbCmbFre.ItemIndex = 1;  // 20ns
    ASSERT_EQ(f.TbCmbFre.Text(), "20ns");
    f.EdtAddrEnd.Text = "512";
    f.EdtTrigPst.Text = "0";
    f.St.AddrEnd = 512 * 1024 - 1;
    f.St.TrigPst = 0;
    f.ChbContinue = true;
    uart.What = BuiltinDecoder::Kind::Uart;
    uart.Uart.Channel = 0;
    uart.Uart.Baud = 115200;
  }
  // Ticks the poll timer until capturing ends (at most `most` captures),
  // 9 ms of signal between the starts of captures, the first at 2.5 ms (the
  // RS232 line idle between its text lines); a capture waiting for its
  // decoders gets the RS232 decoder's run, as the decoder pane would give it.
  int RunUntilStopped(int most) {
    clock->Set(2'500'000);
    TbBtnStartClick(f);
    int captures = 0;
    while (f.LEDWork && captures < most) {
      clock->Advance(9'000'000);
      const uint64_t serial = f.St.CaptureSerial;
      TimerPaintTimer(f);
      if (f.St.CaptureSerial != serial) ++captures;
      if (f.Cont.AwaitingCheck) {
        const std::shared_ptr<const AnnotationRun> run =
            RunDecoder(uart, DecodeSamples::Of(f.St.Cap, f.St.Cap->Length() - 1), f.St.Cap->Rate);
        const AnnotationRun* runs[] = {run.get()};
        CheckWaitingCapture(f, runs);
      }
    }
    return captures;
  }

  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  BuiltinDecoder uart;
};

TEST_F(Continuous, StopsOnAFramingErrorWithTheCapturesBeforeItInTheHistory) {
  f.Cont.StopKind = 1;
  f.Cont.StopText = "class:error";
  const int captures = RunUntilStopped(20);
  EXPECT_FALSE(f.LEDWork);
  EXPECT_FALSE(f.TimerPaint.Enabled);
  // Line 16 (at 45 ms) is the first faulty one: in the fifth capture, from 38.5 ms.
  EXPECT_EQ(captures, 5) << f.StbInf.Panel[5];
  ASSERT_EQ(f.History.Size(), size_t(captures));
  EXPECT_EQ(f.History.At(f.History.Size() - 1).Cap, f.St.Cap);  // the matching capture shown
  EXPECT_NE(f.StbInf.Panel[5].find("停止条件满足"), std::string::npos) << f.StbInf.Panel[5];
  // The cursors on the character without a stop bit: the last stop bit of a line is low there.
  const SamplePos a = f.View.Cursor1Pos, b = f.View.Cursor2Pos;
  ASSERT_LT(a, b);
  EXPECT_EQ(f.St.Cap->At(b) & 1, 0) << "stop bit";
  // The captures before it had none.
  for (size_t i = 0; i + 1 < f.History.Size(); ++i) {
    const CapturePtr& c = f.History.At(i).Cap;
    const auto run = RunDecoder(uart, DecodeSamples::Of(c, c->Length() - 1), c->Rate);
    EXPECT_EQ(run->Count(uart_ann::kErrorRow), 0u) << i;
  }
  // Each capture in the history costs its store's bytes, well under its 1 MiB of words.
  EXPECT_LT(f.History.At(0).Bytes, size_t(256) << 10);
}

TEST_F(Continuous, StopsOnTheGlitchOfChannel12AtOnceWithoutDecoders) {
  f.Cont.StopKind = 2;
  f.Cont.StopText = "pulse:12<500ns";
  const int captures = RunUntilStopped(20);
  EXPECT_FALSE(f.LEDWork);
  EXPECT_EQ(captures, 3);  // the glitch at 23.925 ms, in the capture from 20.5 ms
  EXPECT_FALSE(f.Cont.AwaitingCheck);
  EXPECT_EQ(f.View.Cursor2Pos - f.View.Cursor1Pos + 1, 5u);  // 100 ns at 20 ns
  EXPECT_EQ(f.St.Cap->At(f.View.Cursor1Pos) >> 11 & 1, 1);
}

TEST_F(Continuous, WritesEachCaptureToTheFolderAndKeepsOnWithoutACondition) {
  test::TempDir dir;
  f.Cont.SaveFolder = dir.File("");
  RunUntilStopped(3);
  EXPECT_TRUE(f.LEDWork);  // still capturing
  TbBtnStopClick(f);
  EXPECT_EQ(f.Cont.Saved, 3u);
  const HistoryFile third = LoadHistoryFile(dir.File("capture-000003.zvs"));
  EXPECT_EQ(third.Segments.at(0).Cap->Words(0, 512 * 1024), f.History.At(2).Cap->Words(0, 512 * 1024));
  EXPECT_FALSE(std::filesystem::exists(dir.File("capture-000004.zvs")));

  // A folder gone stops capturing with a message; the files written stay.
  f.Cont.SaveFolder = dir.File("gone");
  RunUntilStopped(3);
  EXPECT_FALSE(f.LEDWork);
  ASSERT_FALSE(prompter.Messages.empty());
  EXPECT_NE(prompter.Messages.back().find("已保存 3 个采集"), std::string::npos) << prompter.Messages.back();
  EXPECT_TRUE(std::filesystem::exists(dir.File("capture-000003.zvs")));
}

TEST_F(Continuous, PagesThroughTheHistoryAndABadConditionStopsWithItsMessage) {
  RunUntilStopped(3);
  TbBtnStopClick(f);
  ASSERT_EQ(f.History.Size(), 3u);
  const uint64_t serial = f.St.CaptureSerial;
  TbBtnPrevCaptureClick(f);
  EXPECT_EQ(f.St.Cap, f.History.At(1).Cap);
  EXPECT_GT(f.St.CaptureSerial, serial);  // the decoders run on the one shown
  TbBtnPrevCaptureClick(f);
  TbBtnPrevCaptureClick(f);
  EXPECT_EQ(f.St.Cap, f.History.At(0).Cap);
  EXPECT_EQ(f.StbInf.Panel[5].rfind("第1/3个采集 ", 0), 0u) << f.StbInf.Panel[5];
  TbBtnNextCaptureClick(f);
  TbBtnNextCaptureClick(f);
  TbBtnNextCaptureClick(f);
  EXPECT_EQ(f.St.Cap, f.History.At(2).Cap);

  f.Cont.StopKind = 1;
  f.Cont.StopText = "class:(";
  prompter.Messages.clear();
  RunUntilStopped(3);
  EXPECT_FALSE(f.LEDWork);
  ASSERT_EQ(prompter.Messages.size(), 1u);
  EXPECT_NE(prompter.Messages[0].find("解析错误"), std::string::npos) << prompter.Messages[0];
}

}  // namespace
}  // namespace zv
