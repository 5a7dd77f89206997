// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decode process: a long series of runs, a decoder that never returns
// from a chunk, and a process that dies in the middle of a run. Each test
// runs in a process of its own, with a fresh engine.
#include <dirent.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>
#include "tests/common/capture_edit.h"

#include <chrono>
#include <fstream>
#include <future>

#include "decoders/sigrok/engine.h"

namespace zv {
namespace {

using sigrok::Engine;
using sigrok::RunResult;
using namespace std::chrono_literals;

// CS on 1 (low throughout: the transfer is still going at the end, as in
// the window's continuous captures), CLK 2 (mode 0), MOSI 3, MISO 4: three
// bytes, with idle samples around them.
std::shared_ptr<const SampleStore> SpiWords() {
  auto w = std::make_shared<std::vector<uint16_t>>(8, uint16_t(0));
  for (const uint8_t b : {0x9F, 0x12, 0x34}) {
    for (int k = 7; k >= 0; --k) {
      const auto d = uint16_t(((b >> k) & 1) << 2 | ((~b >> k) & 1) << 3);
      w->insert(w->end(), 2, d);
      w->insert(w->end(), 2, uint16_t(d | 2));
    }
  }
  w->insert(w->end(), 8, uint16_t(0));
  return test::SharedWords(std::move(*w));
}

sigrok::RunRequest SpiStack() {
  return {{{"spi", {{"cs", 1}, {"clk", 2}, {"mosi", 3}, {"miso", 4}}, {}}, {"spiflash", {}, {}}}, SpiWords(), 1000000};
}

// uart at this baud rate loops inside its first chunk.
sigrok::RunRequest StuckUart() {
  auto w = std::make_shared<std::vector<uint16_t>>(100000, uint16_t(1));
  for (size_t i = 1000; i < w->size(); i += 97) (*w)[i] = 0;
  return {{{"uart", {{"rx", 1}}, {{"baudrate", "-9223372036854775808"}}}}, test::SharedWords(std::move(*w)), 1000000};
}

// The engine's decode processes: the children of this process by that name.
std::vector<pid_t> DecodeProcesses() {
  std::vector<pid_t> pids;
  DIR* d = ::opendir("/proc");
  while (dirent* e = d ? ::readdir(d) : nullptr) {
    const pid_t pid = ::atoi(e->d_name);
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos || line.find("(zorvane-decode)") == std::string::npos) continue;
    if (std::atoi(line.c_str() + close + 4) == ::getpid()) pids.push_back(pid);  // ") S PPID"
  }
  if (d) ::closedir(d);
  return pids;
}

// libsigrokdecode's has_channel() gives away a reference to True or False
// with every call: without them given back, a fresh process's interpreter
// aborted at about the 60th spi run with CS and the 20th of graycode.
TEST(SigrokProcess, AnSpiStackWithCsDecodesTwoThousandTimesAndGraycodeHundredsInOneProcess) {
  Engine& engine = Engine::Shared(Engine::Load::AsNeeded);
  const RunResult first = engine.Start(SpiStack()).get();
  ASSERT_EQ(first.State, RunResult::Status::Done) << first.Error;
  ASSERT_EQ(first.Outputs.size(), 2u);
  const size_t spi = first.Outputs[0].Annotations.size(), flash = first.Outputs[1].Annotations.size();
  ASSERT_GT(spi, 0u);
  ASSERT_GT(flash, 0u);
  int wrong = 0;
  for (int i = 1; i < 2000; ++i) {
    const RunResult r = engine.Start(SpiStack()).get();
    const bool same = r.State == RunResult::Status::Done && r.Outputs.size() == 2 &&
                      r.Outputs[0].Annotations.size() == spi && r.Outputs[1].Annotations.size() == flash;
    if (!same && wrong++ == 0) ADD_FAILURE() << "run " << i << ": " << r.Error;
  }
  EXPECT_EQ(wrong, 0);
  // graycode takes one of True's references every few samples: its
  // interpreter would abort within the first hundred runs of a process.
  const sigrok::RunRequest gray{{{"graycode", {{"d0", 1}, {"d1", 2}, {"d2", 3}}, {}}}, SpiWords(), 1000000};
  for (int i = 0; i < 900; ++i) {
    const RunResult r = engine.Start(gray).get();
    if (r.State != RunResult::Status::Done && wrong++ == 0) ADD_FAILURE() << "graycode run " << i << ": " << r.Error;
  }
  EXPECT_EQ(wrong, 0);
}

TEST(SigrokProcess, AStuckDecoderIsCancelledAndTheNextRunCompletes) {
  Engine& engine = Engine::Shared(Engine::Load::AsNeeded);
  std::promise<RunResult> stuck;
  const sigrok::RunId id = engine.Start(StuckUart(), [&](RunResult r) { stuck.set_value(std::move(r)); });
  // Queued behind it: runs once it is gone.
  std::future<RunResult> next = engine.Start(SpiStack());
  std::future<RunResult> f = stuck.get_future();
  EXPECT_EQ(f.wait_for(300ms), std::future_status::timeout);  // it does not finish by itself
  engine.Cancel(id);
  ASSERT_EQ(f.wait_for(20s), std::future_status::ready);
  EXPECT_EQ(f.get().State, RunResult::Status::Cancelled);
  ASSERT_EQ(next.wait_for(20s), std::future_status::ready);
  const RunResult r = next.get();
  EXPECT_EQ(r.State, RunResult::Status::Done) << r.Error;
  // A stuck run at exit: the engine's end kills it (the test would hang).
  engine.Start(StuckUart());
}

TEST(SigrokProcess, AProcessKilledMidRunGivesItsMessageAndTheNextRunWorks) {
  Engine& engine = Engine::Shared(Engine::Load::AsNeeded);
  // The process started and uart loaded: the stuck run begins at once.
  const RunResult warm = engine.Start({{{"uart", {{"rx", 1}}, {}}}, SpiWords(), 1000000}).get();
  ASSERT_EQ(warm.State, RunResult::Status::Done) << warm.Error;
  const std::vector<pid_t> pids = DecodeProcesses();
  ASSERT_EQ(pids.size(), 1u);
  std::future<RunResult> f = engine.Start(StuckUart());
  EXPECT_EQ(f.wait_for(200ms), std::future_status::timeout);  // well inside the run
  ASSERT_EQ(::kill(pids[0], SIGKILL), 0);
  ASSERT_EQ(f.wait_for(20s), std::future_status::ready);
  const RunResult killed = f.get();
  EXPECT_EQ(killed.State, RunResult::Status::Failed);
  EXPECT_EQ(killed.Error, "uart: the decoder process ended (SIGKILL); decoding again");
  const RunResult r = engine.Start(SpiStack()).get();
  EXPECT_EQ(r.State, RunResult::Status::Done) << r.Error;
  const std::vector<pid_t> now = DecodeProcesses();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_NE(now[0], pids[0]);
}

}  // namespace
}  // namespace zv
