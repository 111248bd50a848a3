/*
 * Checks where a paint box lands inside a scroll box, as plain arithmetic with no widget. The
 * first group feeds sizes to the offset rule alone; the later tests call the full placement, which
 * also decides the bars and the scroll ranges. The same 396 x 296 view runs through both, so the
 * offsets of one can be compared with those of the other.
 */
#include "views/paint_box_placement.h"

#include <gtest/gtest.h>

#include <string>

namespace kanvista {
namespace {

struct OffsetCase {
  const char* name;
  int boxWidth, boxHeight;
  PaintBoxOffset offset;
};

class CentredOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

// A 400 x 300 scroll box: 396 x 296 visible, the other bar's allowance 9.
TEST_P(CentredOffsetTest, CentresWhatIsSmallerAndScrollsWhatIsLarger) {
  const OffsetCase& c = GetParam();
  EXPECT_EQ(CentredOffset(396, 296, c.boxWidth, c.boxHeight, 9), c.offset);
}

// The allowance comes off the width only where the box is taller than the view: 300 wide gives
// (396 - 300) / 2 = 48, less 9 = 39, while 210 x 140 keeps its full 93. A width of 386 leaves 5 -
// 9 = -4, which the rule returns unclamped.
INSTANTIATE_TEST_SUITE_P(
    Boxes, CentredOffsetTest,
    ::testing::Values(OffsetCase{"LargerBothWaysScrollsFromTheOrigin", 700, 700, {0, 0}},
                      OffsetCase{"SmallerBothWaysIsCentred", 210, 140, {93, 78}},
                      OffsetCase{"NarrowerButTallerSitsNineLeftOfTheMiddle", 300, 500, {39, 0}},
                      OffsetCase{
                          "NarrowerByLessThanEighteenStartsLeftOfTheView", 386, 500, {-4, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PaintBoxPlacementTest, ZoomKeepsTheScrollPositionInProportion) {
  // Position 300 of range 1396 with 396 visible, zoomed to a range of 2396.
  const double ratio = ScrollRatio({1396 - 396, 300});
  // 300 of 1000 is 0.3, and 0.3 of 2000 is 600; a range of 0 leaves only position 0.
  EXPECT_EQ(RestoredScroll(ratio, 2396 - 396), 600);
  EXPECT_EQ(RestoredScroll(ScrollRatio({1000, 0}), 2000), 0);
  EXPECT_EQ(RestoredScroll(ratio, 0), 0);
}

TEST(PaintBoxPlacementTest, SmallChartIsCentredWithoutBars) {
  const PaintBoxPlacement p = PlacePaintBoxIn(396, 296, 17, 210, 140, {}, {});
  EXPECT_FALSE(p.horizontalBar);
  EXPECT_FALSE(p.verticalBar);
  EXPECT_EQ(p.offset, (PaintBoxOffset{93, 78}));
  EXPECT_EQ(p.horizontal.maximum, 0);
}

TEST(PaintBoxPlacementTest, LargeChartScrollsBothWaysFromTheOrigin) {
  const PaintBoxPlacement p = PlacePaintBoxIn(396, 296, 17, 700, 700, {}, {});
  EXPECT_TRUE(p.horizontalBar && p.verticalBar);
  EXPECT_EQ(p.offset, (PaintBoxOffset{0, 0}));
  EXPECT_EQ(p.horizontal.maximum, 700 - 379);
  EXPECT_EQ(p.vertical.maximum, 700 - 279);
}

TEST(PaintBoxPlacementTest, TheOtherBarTakesItsShareOfTheCentring) {
  // The rule's "nine left of the middle" is the vertical bar's half.
  const PaintBoxPlacement p = PlacePaintBoxIn(396, 296, 17, 300, 500, {}, {});
  EXPECT_TRUE(p.verticalBar);
  EXPECT_FALSE(p.horizontalBar);
  EXPECT_EQ(p.offset, CentredOffset(396, 296, 300, 500, 9));
}

TEST(PaintBoxPlacementTest, ABoxTheBarMakesTooWideScrollsInsteadOfHiding) {
  // 386 fits in 396, but the height of 500 brings the vertical bar, and the remaining 396 - 17 =
  // 379 is too narrow, so the second bar follows.
  const PaintBoxPlacement p = PlacePaintBoxIn(396, 296, 17, 386, 500, {}, {});
  EXPECT_TRUE(p.horizontalBar && p.verticalBar);
  EXPECT_EQ(p.offset.left, 0);
  EXPECT_EQ(p.horizontal.maximum, 386 - 379);
}

TEST(PaintBoxPlacementTest, ScrollRestoredAfterAZoom) {
  const PaintBoxPlacement p = PlacePaintBoxIn(396, 296, 17, 2396, 100, {1000, 300}, {});
  EXPECT_FALSE(p.verticalBar);
  EXPECT_EQ(p.horizontal.maximum, 2000);
  EXPECT_EQ(p.horizontal.value, 600);
}

}  // namespace
}  // namespace kanvista
