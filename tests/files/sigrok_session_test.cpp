// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sigrok session files: our writer read back, the real captures, and
// archives that are damaged or claim more than they hold.
#include "files/sigrok_session.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>

#include "common/capture_edit.h"
#include "common/make_zip.h"
#include "common/run_command.h"
#include "model/errors.h"

namespace zv {
namespace {

using Members = test::ZipMembers;
using test::MakeZip;

std::string Metadata(const std::string& deviceKeys) {
  return "[global]\nsigrok version=0.5.2\n\n[device 1]\ncapturefile=logic-1\n" + deviceKeys;
}

std::string Fixture(const std::string& path) {
  return std::string(ZORVANE_SOURCE_DIR) + "/tests/fixtures/captures/" + path;
}

TEST(SigrokSession, OurSessionReadsBackWithNamesRateAndSamples) {
  CaptureState st;
  st.AddrEnd = 4095;
  for (uint32_t k = 0; k <= st.AddrEnd; ++k) test::Samples(st)[k] = uint16_t(k * 40503u);
  st.Channels.ChnName[0] = "SCK";
  st.Channels.ChnName[15] = "时钟";
  const ImportedCapture in = ReadSigrokSession(WriteSigrokSession(st, 40), {});
  EXPECT_EQ(in.Rate.Ns(), 40u);
  EXPECT_EQ(in.Channels, 16);
  EXPECT_EQ(in.Names[0], "SCK");
  EXPECT_EQ(in.Names[15], "时钟");
  EXPECT_EQ(in.Names[7], "Channel");
  ASSERT_EQ(in.Samples.Length(), 4096u);
  EXPECT_TRUE(test::SameWords(in.Samples, test::Words(st)));
  EXPECT_TRUE(in.Notes.empty());

  // The external clock has no rate: the session names none, and reading
  // it needs a period.
  const std::vector<uint8_t> ext = WriteSigrokSession(st, 0);
  EXPECT_THROW(ReadSigrokSession(ext, {}), FileError);
  EXPECT_EQ(ReadSigrokSession(ext, {1000}).Rate.Ns(), 1000u);
}

TEST(SigrokSession, RealCapturesOfOtherAnalysers) {
  // Unit size 1 and 32 probes named: the 8 channels the data has.
  const ImportedCapture rtc = ReadSigrokSession(test::FileBytes(Fixture("i2c_ds1307_200khz/rtc_ds1307_200khz.sr")), {});
  EXPECT_EQ(rtc.Rate.Ns(), 5000u);
  EXPECT_EQ(rtc.Channels, 8);
  EXPECT_EQ(rtc.Names[0], "SCL");
  EXPECT_EQ(rtc.Names[1], "SDA");
  EXPECT_EQ(rtc.Names[2], "2");
  EXPECT_EQ(rtc.Samples.Length(), 24576u);
  EXPECT_EQ(rtc.Samples.At(0), 0x01);  // as sigrok-cli -O binary reads it: 01 02 03 02
  EXPECT_EQ(rtc.Samples.At(1), 0x02);
  EXPECT_EQ(rtc.Samples.At(2), 0x03);

  // 5 M samples at 100 MHz: every one.
  const ImportedCapture big =
      ReadSigrokSession(test::FileBytes(Fixture("uart_max3232e_57600_8n1/max3232e_hello_world_57600_8n1.sr")), {});
  EXPECT_EQ(big.Rate.Ns(), 10u);
  EXPECT_EQ(big.Samples.Length(), 5000000u);
  EXPECT_TRUE(big.Notes.empty());

  // "2 mHz" is how that tool wrote 2 MHz; 16 channels of unit size 2.
  const ImportedCapture adxl =
      ReadSigrokSession(test::FileBytes(Fixture("spi_adxl345_mode3/adxl345_registers.sr")), {});
  EXPECT_EQ(adxl.Rate.Ns(), 500u);
  EXPECT_EQ(adxl.Channels, 16);
}

TEST(SigrokSession, DamagedSessionsGiveTheirReason) {
  const std::string logic(64, '\x01');
  const struct {
    std::vector<uint8_t> bytes;
    const char* error;
  } cases[] = {
      {{'n', 'o', 'z', 'i', 'p'}, "not a sigrok session file: Not a zip archive"},
      {MakeZip({{"metadata", Metadata("samplerate=1 MHz\n")}, {"logic-1-1", logic}}),
       "not a sigrok session file: no member 'version'"},
      {MakeZip({{"version", "3"}, {"metadata", Metadata("")}}), "unsupported sigrok session version '3'"},
      // The file's own line breaks and control characters: one line still.
      {MakeZip({{"version", "1\n2\x01"}, {"metadata", Metadata("")}}),
       "unsupported sigrok session version '1\\n2\\x01'"},
      {MakeZip({{"version", "2"}, {"logic-1-1", logic}}), "not a sigrok session file: no member 'metadata'"},
      {MakeZip({{"version", "2"}, {"metadata", Metadata("unitsize=1\n")}, {"logic-1-1", logic}}),
       "the sigrok session names no samplerate"},
      {MakeZip({{"version", "2"}, {"metadata", Metadata("samplerate=0 Hz\nunitsize=1\n")}, {"logic-1-1", logic}}),
       "samplerate 0 Hz is zero"},
      {MakeZip({{"version", "2"}, {"metadata", Metadata("samplerate=fast\n")}, {"logic-1-1", logic}}),
       "invalid samplerate 'fast'"},
      {MakeZip({{"version", "2"}, {"metadata", Metadata("samplerate=1 MHz\nunitsize=0\n")}, {"logic-1-1", logic}}),
       "damaged sigrok session file: bad unitsize '0'"},
      {MakeZip({{"version", "2"}, {"metadata", Metadata("samplerate=1 MHz\n")}}),
       "damaged sigrok session file: no member 'logic-1'"},
      {MakeZip({{"version", "2"}, {"metadata", "[device 1]\nsamplerate=1 MHz\n"}}),
       "the sigrok session holds no logic data"},
      {MakeZip({{"version", "2"}, {"metadata", Metadata("samplerate=1 MHz\n")}, {"logic-1-1", ""}}),
       "no samples in the sigrok session"},
      {MakeZip({{"version", "2"}, {"metadata", std::string(70000, '#')}}),
       "damaged sigrok session file: member 'metadata' too large"},
  };
  for (const auto& c : cases) {
    try {
      ReadSigrokSession(c.bytes, {});
      ADD_FAILURE() << c.error;
    } catch (const FileError& e) { EXPECT_STREQ(e.what(), c.error); }
  }
}

TEST(SigrokSession, MembersOfAnySizeJoinInOrder) {
  // Members read side by side, each from where the sizes before it place
  // it: off block boundaries, a unit split between members (and one member
  // inside a unit), unit sizes 1, 2 and 3 (the first 16 channels kept).
  uint32_t x = 99;
  const auto data = [&x](size_t n) {
    std::string d(n, '\0');
    for (size_t i = 0; i < n; ++i) {
      if (i % 5000 < 40 || (i / 70000) % 3 == 1) x = x * 1103515245u + 12345u;  // bursts, and a dense stretch
      d[i] = char(x >> 20);
    }
    return d;
  };
  const size_t block = SampleStore::kBlockSize;
  const struct {
    int unitsize;
    const char* probes;
    std::vector<size_t> sizes;
  } cases[] = {
      {1, "3", {70000, 3, 3 * block, 100001, 1, 2 * block}},
      {2, "16", {2 * block, 2 * block, 70001, 1, 2, 131071, 65537}},
      {3, "24", {9, 3 * block + 1, 1, 5, 200000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unitsize);
    Members m{{"version", "2"},
              {"metadata", Metadata("samplerate=1 MHz\nunitsize=" + std::to_string(c.unitsize) +
                                    "\ntotal probes=" + c.probes + "\n")}};
    std::string logic;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      const std::string d = data(c.sizes[i]);
      m.emplace_back("logic-1-" + std::to_string(i + 1), d);
      logic += d;
    }
    const uint16_t mask = c.unitsize == 1 ? 0x07 : 0xFFFF;
    std::vector<uint16_t> want;
    for (size_t i = 0; i + size_t(c.unitsize) <= logic.size(); i += size_t(c.unitsize)) {
      const auto b = [&](size_t k) { return uint16_t(uint8_t(logic[i + k])); };
      want.push_back(uint16_t((b(0) | (c.unitsize > 1 ? b(1) << 8 : 0)) & mask));
    }
    const ImportedCapture in = ReadSigrokSession(MakeZip(m), {});
    EXPECT_EQ(test::StoreWords(in.Samples), want);
  }
}

// Patches the uncompressed size of every entry (local and central headers).
void ClaimSize(std::vector<uint8_t>& zip, uint32_t size) {
  for (size_t i = 0; i + 30 < zip.size(); ++i) {
    if (std::memcmp(&zip[i], "PK\x03\x04", 4) == 0) std::memcpy(&zip[i + 22], &size, 4);
    if (std::memcmp(&zip[i], "PK\x01\x02", 4) == 0) std::memcpy(&zip[i + 24], &size, 4);
  }
}

TEST(SigrokSession, MembersClaimingHugeSizesCostNoMemory) {
  // Sizes of 4 GiB claimed by a few bytes: refused as damaged, or read as
  // far as the data goes; never allocated.
  std::vector<uint8_t> lying = MakeZip(
      {{"version", "2"}, {"metadata", Metadata("samplerate=1 MHz\nunitsize=2\n")}, {"logic-1-1", std::string(64, 'x')}},
      true);
  ClaimSize(lying, 0xFFFFFFF0u);
  EXPECT_THROW(ReadSigrokSession(lying, {}), FileError);

  // A member that unpacks to 64 MiB (a zip bomb of zeros): only the
  // samples the memory holds are kept (the rest is unpacked for the
  // checksum, a piece at a time).
  const std::vector<uint8_t> bomb = MakeZip({{"version", "2"},
                                             {"metadata", Metadata("samplerate=1 MHz\nunitsize=8\n")},
                                             {"logic-1-1", std::string(64 << 20, '\0')}});
  ASSERT_LT(bomb.size(), 1u << 20);
  // Its 8M idle samples cost their blocks: they fit in 4 MiB.
  const ImportedCapture in = ReadSigrokSession(bomb, {SampleRate(), 4 << 20});
  EXPECT_EQ(in.Samples.Length(), (64u << 20) / 8);
  EXPECT_EQ(in.Channels, 16);
  EXPECT_EQ(in.ChannelsInFile, 64);
  ASSERT_EQ(in.Notes.size(), 1u);
  EXPECT_EQ(in.Notes[0].En.substr(0, 61), "the file has 64 logic channels; left out: 17 16, 18 17, 19 18");

  // 2M samples changing at every one (2 bytes each) do not fit in 1 MiB:
  // refused as the store grows past it, in one member or in several.
  std::string toggling(2 << 20, '\0');
  for (size_t k = 1; k < toggling.size(); k += 2) toggling[k] = '\x01';
  const std::string meta = Metadata("samplerate=1 MHz\nunitsize=1\n");
  for (const Members& members : {Members{{"version", "2"}, {"metadata", meta}, {"logic-1-1", toggling}},
                                 Members{{"version", "2"},
                                         {"metadata", meta},
                                         {"logic-1-1", toggling.substr(0, 1 << 20)},
                                         {"logic-1-2", toggling.substr(1 << 20)}}}) {
    try {
      ReadSigrokSession(MakeZip(members), {SampleRate(), 1 << 20});
      ADD_FAILURE() << "refusal expected";
    } catch (const FileError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.substr(0, 47), "the capture holds 2097152 samples and needs 5 M") << what;
      EXPECT_NE(what.find("; 1 MiB are available"), std::string::npos) << what;
    }
  }
}

// The local header of the member name: offset of the header in zip.
size_t LocalHeader(const std::vector<uint8_t>& zip, const std::string& name) {
  for (size_t i = 0; i + 30 < zip.size(); ++i) {
    if (std::memcmp(&zip[i], "PK\x03\x04", 4) != 0) continue;
    const size_t n = zip[i + 26] | zip[i + 27] << 8;
    if (std::string(reinterpret_cast<const char*>(&zip[i + 30]), n) == name) return i;
  }
  ADD_FAILURE() << "no member " << name;
  return 0;
}

TEST(SigrokSession, AMemberThatClaimsAnotherSizeMovesTheOnesAfterIt) {
  // Members are placed by the sizes they claim; one that unpacks to more
  // than it claims (the reader takes what it holds) puts the rest further
  // on, and they are read again in order.
  std::string first(70001, '\x11'), second(131072, '\0');
  for (size_t i = 0; i < second.size(); ++i) second[i] = char(i * 7 / 5);
  std::vector<uint8_t> zip = MakeZip({{"version", "2"},
                                      {"metadata", Metadata("samplerate=1 MHz\nunitsize=2\n")},
                                      {"logic-1-1", first},
                                      {"logic-1-2", second}});
  const uint32_t claim = uint32_t(first.size() - 3);
  std::memcpy(&zip[LocalHeader(zip, "logic-1-1") + 22], &claim, 4);
  for (size_t i = 0; i + 46 < zip.size(); ++i) {
    if (std::memcmp(&zip[i], "PK\x01\x02", 4) == 0 && std::memcmp(&zip[i + 46], "logic-1-1", 9) == 0)
      std::memcpy(&zip[i + 24], &claim, 4);
  }
  const std::string logic = first + second;
  std::vector<uint16_t> want;
  for (size_t i = 0; i + 1 < logic.size(); i += 2)
    want.push_back(uint16_t(uint8_t(logic[i]) | uint8_t(logic[i + 1]) << 8));
  EXPECT_EQ(test::StoreWords(ReadSigrokSession(zip, {}).Samples), want);
}

TEST(SigrokSession, DamagedDataOfAFullSampleMemoryIsRefusedByItsChecksum) {
  // A 512K export: the reader stops taking samples at the end of the sample
  // memory, which is the end of the member, so the checksum must be checked.
  CaptureState st;
  st.AddrEnd = kSampleWords - 1;
  uint32_t x = 12345;
  for (size_t k = 0; k < kSampleWords; ++k) {
    if (k % 7 == 0) x = x * 1103515245u + 12345u;
    test::Samples(st)[k] = uint16_t(x >> 16);
  }
  const std::vector<uint8_t> good = WriteSigrokSession(st, 20);
  ASSERT_EQ(ReadSigrokSession(good, {}).Samples.Length(), kSampleWords);

  const size_t h = LocalHeader(good, "logic-1-1");
  const size_t data = h + 30 + (good[h + 26] | good[h + 27] << 8) + (good[h + 28] | good[h + 29] << 8);
  uint32_t packed;
  std::memcpy(&packed, &good[h + 18], 4);
  ASSERT_GT(packed, 1000u);
  for (const double at : {0.1, 0.35, 0.5, 0.77, 0.9, 0.999}) {
    for (const int bit : {0, 5}) {
      std::vector<uint8_t> bad = good;
      bad[data + size_t(at * packed)] ^= uint8_t(1u << bit);
      SCOPED_TRACE(std::to_string(at) + " bit " + std::to_string(bit));
      EXPECT_THROW(ReadSigrokSession(bad, {}), FileError);
    }
  }

  // The data intact, its stored checksum wrong (local and central header).
  std::vector<uint8_t> badCrc = good;
  badCrc[h + 14] ^= 1;
  for (size_t i = 0; i + 46 < badCrc.size(); ++i) {
    if (std::memcmp(&badCrc[i], "PK\x01\x02", 4) == 0 && (badCrc[i + 28] | badCrc[i + 29] << 8) == 9 &&
        std::memcmp(&badCrc[i + 46], "logic-1-1", 9) == 0) {
      badCrc[i + 16] ^= 1;
    }
  }
  try {
    ReadSigrokSession(badCrc, {});
    ADD_FAILURE() << "a wrong checksum was accepted";
  } catch (const FileError& e) { EXPECT_STREQ(e.what(), "damaged sigrok session file: member logic-1-1: CRC error"); }
}

}  // namespace
}  // namespace zv
