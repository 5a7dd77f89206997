// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Initial pin states: the -P option's initial_pins syntax, its errors, and what they change,
// against sigrok-cli fed the same samples after one sample of those states
// (so its positions are ours plus one).
#include <gtest/gtest.h>

#include "tests/common/capture_edit.h"

#include "common/run_command.h"
#include "decoders/sigrok/engine.h"
#include "sigrok/srd_oracle.h"

namespace zv {
namespace {

using sigrok::Engine;

// An I2C write of 0xA0 (ACK) and 0x5A (NACK) on SCL = channel 1, SDA =
// channel 2, its START already under way at sample 0: SDA low, SCL high.
std::vector<uint16_t> WriteAfterStart() {
  std::vector<uint16_t> w;
  auto put = [&](int scl, int sda, int n) { w.insert(w.end(), size_t(n), uint16_t(scl | sda << 1)); };
  put(1, 0, 10);
  for (const int byte : {0xA0 << 1, (0x5A << 1) | 1}) {
    for (int k = 8; k >= 0; --k) {  // eight bits, then the ACK bit
      const int b = (byte >> k) & 1;
      put(0, b, 5);
      put(1, b, 10);
      put(0, b, 5);
    }
  }
  put(0, 0, 5);
  put(1, 0, 10);
  put(1, 1, 10);  // STOP
  return w;
}

std::vector<test::OracleLine> Ours(const std::vector<uint16_t>& words, std::vector<std::pair<std::string, int>> pins) {
  sigrok::RunRequest req;
  req.Stack = {{"i2c", {{"scl", 1}, {"sda", 2}}, {}, std::move(pins)}};
  req.Samples = test::SharedWords(words);
  req.SampleRateHz = 100000;
  const sigrok::RunResult r = Engine::Shared().Start(std::move(req)).get();
  EXPECT_EQ(r.State, sigrok::RunResult::Status::Done) << r.Error;
  std::vector<test::OracleLine> lines;
  if (r.Outputs.empty()) return lines;
  for (const sigrok::Annotation& a : r.Outputs[0].Annotations) lines.push_back({a.Start, a.End, "i2c", a.Texts[0]});
  return lines;
}

TEST(SigrokInitialPins, AHighPinBeforeTheFirstSampleIsSeenAsSigrokSeesIt) {
  const std::vector<uint16_t> words = WriteAfterStart();
  const std::vector<test::OracleLine> plain = Ours(words, {});
  const std::vector<test::OracleLine> pinned = Ours(words, {{"sda", sigrok::kPinHigh}});
  ASSERT_GT(pinned.size(), 8u);  // START, address, data bytes, ACK, NACK, STOP
  EXPECT_EQ(pinned.front().Start, 0u);
  EXPECT_EQ(pinned.front().Text, "Start");
  EXPECT_TRUE(plain.empty() || plain.front().Text != "Start");
  // Low or as the first sample: no START at sample 0 either.
  EXPECT_EQ(Ours(words, {{"sda", sigrok::kPinAsFirstSample}}), plain);
  EXPECT_EQ(Ours(words, {{"sda", sigrok::kPinLow}, {"scl", sigrok::kPinHigh}}), plain);

  if (!test::HaveSigrokCli()) GTEST_SKIP() << "sigrok-cli is not installed";
  std::vector<uint16_t> after = words;
  after.insert(after.begin(), uint16_t(0x0003));  // SCL and SDA high
  std::vector<test::OracleLine> theirs = test::RunOracle(after, 100000, "i2c:scl=0:sda=1", "i2c");
  for (test::OracleLine& l : theirs) {
    l.Start -= 1;
    l.End -= 1;
  }
  EXPECT_EQ(pinned, theirs);
}

TEST(SigrokInitialPins, TheSpecNamesThemAndBadOnesAreRefused) {
  const sigrok::Catalogue cat = Engine::Shared().Decoders({"i2c", "uart"});
  const std::vector<sigrok::DecoderSetup> s = sigrok::ResolveStackSpec(
      cat, sigrok::ParseStackSpec("i2c:scl=1:sda=2:initial_pins=scl=1/sda=0:initial_pins=sda=2"), {});
  ASSERT_EQ(s.size(), 1u);
  const std::vector<std::pair<std::string, int>> pins{{"scl", 1}, {"sda", 0}, {"sda", 2}};
  EXPECT_EQ(s[0].InitialPins, pins);
  const sigrok::DecoderSetup good{"i2c", {{"scl", 1}, {"sda", 2}}, {}, {{"sda", 1}}};
  EXPECT_EQ(sigrok::CheckStack(cat, {good})[0].InitialPins, (std::vector<uint8_t>{2, 1}));
  EXPECT_EQ(sigrok::CheckStack(cat, {{"i2c", {{"scl", 1}, {"sda", 2}}, {}}})[0].InitialPins, std::vector<uint8_t>{});
  const struct {
    const char* spec;
    const char* error;
  } bad[] = {
      {"i2c:scl=1:sda=2:initial_pins=sda", "i2c: initial_pins: 'sda' is no channel=state"},
      {"i2c:scl=1:sda=2:initial_pins=sda=3", "i2c: initial_pins: 'sda=3' is no channel=state"},
      {"i2c:scl=1:sda=2:initial_pins=sda=1/", "i2c: initial_pins: '' is no channel=state"},
      {"i2c:scl=1:sda=2:initial_pins=rx=1", "i2c: initial pin of no channel 'rx' (channels: scl, sda)"},
      {"i2c:scl=1:sda=2:initial_pins=sda=1/sda=0", "i2c: the initial pin of 'sda' is given twice"},
  };
  for (const auto& b : bad) {
    try {
      sigrok::CheckStack(cat, sigrok::ResolveStackSpec(cat, sigrok::ParseStackSpec(b.spec), {}));
      ADD_FAILURE() << b.spec << " was taken";
    } catch (const sigrok::SetupError& e) { EXPECT_EQ(std::string(e.what()).rfind(b.error, 0), 0u) << e.what(); }
  }
}

}  // namespace
}  // namespace zv
