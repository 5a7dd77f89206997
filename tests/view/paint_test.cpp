// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/paint.h"

#include "common/capture_edit.h"
#include "view_fixture.h"

namespace zv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PaintTest : public ViewTest {};

TEST_F(PaintTest, RowsArePackedFromTheTopWithABusAtItsLowestMember) {
  // Channel n is bit n - 1 of a row mask. The bus of 2 and 3 sits between channels 1 and 4, where
  // its lowest member would be, giving the masks 1, 6, 8 and 0x100.
  ShowOnly({1, 4, 9});
  MakeBus(1, {2, 3});
  Paint(f, 0, 16384);

  EXPECT_THAT(f.St.RowMask, ElementsAre(0x0001, 0x0006, 0x0008, 0x0100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  // The low level of row r lies at 30.5 - 2r and the high level one unit above it, so the four
  // rows start at 30.5, 28.5, 26.5 and 24.5.
  EXPECT_THAT(Points(0), ElementsAre(Pt(0, 30.5), Pt(16384, 30.5)));
  // The bus row: two parallel lines on plot channels 1 and 17, coming in from X = 0.
  EXPECT_THAT(Points(1), ElementsAre(Pt(0, 28.5), Pt(16384, 28.5)));
  EXPECT_THAT(Points(17), ElementsAre(Pt(0, 29.5), Pt(16384, 29.5)));
  // Channel 3 belongs to the bus but is not its lowest member, so its own pair of plot channels
  // stays empty.
  EXPECT_THAT(Points(2), IsEmpty());
  EXPECT_THAT(Points(18), IsEmpty());
  EXPECT_THAT(Points(3), ElementsAre(Pt(0, 26.5), Pt(16384, 26.5)));
  EXPECT_THAT(Points(8), ElementsAre(Pt(0, 24.5), Pt(16384, 24.5)));
  EXPECT_THAT(Points(4), IsEmpty());
  EXPECT_EQ(f.PlotLogic.Channel[0].Color, clLime);
  EXPECT_EQ(f.PlotLogic.Channel[1].Color, clAqua);
  EXPECT_EQ(f.PlotLogic.Channel[17].Color, clAqua);
}

TEST_F(PaintTest, QuietWindowGetsOneLabelPerRowAtTheLeft) {
  ShowOnly({1, 9});
  MakeBus(1, {2, 3, 4, 5, 6, 7});  // six members: two digits
  std::fill(test::Samples(f.St).begin(), test::Samples(f.St).end(), uint16_t(0x007F));
  Paint(f, 2000, 6000);

  ASSERT_EQ(f.St.BusLabelCount, 3u);
  EXPECT_THAT(Labels(), ElementsAre("1", "3Fh", "0"));
  EXPECT_DOUBLE_EQ(f.PlotLogic.Annotation(0).X, 1.0);
  EXPECT_DOUBLE_EQ(f.PlotLogic.Annotation(1).X, 1.5);
  EXPECT_DOUBLE_EQ(f.PlotLogic.Annotation(0).Y, 100.0 * 31 / 32);  // row 0's centre line
  EXPECT_DOUBLE_EQ(f.PlotLogic.Annotation(2).Y, 100.0 * 27 / 32);
}

TEST_F(PaintTest, BusValueTakesItsLowestMemberAsBitZero) {
  struct Case {
    std::initializer_list<int> members;
    uint16_t word;
    const char* label;
  } cases[] = {
      {{2, 5, 7}, (1u << 1) | (1u << 6), "5h"},  // channels 2 and 7 high: bits 0 and 2
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 0xABCD, "ABCDh"},
      {{3}, 1u << 2, "1"},  // a 1-member bus: a digit without "h"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    f.St.Channels.ChnGrp.fill(0);
    ShowOnly({});
    MakeBus(1, c.members);
    test::Samples(f.St).assign(kSampleWords, c.word);
    Paint(f, 0, 1000);
    EXPECT_THAT(Labels(), ElementsAre(c.label));
  }
  // The 1-member bus is still drawn as two parallel lines.
  EXPECT_THAT(Points(2), ElementsAre(Pt(0, 30.5), Pt(1000, 30.5)));
  EXPECT_THAT(Points(18), ElementsAre(Pt(0, 31.5), Pt(1000, 31.5)));
}

TEST_F(PaintTest, ChannelEdgesAreVerticalAndEachStretchIsLabelled) {
  ShowOnly({1});
  SetLevel(1, 300, 700, true);
  Paint(f, 0, 1000);
  // An edge is two points at the same X, the old level and then the new one, which makes it
  // vertical.
  EXPECT_THAT(Points(0),
              ElementsAre(Pt(0, 30.5), Pt(300, 30.5), Pt(300, 31.5), Pt(700, 31.5), Pt(700, 30.5), Pt(1000, 30.5)));
  EXPECT_THAT(Labels(), ElementsAre("0", "1", "0"));
  // The label stays at the left of its stretch and is not centred in it: 30% for the start at 300,
  // plus 1%.
  EXPECT_DOUBLE_EQ(f.PlotLogic.Annotation(1).X, 31.0);
}

TEST_F(PaintTest, BusChangeDrawsACrossingOverTheWidthBeforeIt) {
  ShowOnly({});
  MakeBus(1, {2, 3});
  SetLevel(2, 500, 2000, true);
  Paint(f, 0, 1280);  // crossing width 1280 / 128 = 10
  EXPECT_THAT(Points(1), ElementsAre(Pt(0, 30.5), Pt(490, 30.5), Pt(500, 31.5), Pt(1280, 31.5)));
  EXPECT_THAT(Points(17), ElementsAre(Pt(0, 31.5), Pt(490, 31.5), Pt(500, 30.5), Pt(1280, 30.5)));
  EXPECT_THAT(Labels(), ElementsAre("0h", "1h"));

  // Changes closer together than the crossing width overlap; nothing is merged.
  test::Samples(f.St).assign(kSampleWords, 0);
  SetLevel(2, 500, 503, true);
  Paint(f, 0, 1280);
  EXPECT_THAT(Points(1),
              ElementsAre(Pt(0, 30.5), Pt(490, 30.5), Pt(500, 31.5), Pt(493, 31.5), Pt(503, 30.5), Pt(1280, 30.5)));

  // A change right after the window start: the crossing begins left of it.
  test::Samples(f.St).assign(kSampleWords, 0);
  SetLevel(2, 101, 2000, true);
  Paint(f, 100, 1380);
  EXPECT_THAT(Points(1), ElementsAre(Pt(0, 30.5), Pt(91, 30.5), Pt(101, 31.5), Pt(1380, 31.5)));
}

// A wide window is walked in slices: a slice full of changes shows as one
// crossing and no label, a quiet stretch keeps its label, and the same
// words kept by blocks paint the same rows and labels as kept flat.
TEST_F(PaintTest, AWideWindowPaintsAsTheSameWordsKeptByBlocks) {
  ShowOnly({1, 4});
  MakeBus(1, {2, 3});
  for (uint32_t s = 100000; s < 200000; ++s) test::Samples(f.St)[s] = uint16_t((s & 1) ? 0x0007 : 0);  // dense
  SetLevel(4, 300000, 400000, true);
  SetLevel(2, 450000, 524288, true);
  Paint(f, 0, kSampleWords);
  const std::vector<std::string> labels = Labels();
  std::vector<std::vector<PlotPoint>> points;
  for (int c : {0, 1, 3, 17}) points.push_back(Points(c));
  // Every label stands on a quiet stretch: none inside the dense stretch.
  for (int i = 0; i < f.PlotLogic.AnnotationCount(); ++i) {
    const double x = f.PlotLogic.Annotation(i).X * double(kSampleWords) / 100;
    EXPECT_FALSE(x > 100000 && x < 200000) << labels[size_t(i)] << " at " << x;
  }
  EXPECT_THAT(labels, ElementsAre("0", "0h", "0", "1", "0h", "0", "1h", "0"));  // in the order the walk meets them

  const std::vector<uint16_t> words = test::Words(f.St);
  EditCapture(f.St).Store = SampleStore::Of(words);
  Paint(f, 0, kSampleWords);
  EXPECT_EQ(Labels(), labels);
  size_t k = 0;
  for (int c : {0, 1, 3, 17}) {
    const std::vector<PlotPoint> again = Points(c);
    ASSERT_EQ(again.size(), points[k].size()) << c;
    for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].x, points[k][i].x) << c << " " << i;
    ++k;
  }
}

TEST_F(PaintTest, WindowEndingPastTheCaptureReadsNoSampleBeyondIt) {
  f.St.AddrEnd = 1023;
  ShowOnly({1});
  test::Samples(f.St)[1023] = 1;
  test::Samples(f.St)[1024] = 0;  // older data past the capture
  Paint(f, 0, 1024);
  EXPECT_THAT(Points(0), ElementsAre(Pt(0, 30.5), Pt(1023, 30.5), Pt(1023, 31.5), Pt(1024, 31.5)));
}

TEST_F(PaintTest, ChangeExactlyAtTheEndIsAnEdgeForAChannelAndNoCrossingForABus) {
  ShowOnly({1});
  MakeBus(1, {2, 3});
  SetLevel(1, 100, 200, true);
  SetLevel(2, 100, 200, true);
  // The change lies on the window's end, 100. The channel still gets its vertical edge there,
  // while both bus lines end level.
  Paint(f, 0, 100);
  EXPECT_THAT(Points(0), ElementsAre(Pt(0, 30.5), Pt(100, 30.5), Pt(100, 31.5)));
  EXPECT_THAT(Points(1), ElementsAre(Pt(0, 28.5), Pt(100, 28.5)));
  EXPECT_THAT(Points(17), ElementsAre(Pt(0, 29.5), Pt(100, 29.5)));
}

TEST_F(PaintTest, OneSamplePulseGetsTwoEdgesAndNoLabel) {
  ShowOnly({1});
  SetLevel(1, 5000, 5001, true);
  Paint(f, 0, 16384);
  // The start, two points for each of the two edges, and the end. The pulse itself is far shorter
  // than the 2% of the window that a one-digit label needs.
  EXPECT_EQ(Points(0).size(), 6u);
  EXPECT_THAT(Labels(), ElementsAre("0", "0"));
}

TEST_F(PaintTest, SetsScrollRangeAxisAndTriggerLine) {
  f.SbLogic.Position = 600000;
  Paint(f, 1000, 17384);
  EXPECT_EQ(f.SbLogic.Max, 524287 - 16384 + 1);
  EXPECT_EQ(f.SbLogic.Position, f.SbLogic.Max);
  EXPECT_EQ(f.SbLogic.LargeChange, 1024);
  EXPECT_EQ(f.PlotLogic.XAxis.Min, 1000);
  EXPECT_EQ(f.PlotLogic.XAxis.Span, 16384);
  EXPECT_EQ(f.View.ViewStart, 1000u);
  EXPECT_EQ(f.View.ViewEnd, 17384u);
  EXPECT_THAT(Points(PlotModel::kTriggerLine), ElementsAre(Pt(8192, 0), Pt(8192, 32)));

  Paint(f, 0, 524288);  // the whole capture
  EXPECT_EQ(f.SbLogic.Max, 0);
  EXPECT_EQ(f.SbLogic.Position, 0);
}

// Out-of-range windows are brought into the sample memory, never read past it.
TEST_F(PaintTest, WindowOutsideTheSampleMemoryIsLimitedToIt) {
  struct Case {
    uint32_t start, end, viewStart, viewEnd;
  } cases[] = {{0, 0, 0, 1}, {7, 3, 2, 3}, {600000, 700000, 524287, 524288}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    Paint(f, c.start, c.end);
    EXPECT_EQ(f.View.ViewStart, c.viewStart);
    EXPECT_EQ(f.View.ViewEnd, c.viewEnd);
  }
}

TEST_F(PaintTest, EveryPaintReplacesTheLabels) {
  ShowOnly({1, 2});
  SetLevel(1, 400, 600, true);
  Paint(f, 0, 1000);
  // Three stretches on channel 1 and one on channel 2. The shorter window below has no change,
  // which leaves one label per row.
  EXPECT_EQ(f.St.BusLabelCount, 4u);
  Paint(f, 0, 300);
  EXPECT_EQ(f.St.BusLabelCount, 2u);
  EXPECT_EQ(f.PlotLogic.AnnotationCount(), 2);
  ClearBusLabels(f);
  EXPECT_EQ(f.St.BusLabelCount, 0u);
  EXPECT_EQ(f.PlotLogic.AnnotationCount(), 0);
}

TEST_F(PaintTest, LabelDigitsAndMinimumStretch) {
  struct Case {
    uint8_t width;
    uint16_t value;
    double minStretch;  // in samples of a 10000-sample window
    const char* text;
  };
  const Case cases[] = {
      {0, 1, 200, "1"},        {1, 1, 200, "1"},           {2, 0xA, 200, "Ah"},     {4, 0xA, 200, "Ah"},
      {5, 0x3F, 300, "3Fh"},   {8, 0x3F, 300, "3Fh"},      {9, 0x5A0, 400, "5A0h"}, {12, 0x5A0, 400, "5A0h"},
      {13, 0xF, 500, "000Fh"}, {16, 0xABCD, 500, "ABCDh"},
  };
  f.View.ViewStart = 0;
  f.View.ViewEnd = 10000;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.width));
    ClearBusLabels(f);
    AddBusLabel(f, 3, c.value, 1000, 1000 + c.minStretch - 1, c.width);
    EXPECT_EQ(f.St.BusLabelCount, 0u);
    AddBusLabel(f, 3, c.value, 1000, 1000 + c.minStretch, c.width);
    ASSERT_EQ(f.St.BusLabelCount, 1u);
    EXPECT_EQ(f.PlotLogic.Annotation(0).Text, c.text);
    EXPECT_DOUBLE_EQ(f.PlotLogic.Annotation(0).X, 100.0 * (1000 + c.minStretch / 2) / 10000);
    EXPECT_DOUBLE_EQ(f.PlotLogic.Annotation(0).Y, 100.0 * 7 / 32);
  }
  // Stretches reaching outside the painted window get no label.
  ClearBusLabels(f);
  f.View.ViewStart = 1000;
  f.View.ViewEnd = 11000;
  AddBusLabel(f, 0, 1, 999, 5000, 1);
  AddBusLabel(f, 0, 1, 5000, 11001, 1);
  EXPECT_EQ(f.St.BusLabelCount, 0u);
}

}  // namespace
}  // namespace zv::test
