/*
 * Checks the arithmetic between zoom, pixels and cells: the cell size for a zoom, the zoom behind
 * a list item or a text, and the cell or read-out under a pixel. An index outside a list, a point
 * with no cell and a cell size of 0 give an empty optional, while zoom text that cannot be read
 * falls back to 100 percent.
 */
#include "core/render/cell_geometry.h"

#include <gtest/gtest.h>

#include "core/render/view_toggles.h"
#include "support/case_name.h"

namespace kanvista {
namespace {

struct ZoomCase {
  const char* behaviour;
  int zoomPercent;
  // Pixels of a cell at 100 percent. The size is zoom x this / 100, truncated and then clamped:
  // 150 x 7 / 100 = 10.5 becomes 10, and 20 percent gives 1, which is raised to 2.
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
  // Three columns of 14 pixels cover x from 0 to 41, so 42 is the first pixel outside; 28 is the
  // same for two rows.
  EXPECT_FALSE(CellAtPoint(42, 0, 14, 3, 2));
  EXPECT_FALSE(CellAtPoint(0, 28, 14, 3, 2));
  EXPECT_FALSE(CellAtPoint(5, 5, 0, 3, 2));
  // Integer division turns -1 / 14 into 0, the first column, so a negative coordinate must be told
  // apart by its sign.
  EXPECT_FALSE(CellAtPoint(-1, 5, 14, 3, 2));
}

TEST(ViewTogglesTest, StoredOrderAndButtonOrderNameTheSameSix) {
  ViewToggles toggles;
  // Clearing each listed toggle must leave none on, which fails if the table misses one that
  // starts on.
  for (ViewToggle toggle : kViewTogglesByStoredValue) toggles.Set(toggle, false);
  EXPECT_TRUE(toggles.NoneOn());
  toggles.Set(ViewToggle::BareTopLeft, true);
  EXPECT_TRUE(toggles.Has(ViewToggle::BareTopLeft));
  EXPECT_FALSE(toggles.Has(ViewToggle::Symbols));
  EXPECT_EQ(ButtonIndexOf(kViewTogglesByStoredValue[0]), 1);  // SB1 is Im11
}

struct ZoomTextCase {
  const char* behaviour;
  const char* text;
  int percent;
};

class ZoomTextTest : public testing::TestWithParam<ZoomTextCase> {};

TEST_P(ZoomTextTest, DropsThePercentSignAndReadsTheNumber) {
  EXPECT_EQ(ZoomPercentOfText(GetParam().text), GetParam().percent);
}

// A text longer than two characters loses its last one, whatever it is, so "100" is read as 10.
// The Cyrillic letter takes two bytes in UTF-8 and must still leave 300.
INSTANTIATE_TEST_SUITE_P(Texts, ZoomTextTest,
                         testing::Values(ZoomTextCase{"a list item", "200%", 200},
                                         ZoomTextCase{"the largest item", "1000%", 1000},
                                         ZoomTextCase{"two characters are kept whole", "50", 50},
                                         ZoomTextCase{"a text that is not a number", "abc%", 100},
                                         ZoomTextCase{"an empty text", "", 100},
                                         ZoomTextCase{"a Cyrillic last character", "300ю", 300},
                                         ZoomTextCase{"a number too large", "99999999999%", 100},
                                         ZoomTextCase{"three characters lose the last", "100", 10}),
                         test::BehaviourName());

TEST(CellGeometryTest, ReadOutShowsColumnAndRowOnlyInsideTheChart) {
  // The grid at 7 pixels a cell: pixel (13, 6) is column 2, row 1.
  EXPECT_EQ(ReadOutAt(13, 6, 7, 30, 20), (PointerReadOut{"2", "1"}));
  // The picture at one pixel a cell: its first and last pixels.
  EXPECT_EQ(ReadOutAt(0, 0, 1, 30, 20), (PointerReadOut{"1", "1"}));
  EXPECT_EQ(ReadOutAt(29, 19, 1, 30, 20), (PointerReadOut{"30", "20"}));
  // Past the last column but within the rows: the two are decided apart.
  EXPECT_EQ(ReadOutAt(30, 5, 1, 30, 20), (PointerReadOut{" ", "6"}));
  // Without a cell size there is no read-out at all, whereas a point past the chart still gets one
  // with a blank in it.
  EXPECT_FALSE(ReadOutAt(3, 3, 0, 30, 20).has_value());
}

}  // namespace
}  // namespace kanvista
