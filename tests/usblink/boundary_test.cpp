// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The C boundary attacked as an outside client would: hostile arguments,
// a failing environment, a blocking or throwing message handler, an
// unknown kit name.
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "usblink/link_fixture.h"
#include "usblink/messages.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZORVANE_SANITIZED 1  // the sanitizers reserve terabytes of address space
#else
#define ZORVANE_SANITIZED 0
#endif

namespace zorvane::linktest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

const uint8_t kQuerySetup[8] = {0x40, 0xB3, 0xBA, 0x00, 0x00, 0x00, 0x02, 0x00};
const uint8_t kVersionQuery[2] = {0xC1, 0x00};
const std::string kInvalid = ": WDU_Transfer() failed: error $20000002(\"Invalid parameter\")";

class Boundary : public LinkTest {
 protected:
  // Runs body in a child process; its exit status (0 = all held), or -1
  // when it did not exit normally (a crash, an abort).
  static int InChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  // Lets this process map `extra` bytes more than it has mapped now.
  static void LimitAddressSpace(size_t extra) {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    const rlim_t limit = pages * size_t(sysconf(_SC_PAGESIZE)) + extra;
    const rlimit rl{limit, limit};
    setrlimit(RLIMIT_AS, &rl);
  }
};

TEST_F(Boundary, HostileArgumentsGiveFalseAndOneMessage) {
  uint8_t buf[512] = {};
  struct Case {
    const char* what;
    std::function<uint8_t()> call;
    std::string message;
  };
  const Case cases[] = {
      {"null setup", [] { return USBSetupWrite(nullptr, 2, kVersionQuery); }, "WriteSetupPipe" + kInvalid},
      {"null command data", [] { return USBSetupWrite(kQuerySetup, 2, nullptr); }, "WriteSetupPipe" + kInvalid},
      {"null read buffer, reply waiting", [] { return USBReadPipes(0x86, 512, nullptr); }, "ReadPipes" + kInvalid},
      {"null write data", [] { return USBWritePipes(0x02, 3, nullptr); }, "WritePipes" + kInvalid},
      {"read on the OUT pipe", [&] { return USBReadPipes(0x02, sizeof buf, buf); }, "ReadPipes" + kInvalid},
      {"negative pipe", [&] { return USBReadPipes(-1, sizeof buf, buf); },
       "The pipe number $ffffffff does not exist, please try again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Command({0xC1, 0x00}));  // a reply waits on pipe 0x86
    messages.clear();
    EXPECT_EQ(c.call(), 0);
    EXPECT_THAT(messages, ElementsAre(c.message));
  }
  // Refused before the kit opened: the reply still waits.
  EXPECT_EQ(analyser()->PendingReplyBytes(), 512u);
  // Nothing to read or write: no pointer is needed.
  ASSERT_TRUE(Command({0xC1, 0x00}));
  EXPECT_EQ(USBWritePipes(0x02, 0, nullptr), 1);
}

TEST_F(Boundary, HugeReadUnderAMemoryLimitFailsWithOneMessage) {
  // The caller's buffer holds one chunk; it claims 4 GiB.
  EXPECT_EQ(InChild([this] {
              std::vector<uint8_t> buf(262144, 0xEE);
              if (!Command({0xC1, 0x00})) return 2;
              if (!ZORVANE_SANITIZED) LimitAddressSpace(size_t(256) << 20);
              messages.clear();
              if (USBReadPipes(0x86, 0xFFFFFFFFu, buf.data()) != 0) return 3;
              if (messages.size() != 1 || messages[0].find("Transfer ended short") == std::string::npos) return 4;
              // The caller's buffer is written only when the whole read succeeded.
              return std::count(buf.begin(), buf.end(), 0xEE) == 262144 ? 0 : 5;
            }),
            0);
}

TEST_F(Boundary, KitThreadThatCannotStartFailsWithAMessage) {
  if (ZORVANE_SANITIZED) GTEST_SKIP() << "an address-space limit does not work under the sanitizers";
  EXPECT_EQ(InChild([this] {
              // No room for a thread's stack: threads ask for 64 MiB (more
              // than any stack the process has cached), 16 MiB are left.
              pthread_attr_t attr;
              pthread_attr_init(&attr);
              pthread_attr_setstacksize(&attr, size_t(64) << 20);
              pthread_setattr_default_np(&attr);
              LimitAddressSpace(size_t(16) << 20);
              messages.clear();
              if (USBSetupWrite(kQuerySetup, 2, kVersionQuery) != 0) return 2;
              return messages.size() == 1 && messages[0].rfind("WriteSetupPipe: failed: ", 0) == 0 ? 0 : 3;
            }),
            0);
}

TEST_F(Boundary, MemoryRunningOutInsideACallFailsWithAMessage) {
  if (ZORVANE_SANITIZED) GTEST_SKIP() << "an address-space limit does not work under the sanitizers";
  EXPECT_EQ(InChild([this] {
              std::vector<uint8_t> buf(1048576, 0xEE);
              const uint8_t readBack[4] = {0xC2, 0x04, 0x00, 0x04};
              if (!Command({readBack, readBack + 4})) return 2;
              // Once the kit is open, no room is left for a chunk.
              SetKitOpenedHook([](void*) { LimitAddressSpace(size_t(128) << 10); }, nullptr);
              messages.clear();
              messages.reserve(4);
              if (USBReadPipes(0x86, 1048576, buf.data()) != 0) return 3;
              if (messages.size() != 1 ||
                  messages[0] != "ReadPipes: WDU_Transfer() failed: error $20000003(\"Insufficient resources\")")
                return 4;
              return std::count(buf.begin(), buf.end(), 0xEE) == 1048576 ? 0 : 5;
            }),
            0);
}

TEST_F(Boundary, ThrowingHandlerDoesNotEscapeTheExport) {
  static int calls = 0;
  calls = 0;
  USBSetMessageHandler(
      [](const char*, void*) {
        ++calls;
        throw std::runtime_error("the program's handler failed");
      },
      nullptr);
  uint8_t buf[16];
  testing::internal::CaptureStderr();
  EXPECT_EQ(USBReadPipes(0x81, sizeof buf, buf), 0);
  EXPECT_EQ(USBSetupWrite(nullptr, 2, kVersionQuery), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(calls, 2);
  // Not lost: the texts went to stderr.
  EXPECT_THAT(err, HasSubstr("The pipe number $81 does not exist, please try again."));
  EXPECT_THAT(err, HasSubstr("WriteSetupPipe" + kInvalid));
}

TEST_F(Boundary, ReplacingTheHandlerWaitsForTheCallRunningInIt) {
  struct Latch {
    std::mutex m;
    std::condition_variable cv;
    bool entered = false, released = false;
    int later = 0;  // messages that reached the handler while it was held
    std::atomic<bool> finished{false};
  };
  auto latch = std::make_unique<Latch>();
  USBSetMessageHandler(
      [](const char*, void* ctx) {
        auto* l = static_cast<Latch*>(ctx);
        std::unique_lock lock(l->m);
        if (l->entered) {
          ++l->later;
          return;
        }
        l->entered = true;
        l->cv.notify_all();
        l->cv.wait(lock, [&] { return l->released; });
        l->finished = true;
      },
      latch.get());
  std::thread caller([] {
    uint8_t buf[16];
    USBReadPipes(0x81, sizeof buf, buf);  // fails with a message
  });
  {
    std::unique_lock lock(latch->m);
    latch->cv.wait(lock, [&] { return latch->entered; });
  }
  testing::internal::CaptureStderr();
  std::thread releaser([&] {
    // Releases the held call only once the replacement below waits for it:
    // a message reaches the old handler until the replacement has swapped
    // the handlers, which it does in the same step as it starts waiting.
    for (;;) {
      int before;
      {
        std::lock_guard lock(latch->m);
        before = latch->later;
      }
      ShowMessage("probe");
      std::lock_guard lock(latch->m);
      if (latch->later == before) break;
      std::this_thread::yield();
    }
    std::lock_guard lock(latch->m);
    latch->released = true;
    latch->cv.notify_all();
  });
  USBSetMessageHandler(nullptr, nullptr);
  EXPECT_TRUE(latch->finished);
  latch.reset();  // the caller may free the handler's context now
  releaser.join();
  caller.join();
  // The releaser's probe after the swap went to stderr, not lost.
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("Zorvane: probe"));
}

TEST_F(Boundary, UnknownKitIsNamedOnceOnStderr) {
  char path[] = "/tmp/zorvane-kit-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(InChild([&] {
              dup2(fd, 2);
              setenv("ZORVANE_KIT", "SIM", 1);
              const bool both = USBSetupWrite(kQuerySetup, 2, kVersionQuery) == 0 && USBResetPipes(0x86) == 0;
              return both && messages.empty() ? 0 : 2;
            }),
            0);
  close(fd);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  unlink(path);
  EXPECT_EQ(text.str(),
            "Zorvane: ZORVANE_KIT=\"SIM\" names no kit (use \"usb\" (the default) or \"sim\"): no analyser is used\n");
}

}  // namespace
}  // namespace zorvane::linktest
