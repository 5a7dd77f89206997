// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The engine: its catalogue, refused setups and failing decoders (a clear
// message naming the decoder, nothing else changes), the external clock,
// cancelling, and runs started and cancelled while others decode.
#include <gtest/gtest.h>

#include "tests/common/capture_edit.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <tuple>

#include "cli/sigrok_print.h"
#include "decoders/sigrok/engine.h"
#include "decoders/sigrok/to_annotations.h"

namespace zv {
namespace {

using sigrok::Engine;
using sigrok::RunResult;

// 115200 baud at 1 MHz on channel 1, "Hi" repeated, idle high between.
std::shared_ptr<const SampleStore> UartWords(size_t bytes) {
  // Channel 1 is bit 0 of a sample word, so a level is written as 1 or 0 and the other fifteen
  // channels stay low.
  auto w = std::make_shared<std::vector<uint16_t>>();
  const double bit = 1e6 / 115200;
  // Adding 0.5 before the cast rounds to whole samples. A bit is 8.68 samples, so one bit becomes
  // 9, the two high bits after a byte 17 and the four idle bits 35. A byte therefore takes 9 + 8 *
  // 9 + 17 = 98 samples. The rounding is done per level, yet the drift within a frame stays small
  // enough for a receiver sampling mid-bit.
  auto level = [&](bool high, double bits) { w->insert(w->end(), size_t(bits * bit + 0.5), uint16_t(high ? 1 : 0)); };
  level(true, 4);
  for (size_t i = 0; i < bytes; ++i) {
    // Even positions give 'H' (0x48), odd ones 'i' (0x69); the decoded text checked further down
    // depends on this order.
    const uint8_t b = "Hi"[i % 2];
    level(false, 1);
    // UART sends the least significant bit first, so k counts upwards.
    for (int k = 0; k < 8; ++k) level((b >> k) & 1, 1);
    // One stop bit and one more bit of idle line, so that the next start bit has a falling edge to
    // begin with.
    level(true, 2);
  }
  return test::SharedWords(std::move(*w));
}

// A stack of one decoder, given as id, channels (numbered from 1) and options as text. A rate of 0
// stands for a capture on an external clock. The tests change single fields of the returned
// request, so whatever they leave alone is the same as in their reference run.
sigrok::RunRequest Uart(std::shared_ptr<const SampleStore> words, uint64_t rate = 1000000) {
  return {{{"uart", {{"rx", 1}}, {{"baudrate", "115200"}}}}, std::move(words), rate};
}

TEST(SigrokEngine, CatalogueDescribesDecodersAsTheLibraryDoes) {
  const sigrok::Catalogue& cat = Engine::Shared().Decoders();
  ASSERT_EQ(cat.Error, "");
  EXPECT_GT(cat.Decoders.size(), 100u);
  const sigrok::DecoderInfo* uart = cat.Find("uart");
  ASSERT_NE(uart, nullptr);
  EXPECT_EQ(uart->Outputs, std::vector<std::string>{"uart"});
  ASSERT_EQ(uart->OptionalChannels.size(), 2u);
  EXPECT_EQ(uart->OptionalChannels[0].Id, "rx");
  const auto baud =
      std::find_if(uart->Options.begin(), uart->Options.end(), [](auto& o) { return o.Id == "baudrate"; });
  // Guards the dereferences below: without the option, baud would be the end iterator.
  ASSERT_NE(baud, uart->Options.end());
  // The default's type matters beyond display: baudrate is a whole number, which is why the next
  // test expects "fast" and "1e3" to be refused for it.
  EXPECT_EQ(baud->Default.Type, sigrok::OptionValue::Kind::Integer);
  EXPECT_EQ(baud->Default.Integer, 115200);
  const sigrok::DecoderInfo* spiflash = cat.Find("spiflash");
  ASSERT_NE(spiflash, nullptr);
  // The lower decoder comes first, the one stacked on it second; spiflash takes what spi gives,
  // and i2c gives something else.
  EXPECT_TRUE(sigrok::Stacks(*cat.Find("spi"), *spiflash));
  EXPECT_FALSE(sigrok::Stacks(*cat.Find("i2c"), *spiflash));
  // Every class is in exactly one display row; rows name only classes there are
  // (cc1101's own rows name a class it lacks).
  for (const sigrok::DecoderInfo& d : cat.Decoders) {
    // One row index for each class, in class order. A negative index would mean a class that no
    // row shows, and the callers here use the index to address rows.
    const std::vector<int> row = sigrok::RowOfClass(d);
    for (int r : row) EXPECT_GE(r, 0) << d.Id;
    for (const sigrok::RowInfo& r : d.Rows) {
      for (int c : r.Classes) EXPECT_LT(size_t(c), d.Classes.size()) << d.Id;
    }
  }
}

TEST(SigrokEngine, RefusedSetupsNameTheDecoderAndWhatIsWrong) {
  // Good samples and a good rate throughout, so a refusal can only come from the stack.
  const auto words = UartWords(4);
  // The messages are compared whole. A library whose uart has other options, or the same ones in
  // another order, would change the text expected for 'speed'.
  const struct {
    std::vector<sigrok::DecoderSetup> stack;
    const char* error;
  } cases[] = {
      {{{"nosuch", {}, {}}}, "nosuch: no such decoder (see 'zorvane-cli decoders')"},
      {{}, "no decoder given"},
      {{{"i2c", {{"scl", 1}}, {}}}, "i2c: required channel 'sda' (SDA) is not assigned"},
      {{{"uart", {{"rx", 17}}, {}}}, "uart: channel 'rx' is 17: channels are 1..16"},
      {{{"uart", {{"rxd", 1}}, {}}}, "uart: no channel 'rxd' (channels: rx, tx)"},
      {{{"uart", {{"rx", 1}}, {{"baudrate", "fast"}}}}, "uart: option 'baudrate': 'fast' is not a whole number"},
      {{{"uart", {{"rx", 1}}, {{"baudrate", "1e3"}}}}, "uart: option 'baudrate': '1e3' is not a whole number"},
      {{{"uart", {{"rx", 1}}, {{"parity", "maybe"}}}},
       "uart: option 'parity': 'maybe' is not one of none, odd, even, zero, one, ignore"},
      {{{"uart", {{"rx", 1}}, {{"speed", "1"}}}},
       "uart: no option 'speed' (options: baudrate, data_bits, parity, "
       "stop_bits, bit_order, format, invert_rx, invert_tx, rx_packet_delim, tx_packet_delim, rx_packet_len, "
       "tx_packet_len)"},
      {{{"modbus", {}, {}}}, "modbus: takes uart, not samples: stack it on a decoder that gives that"},
      {{{"uart", {{"rx", 1}}, {}}, {"spiflash", {}, {}}},
       "spiflash: cannot stack on uart (it takes spi, uart gives uart)"},
  };
  for (const auto& c : cases) {
    // A refused setup is reported through the future like any other result: Start does not throw,
    // and no outputs come with the failure.
    const RunResult r = Engine::Shared().Start({c.stack, words, 1000000}).get();
    EXPECT_EQ(r.State, RunResult::Status::Failed) << c.error;
    EXPECT_EQ(r.Error, c.error);
    EXPECT_TRUE(r.Outputs.empty());
  }
}

TEST(SigrokEngine, DecoderFailuresEndTheRunAndTheNextRunsAsBefore) {
  const auto words = UartWords(6);
  // The reference for the last run of this test, which has to give as many annotations after all
  // the failures in between.
  const RunResult good = Engine::Shared().Start(Uart(words)).get();
  ASSERT_EQ(good.State, RunResult::Status::Done) << good.Error;
  // A Python exception inside the script.
  sigrok::RunRequest zero = Uart(words);
  // "0" is a whole number, so it passes the option check that stops "fast". It fails only once the
  // script divides by it, hence "decoding failed" in the message.
  zero.Stack[0].Options = {{"baudrate", "0"}};
  const RunResult bad = Engine::Shared().Start(zero).get();
  EXPECT_EQ(bad.State, RunResult::Status::Failed);
  EXPECT_EQ(bad.Error, "uart: decoding failed: ZeroDivisionError: float division by zero");
  // The external clock: no rate, uart refuses, i2c runs.
  const RunResult ext = Engine::Shared().Start(Uart(words, 0)).get();
  EXPECT_EQ(ext.State, RunResult::Status::Failed);
  EXPECT_EQ(ext.Error,
            "uart: needs the sample rate, and this capture was sampled on an external clock (no known rate)");
  // The same words serve here: channel 2 never rises, so there is no real I2C traffic, but only
  // the state of the run is checked. It shows that a missing rate is refused per decoder and not
  // for all of them.
  const RunResult i2c = Engine::Shared().Start({{{"i2c", {{"scl", 1}, {"sda", 2}}, {}}}, words, 0}).get();
  EXPECT_EQ(i2c.State, RunResult::Status::Done) << i2c.Error;
  // No sample words at all.
  EXPECT_EQ(Engine::Shared().Start({Uart(words).Stack, nullptr, 1000000}).get().Error, "uart: no samples");

  const RunResult again = Engine::Shared().Start(Uart(words)).get();
  ASSERT_EQ(again.State, RunResult::Status::Done);
  ASSERT_EQ(again.Outputs.size(), 1u);
  EXPECT_EQ(again.Outputs[0].Annotations.size(), good.Outputs[0].Annotations.size());
  // Six bytes, "HiHiHi", in hex: 48 69 three times over. Joining the texts checks the order of the
  // bytes as well as their values.
  std::string text;
  for (const sigrok::Annotation& a : again.Outputs[0].Annotations) {
    if (a.Class == 0) text += a.Texts.back();  // rx-data, shortest text: "48"
  }
  EXPECT_EQ(text, "486948694869");
}

// Each test runs in a process of its own: here the engine starts without
// loading every decoder.
TEST(SigrokEngine, LoadingAsNeededDescribesAndRunsAsTheWholeCatalogue) {
  // The loading mode is chosen here, with the first use of the engine in this process.
  Engine& engine = Engine::Shared(Engine::Load::AsNeeded);
  // Unknown ids, and what is no decoder name, are left out; repeats are one.
  const sigrok::Catalogue some = engine.Decoders({"spiflash", "spi", "nosuch", "../uart", "common", "spi", ""});
  ASSERT_EQ(some.Error, "");
  std::vector<std::string> ids;
  for (const sigrok::DecoderInfo& d : some.Decoders) ids.push_back(d.Id);
  // The comparison is by position: spiflash was asked for before spi, yet the result comes in
  // order of id.
  EXPECT_EQ(ids, (std::vector<std::string>{"spi", "spiflash"}));

  // A run loads what its stack names; refusals read as with every decoder loaded.
  const auto words = UartWords(6);
  // uart was not among the ids asked for above, so this run has to load it by itself.
  const RunResult first = engine.Start(Uart(words)).get();
  ASSERT_EQ(first.State, RunResult::Status::Done) << first.Error;
  const struct {
    std::vector<sigrok::DecoderSetup> stack;
    const char* error;
  } refused[] = {
      {{{"nosuch", {}, {}}}, "nosuch: no such decoder (see 'zorvane-cli decoders')"},
      {{{"modbus", {}, {}}}, "modbus: takes uart, not samples: stack it on a decoder that gives that"},
      {{{"uart", {{"rx", 1}}, {}}, {"i2c", {}, {}}}, "i2c: cannot stack on uart (it takes logic, uart gives uart)"},
  };
  for (const auto& c : refused) EXPECT_EQ(engine.Start({c.stack, words, 1000000}).get().Error, c.error);

  // The whole catalogue afterwards, the decoders loaded early described alike.
  const sigrok::Catalogue& all = engine.Decoders();
  ASSERT_EQ(all.Error, "");
  EXPECT_GT(all.Decoders.size(), 100u);
  // adjacent_find sees equal neighbours only, so this check relies on the catalogue being ordered
  // by id.
  EXPECT_EQ(std::adjacent_find(all.Decoders.begin(), all.Decoders.end(),
                               [](const auto& a, const auto& b) { return a.Id == b.Id; }),
            all.Decoders.end());  // those loaded early are listed once
  for (const sigrok::DecoderInfo& d : some.Decoders) {
    ASSERT_NE(all.Find(d.Id), nullptr) << d.Id;
    // The JSON text stands in for a field by field comparison of the two descriptions.
    EXPECT_EQ(cli::DecoderJson(*all.Find(d.Id)), cli::DecoderJson(d));
  }
  // With everything loaded by now, asking for one id must still give that one alone.
  EXPECT_EQ(engine.Decoders({"uart"}).Decoders.size(), 1u);
  const RunResult again = engine.Start(Uart(words)).get();
  ASSERT_EQ(again.State, RunResult::Status::Done) << again.Error;
  EXPECT_EQ(again.Outputs[0].Annotations.size(), first.Outputs[0].Annotations.size());
}

TEST(SigrokEngine, SmallChunksGiveTheSameAnnotations) {
  const auto words = UartWords(20);
  sigrok::RunRequest small = Uart(words);
  // Seven samples are less than one bit (9), so bits and bytes are split between chunks and the
  // decoder has to carry its state across. The 35 + 20 * 98 = 1995 samples make 285 chunks.
  small.ChunkSamples = 7;
  const RunResult a = Engine::Shared().Start(Uart(words)).get(), b = Engine::Shared().Start(small).get();
  ASSERT_EQ(a.State, RunResult::Status::Done);
  ASSERT_EQ(b.State, RunResult::Status::Done);
  ASSERT_EQ(a.Outputs[0].Annotations.size(), b.Outputs[0].Annotations.size());
  for (size_t k = 0; k < a.Outputs[0].Annotations.size(); ++k) {
    EXPECT_EQ(a.Outputs[0].Annotations[k].Start, b.Outputs[0].Annotations[k].Start);
    EXPECT_EQ(a.Outputs[0].Annotations[k].Texts, b.Outputs[0].Annotations[k].Texts);
  }
}

TEST(SigrokEngine, WhatTheCallerWillNotShowIsDroppedInTheProcess) {
  const auto words = UartWords(20);
  const sigrok::DecoderInfo& uart = *Engine::Shared().Decoders().Find("uart");
  const auto cls = [&](const std::string& id) {
    for (size_t c = 0; c < uart.Classes.size(); ++c)
      if (uart.Classes[c].Id == id) return int(c);
    return -1;
  };
  const int data = cls("rx-data"), start = cls("rx-start");
  // cls gives -1 for an unknown id; cast to size_t below, that would index far outside the flags.
  ASSERT_GE(data, 0);
  ASSERT_GE(start, 0);
  const RunResult all = Engine::Shared().Start(Uart(words)).get();
  ASSERT_EQ(all.State, RunResult::Status::Done);
  // Reduces a result to pairs of start and class in the order they came, so that comparing two
  // such lists also checks order and repeats.
  const auto only = [&](const RunResult& r, const std::function<bool(int)>& keep) {
    std::vector<std::pair<uint64_t, int>> v;
    for (const sigrok::Annotation& a : r.Outputs.at(0).Annotations)
      if (keep(a.Class)) v.emplace_back(a.Start, a.Class);
    return v;
  };
  // Kept classes: the data bytes and the start bits, nothing else sent.
  sigrok::RunRequest some = Uart(words);
  // One list of flags per decoder of the stack, with one flag per class of that decoder.
  some.KeepClasses = {std::vector<bool>(uart.Classes.size(), false)};
  some.KeepClasses[0][size_t(data)] = some.KeepClasses[0][size_t(start)] = true;
  const RunResult kept = Engine::Shared().Start(some).get();
  ASSERT_EQ(kept.State, RunResult::Status::Done);
  const auto wanted = [&](int c) { return c == data || c == start; };
  // Everything that came is compared with the full run filtered here, so an extra annotation fails
  // as surely as a missing one.
  EXPECT_EQ(only(kept, [](int) { return true; }), only(all, wanted));
  EXPECT_EQ(only(kept, [&](int c) { return c == data; }).size(), 20u);
  // A hidden row drops the classes it shows, the others come as before.
  const size_t dataRow = size_t(sigrok::RowOfClass(uart)[size_t(data)]);
  sigrok::RunRequest hidden = Uart(words);
  // The flags go only as far as the row to hide. Rows past the end of the list have no flag and
  // must still be shown, which the comparison with notHidden checks.
  hidden.HiddenRows = {std::vector<bool>(dataRow + 1, false)};
  hidden.HiddenRows[0][dataRow] = true;
  const RunResult shown = Engine::Shared().Start(hidden).get();
  ASSERT_EQ(shown.State, RunResult::Status::Done);
  const std::vector<int> rowOf = sigrok::RowOfClass(uart);
  const auto notHidden = [&](int c) { return size_t(rowOf[size_t(c)]) != dataRow; };
  EXPECT_EQ(only(shown, [](int) { return true; }), only(all, notHidden));
  EXPECT_TRUE(only(shown, [&](int c) { return c == data; }).empty());
}

TEST(SigrokEngine, RunsBuiltAsTheAnnotationsComeHoldWhatTheListsGive) {
  const auto words = UartWords(20);
  const sigrok::DecoderInfo& uart = *Engine::Shared().Decoders().Find("uart");
  sigrok::RunRequest asRuns = Uart(words);
  // The result then arrives in Runs, one per decoder, and Outputs stays empty.
  asRuns.AsRuns = true;
  const RunResult lists = Engine::Shared().Start(Uart(words)).get(), runs = Engine::Shared().Start(asRuns).get();
  ASSERT_EQ(runs.State, RunResult::Status::Done);
  EXPECT_TRUE(runs.Outputs.empty());
  ASSERT_EQ(runs.Runs.size(), 1u);
  // The expected run is built here from the complete lists, while the engine builds its own as
  // annotations arrive; both must agree row by row.
  const auto want = sigrok::ToAnnotationRun(uart, lists.Outputs.at(0));
  const AnnotationRun& got = *runs.Runs[0];
  ASSERT_EQ(got.RowCount(), want->RowCount());
  // More than two annotations per byte, so the loops below cannot pass on nearly empty runs.
  ASSERT_GT(want->TotalCount(), 40u);
  for (size_t r = 0; r < got.RowCount(); ++r) {
    ASSERT_EQ(got.Count(r), want->Count(r)) << r;
    for (size_t k = 0; k < got.Count(r); ++k) {
      const AnnotationRef a = got.At(r, k), b = want->At(r, k);
      EXPECT_EQ(std::tie(a.First, a.Last, a.Class), std::tie(b.First, b.Last, b.Class));
      // Texts are looked up through the run they belong to, so the resulting strings are compared
      // and not the references.
      EXPECT_EQ(got.LongestText(a.Texts), want->LongestText(b.Texts));
    }
  }
}

TEST(SigrokEngine, CancelledRunsStopAndReportItOnce) {
  const auto words = UartWords(4000);
  sigrok::RunRequest slow = Uart(words);
  // 35 + 4000 * 98 = 392035 samples in chunks of 64 are over 6000 chunks: long enough for the
  // cancel to arrive while the run is going.
  slow.ChunkSamples = 64;
  std::atomic<int> calls{0};
  std::promise<RunResult> first;
  // The callback holds references to calls and first, so both must outlive the run; waiting on the
  // future below ensures that. The counter would show a second report.
  const sigrok::RunId id = Engine::Shared().Start(slow, [&](RunResult r) {
    ++calls;
    first.set_value(std::move(r));
  });
  // Queued behind it, cancelled before it starts.
  std::future<RunResult> queued = Engine::Shared().Start(Uart(words));
  Engine::Shared().Cancel(id);
  // Start without a callback returns a future and no id, so the id is worked out: ids count up by
  // one, and nothing else starts runs in this process.
  Engine::Shared().Cancel(id + 1);
  EXPECT_EQ(first.get_future().get().State, RunResult::Status::Cancelled);
  EXPECT_EQ(queued.get().State, RunResult::Status::Cancelled);
  Engine::Shared().Cancel(id);  // finished: nothing happens
  EXPECT_EQ(calls.load(), 1);
}

TEST(SigrokEngine, RunsStartedAndCancelledFromManyThreadsWhileOthersDecode) {
  const auto words = UartWords(300);
  const RunResult reference = Engine::Shared().Start(Uart(words)).get();
  ASSERT_EQ(reference.State, RunResult::Status::Done);
  // The threads only count, and the checks follow after the join. Wrong covers failed runs and
  // finished ones with a different number of annotations.
  std::atomic<int> done{0}, cancelled{0}, wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 8; ++i) {
        sigrok::RunRequest req = Uart(words);
        req.ChunkSamples = 512;
        std::promise<RunResult> p;
        // The callback refers to the local promise, so the loop must wait for the result before p
        // goes out of scope.
        const sigrok::RunId id = Engine::Shared().Start(req, [&p](RunResult r) { p.set_value(std::move(r)); });
        // Odd sums cancel 4 of the 8 runs in each thread, 16 of 32 in all, with neighbouring
        // threads taking opposite turns. A cancel may come after the run has finished; that run
        // then counts as done, so done can exceed 16 but never fall below it.
        if ((i + t) % 2 == 1) Engine::Shared().Cancel(id);
        const RunResult r = p.get_future().get();
        if (r.State == RunResult::Status::Cancelled) {
          ++cancelled;
        } else if (r.State == RunResult::Status::Done &&
                   r.Outputs[0].Annotations.size() == reference.Outputs[0].Annotations.size()) {
          ++done;
        } else {
          ++wrong;
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(done.load() + cancelled.load(), 32);
  EXPECT_GE(done.load(), 16);  // only the cancelled half may be cut short
}

}  // namespace
}  // namespace zv
