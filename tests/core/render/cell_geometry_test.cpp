#include "core/render/cell_geometry.h"

#include <gtest/gtest.h>

#include "core/render/view_toggles.h"
#include "support/case_name.h"

namespace kanvista {
namespace {

struct ZoomCase {
  const char* behaviour;
  int zoomPercent;
  int koeffWHCells;
  int cellPixels;
  friend void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.behaviour; }
};

class CellPixelsTest : public testing::TestWithParam<ZoomCase> {};

TEST_P(CellPixelsTest, FollowsTheZoomWithinTwoToFiftyPixels) {
  EXPECT_EQ(CellPixelsForZoom(GetParam().zoomPercent, GetParam().koeffWHCells),
            GetParam().cellPixels);
}

INSTANTIATE_TEST_SUITE_P(Zooms, CellPixelsTest,
                         testing::Values(ZoomCase{"calibrated size at one hundred", 100, 7, 7},
                                         ZoomCase{"division truncates", 150, 7, 10},
                                         ZoomCase{"small zoom stops at two", 20, 7, 2},
                                         ZoomCase{"large zoom stops at fifty", 1000, 7, 50}),
                         test::BehaviourName());

TEST(CellGeometryTest, ListItemsOutsideTheListHaveNoZoom) {
  EXPECT_EQ(GridZoomPercent(2), 200);
  EXPECT_EQ(GridZoomPercent(6), std::nullopt);
  EXPECT_EQ(PreviewZoomPercent(-1), std::nullopt);
  EXPECT_EQ(PreviewZoomPercent(3), 100);
}

TEST(CellGeometryTest, APointOutsideTheChartOrWithoutACellSizeIsNoCell) {
  const std::optional<CellPosition> cell = CellAtPoint(29, 7, 14, 3, 2);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->column, 2);
  EXPECT_EQ(cell->row, 0);
  EXPECT_FALSE(CellAtPoint(42, 0, 14, 3, 2));
  EXPECT_FALSE(CellAtPoint(0, 28, 14, 3, 2));
  EXPECT_FALSE(CellAtPoint(5, 5, 0, 3, 2));
  EXPECT_FALSE(CellAtPoint(-1, 5, 14, 3, 2));
}

TEST(ViewTogglesTest, StoredOrderAndButtonOrderNameTheSameSix) {
  ViewToggles toggles;
  for (ViewToggle toggle : kViewTogglesByStoredValue) toggles.Set(toggle, false);
  EXPECT_TRUE(toggles.NoneOn());
  toggles.Set(ViewToggle::BareTopLeft, true);
  EXPECT_TRUE(toggles.Has(ViewToggle::BareTopLeft));
  EXPECT_FALSE(toggles.Has(ViewToggle::Symbols));
  EXPECT_EQ(ButtonIndexOf(kViewTogglesByStoredValue[0]), 1);  // SB1 is Im11
}

TEST(ZoomPercentFromTextTest, DropsThePercentSignAndTakesAnythingElseAsOneHundred) {
  EXPECT_EQ(ZoomPercentFromText("500%"), 500);
  EXPECT_EQ(ZoomPercentFromText("20%"), 20);
  EXPECT_EQ(ZoomPercentFromText("75"), 75) << "two characters are kept whole";
  EXPECT_EQ(ZoomPercentFromText("abc%"), 100);
  EXPECT_EQ(ZoomPercentFromText(""), 100);
  EXPECT_EQ(ZoomPercentFromText("1000"), 100) << "its last digit is taken for the sign: 100";
}

}  // namespace
}  // namespace kanvista
