// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decoders' shared frame: range, position texts, listing, double-click
// rule and the saved bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "decoders/decode_frame.h"
#include "model/errors.h"
#include "model/file_io.h"

namespace zv {
namespace {

// Positions are inclusive sample indices, so 1024 samples give 0 to 1023 and All ignores the
// cursors, whatever their order.
TEST(DecodeFrame, RangeAllCursorsInEitherOrderAndEqualCursors) {
  std::vector<uint16_t> s(1024);
  DecodeInput in{s, 20, RangeChoice::All, 700, 300};
  EXPECT_EQ(DecodeRange(in), (SampleRange{0, 1023}));
  in.Range = RangeChoice::Cursors;
  EXPECT_EQ(DecodeRange(in), (SampleRange{300, 700}));
  std::swap(in.Cursor1Pos, in.Cursor2Pos);
  EXPECT_EQ(DecodeRange(in), (SampleRange{300, 700}));
  // Equal cursors enclose no range, and DecodeRange reports that as an empty optional. BeginDecode
  // turns the same case into a refusal further down.
  in.Cursor1Pos = in.Cursor2Pos = 5;
  EXPECT_EQ(DecodeRange(in), std::nullopt);
  // A cursor left beyond a smaller capture stands for its last sample.
  in.Cursor1Pos = 100;
  in.Cursor2Pos = 400000;
  EXPECT_EQ(DecodeRange(in), (SampleRange{100, 1023}));
  // With no samples there is not even a last sample to clamp a cursor to, so this throws instead
  // of returning an empty optional.
  in.Samples = {};
  EXPECT_THROW(DecodeRange(in), std::invalid_argument);
}

TEST(DecodeFrame, TimeAndPositionTexts) {
  struct Case {
    uint32_t index, period;
    const char* text;
  };
  // A larger unit is taken only when the time is a whole number of it: 75 * 20 = 1500 stays in ns,
  // while 50 * 20 = 1000 becomes 1us. The product must not be kept in 32 bits: 524287 * 10000 is
  // already 5242870000 ns.
  for (const Case& c : {Case{0, 20, "0ns"}, Case{7, 20, "140ns"}, Case{75, 20, "1500ns"}, Case{50, 20, "1us"},
                        Case{100000, 20, "2ms"}, Case{524287, 10000, "5242870us"}, Case{1, 10000000, "10ms"},
                        Case{524287, 10000000, "5242870ms"}, Case{3, 1000, "3us"}})
    EXPECT_EQ(FormatTime(c.index, c.period), c.text) << c.index << " at " << c.period;
  EXPECT_EQ(FormatPosition(1250, 20), "1250 / 25us");
  Listing l;
  // The width of Hex is a minimum: 0x5 is padded to 05, but 0x1FF keeps its three digits. Nothing
  // is put between the parts except the explicit blank.
  LineWriter(l).Hex(0x5, 2).Hex(0x1FF, 2).Put(" ").Dec(0).Dec(99).Dec(100).Dec(18446744073709551615ull).End(0);
  EXPECT_EQ(l.Line(0),
            "051FF 099100"
            "18446744073709551615");
  // Values on both sides of a change in digit count, and of the 32-bit limit; 10000000000000000000
  // is the largest power of ten that fits 64 bits.
  for (uint64_t v : {9ull, 10ull, 99ull, 100ull, 999999ull, 1000000ull, 4294967295ull, 4294967296ull,
                     9999999999999999999ull, 10000000000000000000ull}) {
    Listing d;
    LineWriter(d).Dec(v).End(0);
    EXPECT_EQ(d.Line(0), std::to_string(v));
  }
}

TEST(DecodeFrame, RefusedDecodeHoldsTheMessageLineOnlyAndJumpsNowhere) {
  std::vector<uint16_t> s(1024);
  DecodeResult r;
  r.Spans.push_back({1, 2});
  EXPECT_FALSE(BeginDecode({s, 20, RangeChoice::Cursors, 9, 9}, r));
  EXPECT_TRUE(r.Refused);
  EXPECT_EQ(r.Lines.Lines(), std::vector<std::string>{"两光标坐标相同"});
  EXPECT_EQ(JumpToSpan(r, 0), std::nullopt);
  EXPECT_EQ(JumpToSpan(DecodeResult{}, 0), std::nullopt);  // empty list
  EXPECT_EQ(JumpToSpan(r, -1), std::nullopt);              // nothing selected
}

TEST(DecodeFrame, LinesSelectTheirEntries) {
  DecodeResult r;
  r.Lines.Add("head", Listing::kNoEntry);
  r.Lines.Add("a", 0);
  // End takes the entry number as Add does, so both ways of writing a line can be mixed in one
  // listing.
  LineWriter(r.Lines).Put("b").End(1);
  r.Spans = {{10, 20}, {30, 40}};
  EXPECT_EQ(r.Lines.Line(2), "b");
  EXPECT_EQ(JumpToSpan(r, 0), std::nullopt);
  EXPECT_EQ(JumpToSpan(r, 1), (DecodeSpan{10, 20}));
  EXPECT_EQ(JumpToSpan(r, 2), (DecodeSpan{30, 40}));
  EXPECT_EQ(JumpToSpan(r, 3), std::nullopt);
}

TEST(DecodeFrame, SavedListingEndsEveryLineWithCrLfPlusOneAndIsCodePage936) {
  Listing l;
  EXPECT_EQ(ListingBytes(l), "\r\n");
  l.Add("0 / 0ns：解码开始", -1);
  // The entry number leaves no trace in the bytes. The expected text is split before 0x55 because
  // the escape \xBA would otherwise take the 0 as another hex digit.
  l.Add("数据：0x55", 0);
  // "：" is A3BA, "解码开始" BDE2 C2EB BFAA CABC, "数据" CAFD BEDD in code page 936.
  EXPECT_EQ(ListingBytes(l),
            "0 / 0ns\xA3\xBA\xBD\xE2\xC2\xEB\xBF\xAA\xCA\xBC\r\n\xCA\xFD\xBE\xDD\xA3\xBA"
            "0x55\r\n\r\n");

  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("zv_listing_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The old content is longer than the listing, so a save that did not truncate would leave a
  // tail. Its stream closes at the end of the block, before the save opens the same path.
  const std::string path = (dir / "list.txt").string();
  { std::ofstream(path) << "an older and much longer file that the save replaces"; }
  SaveListingFile(path, l);
  const auto bytes = ReadWholeFile(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), ListingBytes(l));
  // A missing directory is reported, not created.
  EXPECT_THROW(SaveListingFile((dir / "missing" / "x.txt").string(), l), FileError);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zv
