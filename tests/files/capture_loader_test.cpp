// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One loader for every kind of capture file: the kind, the size limits, the
// reader, the capture it gives.
#include "files/capture_loader.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include "common/capture_edit.h"
#include "common/run_command.h"
#include "files/capture_file.h"
#include "files/export.h"
#include "files/interchange.h"
#include "files/sigrok_session.h"
#include "files/vcd.h"
#include "model/file_io.h"

namespace zv {
namespace {

using ::testing::HasSubstr;

class CaptureLoader : public ::testing::Test {
 protected:
  CaptureLoader() {
    st_.AddrEnd = 1499;
    for (uint32_t k = 0; k <= st_.AddrEnd; ++k) test::Samples(st_)[k] = uint16_t(k * 0x0101u);
  }
  std::string WriteAs(const std::string& name, CaptureKind kind) {
    const std::string path = dir_.File(name);
    switch (kind) {
      case CaptureKind::Dat: {
        CaptureFile file;
        file.PeriodIndex = 1;  // "20ns"
        file.TrigPstText = "0";
        file.AddrEndText = "2";
        std::copy(test::Words(st_).begin(), test::Words(st_).end(), file.SampleBuf.begin());
        WriteCaptureFile(path, file);
        break;
      }
      case CaptureKind::Sigrok: WriteFileAtomically(path, WriteSigrokSession(st_, 20)); break;
      case CaptureKind::Vcd: WriteFileAtomically(path, WriteVcd(st_, 20)); break;
      case CaptureKind::Bin: WriteFileAtomically(path, EncodeBin(st_)); break;
    }
    return path;
  }
  static std::string ErrorOf(const std::string& path, const LoadOptions& options = {}) {
    try {
      LoadCapture(path, options);
    } catch (const FileError& e) { return e.what(); }
    return "no error";
  }
  static bool MissingPeriod(const std::string& path) {
    try {
      LoadCapture(path);
      return false;
    } catch (const NoSamplePeriod&) { return true; } catch (const FileError&) {
      return false;
    }
  }

  CaptureState st_;
  test::TempDir dir_;
};

TEST_F(CaptureLoader, EveryKindByItsNameOrItsBytesGivesTheSameCapture) {
  const struct {
    const char* name;
    CaptureKind kind;
  } files[] = {{"a.dat", CaptureKind::Dat}, {"a.SR", CaptureKind::Sigrok}, {"a.vcd", CaptureKind::Vcd},
               {"a.bin", CaptureKind::Bin}, {"dat", CaptureKind::Dat},     {"session", CaptureKind::Sigrok},
               {"dump", CaptureKind::Vcd}};
  for (const auto& c : files) {
    const std::string path = WriteAs(c.name, c.kind);
    LoadOptions options;
    if (c.kind == CaptureKind::Bin) options.Rate = 20;
    const LoadedCapture lc = LoadCapture(path, options);
    EXPECT_EQ(lc.Kind, c.kind) << c.name;
    EXPECT_EQ(lc.Rate().Ns(), 20u) << c.name;
    EXPECT_EQ(lc.PeriodText, "20ns") << c.name;
    EXPECT_EQ(test::CapturePeriodIndex(*lc.St), 1) << c.name;
    EXPECT_EQ(lc.TrigText, "0") << c.name;
    EXPECT_EQ(lc.DepthText, "2") << c.name;
    // The capture data file holds whole K; the others end where the file does.
    EXPECT_EQ(lc.St->AddrEnd, c.kind == CaptureKind::Dat ? 2047u : 1499u) << c.name;
    EXPECT_TRUE(std::equal(test::Words(st_).begin(), test::Words(st_).begin() + 1500, test::Words(*lc.St).begin()))
        << c.name;
  }
  EXPECT_EQ(CaptureKindOf("noise", std::vector<uint8_t>{'x', 'y', 'z', '!'}), std::nullopt);
}

// Files of other tools are read whole at any length: just below, at and just
// past the analyser's 524,288 samples, and several million. The samples are
// mostly idle (a channel toggling every 40,000 samples) and end on a word of
// their own, so a cut or a shifted tail shows.
TEST_F(CaptureLoader, FilesOfOtherToolsAreReadWholeAtAnyLength) {
  for (const SamplePos length :
       {SamplePos(kSampleWords) - 1, SamplePos(kSampleWords), SamplePos(kSampleWords) + 1, SamplePos(3'000'001)}) {
    Capture c;
    c.EditWords().resize(length);
    for (SamplePos k = 0; k < length; ++k) c.EditWords()[k] = uint16_t((k / 40'000) % 2 ? 0x0102 : 0x0001);
    c.EditWords().back() = 0xBEEF;
    c.AddrEnd = length - 1;
    st_.SetCapture(c);
    st_.AddrEnd = length - 1;
    for (const auto& [name, kind] : {std::pair{"long.sr", CaptureKind::Sigrok}, std::pair{"long.vcd", CaptureKind::Vcd},
                                     std::pair{"long.bin", CaptureKind::Bin}}) {
      LoadOptions options;
      if (kind == CaptureKind::Bin) options.Rate = 20;
      const LoadedCapture lc = LoadCapture(WriteAs(name, kind), options);
      ASSERT_EQ(lc.Cap().Length(), length) << name << " " << length;
      EXPECT_EQ(lc.St->AddrEnd, length - 1);
      EXPECT_EQ(lc.DepthText, std::to_string((length + 1023) / 1024));
      EXPECT_TRUE(std::ranges::equal(lc.Cap().Words(0, lc.Cap().Length()), c.EditWords())) << name << " " << length;
      EXPECT_TRUE(lc.Notes.empty());
    }
  }
}

TEST_F(CaptureLoader, WholeKRepeatsTheLastSampleAndAPeriodStandsForTheFilesOwn) {
  LoadOptions whole;
  whole.WholeK = true;
  const LoadedCapture sr = LoadCapture(WriteAs("a.sr", CaptureKind::Sigrok), whole);
  EXPECT_EQ(sr.St->AddrEnd, 2047u);
  EXPECT_EQ(test::Words(*sr.St)[2047], test::Words(st_)[1499]);
  EXPECT_EQ(test::Words(*sr.St)[2048], 0);

  // A capture data file taken on the external clock, read at a given period:
  // the file's entry stays the capture's (it is what a save writes back).
  CaptureFile ext;
  ext.PeriodIndex = 19;  // "外部上升沿"
  const std::string path = dir_.File("ext.dat");
  WriteCaptureFile(path, ext);
  EXPECT_EQ(LoadCapture(path).Rate().Ns(), 0u);
  EXPECT_EQ(LoadCapture(path).PeriodText, "外部上升沿");
  LoadOptions given;
  given.Rate = 125;
  const LoadedCapture lc = LoadCapture(path, given);
  EXPECT_EQ(lc.Rate().Ns(), 125u);
  EXPECT_EQ(lc.PeriodText, "125ns");
  EXPECT_EQ(test::CapturePeriodIndex(*lc.St), 19);
}

TEST_F(CaptureLoader, RefusesWhatItCannotReadNamingTheFile) {
  const std::string noise = dir_.File("noise");
  test::PutFile(noise, "no capture here");
  EXPECT_EQ(ErrorOf(noise), "unknown file format (expected .dat, .sr, .vcd or .bin): " + noise);
  LoadOptions imports;
  // Narrowing the accepted kinds changes two messages: unrecognised bytes get the shorter list of
  // expected extensions, and a file that is recognised but not accepted is told apart from an
  // unknown one.
  imports.Accept = {CaptureKind::Sigrok, CaptureKind::Vcd};
  EXPECT_EQ(ErrorOf(noise, imports), "unknown file format (expected .sr or .vcd): " + noise);
  const std::string dat = WriteAs("a.dat", CaptureKind::Dat);
  EXPECT_EQ(ErrorOf(dat, imports), "not a file of the kinds read here (.sr or .vcd): " + dat);

  // Read as a capture data file whatever the name: its size tells.
  LoadOptions asDat;
  // Forcing the kind skips recognition by name and bytes, so the session file is judged by the
  // fixed size of a capture data file and fails on that.
  asDat.As = CaptureKind::Dat;
  const std::string sr = WriteAs("a.sr", CaptureKind::Sigrok);
  EXPECT_THAT(ErrorOf(sr, asDat), HasSubstr("bytes long, not 1049281: " + sr));

  // Too large for its kind, refused before it is read.
  for (const auto& [name, size] : {std::pair{"big.dat", kCaptureFileSize + 2}, {"big.sr", kCaptureReadLimit + 1}}) {
    const std::string big = dir_.File(name);
    test::PutFile(big, "");
    // Extending an empty file gives it the size without writing the data. Its contents are zeros,
    // so only the extension can name the kind, and the limit depends on that kind.
    ASSERT_EQ(::truncate(big.c_str(), off_t(size)), 0);
    EXPECT_EQ(ErrorOf(big), "File too large: " + big);
  }
}

TEST_F(CaptureLoader, AMissingPeriodIsTheErrorAPeriodMends) {
  const std::string bin = WriteAs("a.bin", CaptureKind::Bin);
  EXPECT_TRUE(MissingPeriod(bin));
  LoadOptions given;
  // 16 MHz is 62500 ps a sample, no whole number of nanoseconds, so the rate must be held finer
  // than that.
  given.Rate = SampleRate::OfHz(16000000);
  EXPECT_EQ(LoadCapture(bin, given).Rate(), SampleRate::OfPs(62500));
  EXPECT_EQ(ErrorOf(bin), "raw sample words carry no sample period: " + bin);
  // A damaged file is a plain file error: no period mends it.
  const std::string bad = dir_.File("bad.vcd");
  // A definition without the end of the header: the error must not be a NoSamplePeriod, or a
  // caller would ask for a period in vain.
  test::PutFile(bad, "$var wire 1 ! a $end");
  EXPECT_FALSE(MissingPeriod(bad));
  EXPECT_NE(ErrorOf(bad), "no error");
}

}  // namespace
}  // namespace zv
