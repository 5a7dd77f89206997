// zorvane-cli decode pd over several files, and what may reach the decoders'
// interpreter as a decoder id.
#include <gtest/gtest.h>


#include "cli_test_util.h"

namespace zv {
namespace {

#ifdef ZORVANE_HAS_SIGROKDECODE

TEST(CliSigrokBatch, EachFileIsDecodedAndNamedAndAFailingOneDoesNotEndTheBatch) {
  const std::string uart = test::Fixture("uart_hello_world_8n1_115200/hello_world_8n1_115200.sr");
  const std::string spec = "uart:rx=1:baudrate=115200";
  const test::CliRun one = test::Cli({"decode", "pd", uart, "-P", spec, "-A", "uart=rx-data"});
  ASSERT_EQ(one.Status, 0) << one.Err;
  ASSERT_NE(one.Out, "");

  const test::CliRun text = test::Cli({"decode", "pd", uart, uart, "-P", spec, "-A", "uart=rx-data"});
  ASSERT_EQ(text.Status, 0) << text.Err;
  const std::string head = "==> " + uart + " <==\n";
  EXPECT_EQ(text.Out, head + one.Out + head + one.Out);

  // A file that cannot be read is reported; the files after it are decoded.
  // In JSON every object names its file first.
  const test::CliRun alone = test::Cli({"decode", "pd", uart, "-P", spec, "-A", "uart=rx-data", "--json"});
  ASSERT_EQ(alone.Status, 0) << alone.Err;
  std::string named;
  for (size_t pos = 0; pos < alone.Out.size(); pos = alone.Out.find('\n', pos) + 1) {
    ASSERT_EQ(alone.Out[pos], '{');
    named += "{\"file\":\"" + uart + "\"," + alone.Out.substr(pos + 1, alone.Out.find('\n', pos) - pos);
  }
  const test::CliRun json =
      test::Cli({"decode", "pd", uart, "/nonexistent.sr", uart, "-P", spec, "-A", "uart=rx-data", "--json"});
  EXPECT_EQ(json.Status, 1);
  EXPECT_NE(json.Err.find("/nonexistent.sr"), std::string::npos) << json.Err;
  EXPECT_EQ(json.Out, named + named);
}

// The library imports a decoder id as a Python module: only its own
// decoders may be named.
TEST(CliSigrokBatch, AnIdThatIsNoDecoderOfTheLibraryIsRefused) {
  const std::string uart = test::Fixture("uart_hello_world_8n1_115200/hello_world_8n1_115200.sr");
  for (const char* id : {"this", "os", "sys", "common", "antigravity"}) {
    const test::CliRun r = test::Cli({"decode", "pd", uart, "-P", id, "--json"});
    EXPECT_EQ(r.Status, 2) << id;
    EXPECT_EQ(r.Err, "zorvane-cli: " + std::string(id) + ": no such decoder (see 'zorvane-cli decoders')\n");
    EXPECT_EQ(r.Out, "") << id;
  }
}

#endif

}  // namespace
}  // namespace zv
