// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The engine against sigrok-cli on real captures: the same samples, the same
// stack; every display row of every decoder of the stack, annotation by
// annotation (first and last sample, longest text).
#include <gtest/gtest.h>

#include "tests/common/capture_edit.h"

#include <sstream>

#include "cli/load.h"
#include "common/run_command.h"
#include "decoders/sigrok/engine.h"
#include "sigrok/srd_oracle.h"

namespace zv {
namespace {

struct Case {
  // Becomes part of the test's name, so it must be unique and may hold only letters, digits and
  // underscores.
  const char* Name;
  const char* File;  // under tests/fixtures/captures
  const char* Spec;  // our channel numbers
};

// In a spec, commas separate the decoders from the bottom of the stack upwards, and colons
// separate a decoder's channels and options.
const Case kCases[] = {
    {"uart", "uart_hello_world_8n1_115200/hello_world_8n1_115200.sr", "uart:rx=1:baudrate=115200"},
    {"uart_57600", "uart_max3232e_57600_8n1/max3232e_hello_world_57600_8n1.sr", "uart:rx=3:baudrate=57600"},
    {"spi_spiflash", "spiflash_w25q80d_10mhz/chip_erase_and_writes_start.sr", "spi:cs=1:clk=2:mosi=3:miso=4,spiflash"},
    {"spi_spiflash_end", "spiflash_w25q80d_10mhz/chip_erase_and_writes_end.sr",
     "spi:cs=1:clk=2:mosi=3:miso=4,spiflash"},
    {"i2c_eeprom24xx", "i2c_cat24c256_eeprom/glasgow-firmware-flash.sr",
     "i2c:scl=1:sda=2,eeprom24xx:chip=onsemi_cat24c256"},
    {"i2c_ds1307", "i2c_ds1307_200khz/rtc_ds1307_200khz.sr", "i2c:scl=1:sda=2,ds1307"},
    {"spi_mode3", "spi_adxl345_mode3/adxl345_registers.sr", "spi:clk=1:mosi=2:miso=3:cs=4:cpol=1:cpha=1"},
};

// Holds no state: it only hands the test its case.
class Crosscheck : public testing::TestWithParam<Case> {};

TEST_P(Crosscheck, EveryRowEqualsSigrokCli) {
  const Case& c = GetParam();
  ASSERT_TRUE(test::HaveSigrokCli());
  std::ostringstream notes;
  const LoadedCapture lc =
      cli::LoadCapture(std::string(ZORVANE_SOURCE_DIR) + "/tests/fixtures/captures/" + c.File, 0, notes);
  const auto words = test::SharedWords(lc.St->Cap->Words(0, lc.St->AddrEnd + 1));
  const uint64_t rate = lc.Rate().RoundedHz();
  sigrok::Engine& engine = sigrok::Engine::Shared();
  const sigrok::Catalogue& cat = engine.Decoders();
  ASSERT_EQ(cat.Error, "");
  const std::vector<sigrok::DecoderSetup> stack = sigrok::ResolveStackSpec(cat, sigrok::ParseStackSpec(c.Spec), {});
  const sigrok::RunResult r = engine.Start({stack, words, rate}).get();
  ASSERT_EQ(r.State, sigrok::RunResult::Status::Done) << r.Error;
  ASSERT_EQ(r.Outputs.size(), stack.size());

  size_t compared = 0;
  for (const sigrok::DecoderOutput& out : r.Outputs) {
    const sigrok::DecoderInfo& d = *cat.Find(out.DecoderId);
    const std::vector<sigrok::RowInfo> rows = sigrok::DisplayRows(d);
    for (size_t row = 0; row < rows.size(); ++row) {
      std::vector<test::OracleLine> ours;
      for (const sigrok::Annotation& a : out.Annotations) {
        if (a.Row == int(row)) ours.push_back({a.Start, a.End, d.Id, a.Texts.empty() ? "" : a.Texts.front()});
      }
      // The row's classes by name: sigrok-cli reads a row id that is also a
      // class id ("rx-data") as the class.
      std::string classes;
      for (int cls : rows[row].Classes) classes += (classes.empty() ? "" : ":") + d.Classes[size_t(cls)].Id;
      const std::vector<test::OracleLine> theirs =
          test::RunOracle(words->FlatWords(), rate, test::OracleSpec(stack), d.Id + "=" + classes);
      ASSERT_EQ(ours.size(), theirs.size()) << d.Id << " row " << rows[row].Id;
      for (size_t k = 0; k < ours.size(); ++k) {
        ASSERT_EQ(ours[k], theirs[k]) << d.Id << " row " << rows[row].Id << " #" << k << ": ours " << ours[k].Start
                                      << "-" << ours[k].End << " " << ours[k].Text << ", sigrok's " << theirs[k].Start
                                      << "-" << theirs[k].End << " " << theirs[k].Text;
      }
      compared += ours.size();
    }
  }
  // The top decoder of every stack here says something.
  EXPECT_FALSE(r.Outputs.back().Annotations.empty());
  EXPECT_GT(compared, 0u);
}

INSTANTIATE_TEST_SUITE_P(RealCaptures, Crosscheck, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.Name); });

}  // namespace
}  // namespace zv
