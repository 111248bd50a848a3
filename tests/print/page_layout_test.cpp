/*
 * Checks how a chart is cut into printed pages and how cell size and margins are read from text
 * and settings. Splitting takes two calls in a fixed order: measuring empties the old page list,
 * sets the cells per page and decides whether the chart fits, and filling then uses that result to
 * list the pages. Pages hold first column, first row, last column and last row, counted from 1
 * with both ends included. Sizes are whole millimetres, while cells are given in tenths.
 */
#include "print/page_layout.h"

#include <gtest/gtest.h>

#include "settings/stored_layout.h"
#include "support/case_name.h"

namespace kanvista {
namespace {

using Pages = std::vector<TPageParams>;

// A 200 x 287 mm printable area with margins 15, 10, 15, 10 mm leaves 175 x 262 mm.
constexpr PrintableArea kA4Printable{200, 287};

PageLayout LayoutWithCells(int cellTenths) {
  PageLayout layout;
  layout.CellSizeMm = cellTenths / 10.0;
  return layout;
}

// One chart on one printable area, with the expected outcome of both steps: cells per page and fit
// from measuring, then the page list from filling.
struct SplitCase {
  const char* behaviour;
  PrintableArea printable;
  int cellTenths;
  int chartWidth, chartHeight;
  int cellsAcross, cellsDown;
  bool fits;
  Pages pages;
};

class PageSplitTest : public testing::TestWithParam<SplitCase> {};

// For 200 x 150 cells at 87 x 131 a page, the strips are columns 1-87, 88-174 and 175-200, and
// each is cut into rows 1-131 and 132-150. The list runs down a strip before moving right, which
// gives the printed page numbers their meaning.
TEST_P(PageSplitTest, CutsTheChartIntoPagesDownEachStripOfColumns) {
  const SplitCase& c = GetParam();
  PageLayout layout = LayoutWithCells(c.cellTenths);
  layout.PageParams = {{9, 9, 9, 9}};  // left by an earlier job

  const PageMeasure measure =
      BuildPageParamsMeasure(layout, c.printable, c.chartWidth, c.chartHeight);
  EXPECT_TRUE(layout.PageParams.empty());
  EXPECT_EQ(layout.CellsPerPageX, c.cellsAcross);
  EXPECT_EQ(layout.CellsPerPageY, c.cellsDown);
  EXPECT_EQ(measure.fits, c.fits);

  // Filling also has to succeed when the chart does not fit; it refuses only a page without room
  // for a cell, as the tests further down show.
  ASSERT_TRUE(BuildPageParamsFill(layout, measure, c.chartWidth, c.chartHeight));
  EXPECT_EQ(layout.PageParams, c.pages);
}

INSTANTIATE_TEST_SUITE_P(
    PageLayout, PageSplitTest,
    testing::Values(
        SplitCase{"small chart fits on one page", kA4Printable, 20, 50, 40, 87, 131, true,
                  Pages{{1, 1, 50, 40}}},
        SplitCase{"six pages run down each strip", kA4Printable, 20, 200, 150, 87, 131, false,
                  Pages{{1, 1, 87, 131},
                        {1, 132, 87, 150},
                        {88, 1, 174, 131},
                        {88, 132, 174, 150},
                        {175, 1, 200, 131},
                        {175, 132, 200, 150}}},
        SplitCase{
            "exact multiple gets no empty strip", kA4Printable, 20, 174, 262, 87, 131, false,
            Pages{{1, 1, 87, 131}, {1, 132, 87, 262}, {88, 1, 174, 131}, {88, 132, 174, 262}}},
        // 175 mm across takes 125 cells of 1,4 mm exactly; the binary 1,4 must not lose one.
        SplitCase{"exact fit is one page", kA4Printable, 14, 125, 187, 125, 187, true,
                  Pages{{1, 1, 125, 187}}},
        // 88 cells of 2,0 mm are 176 mm: one millimetre over, so two strips.
        SplitCase{"one cell over needs a second strip", kA4Printable, 20, 88, 10, 87, 131, false,
                  Pages{{1, 1, 87, 10}, {88, 1, 88, 10}}},
        // 123 cells of 1,5 mm are 184,5 mm, which rounds to 184 (halves to even) and so fits
        // 184 mm although 122 whole cells fill it: the one page reaches into the margin.
        SplitCase{"half a millimetre down to even fits",
                  {209, 287},
                  15,
                  123,
                  100,
                  122,
                  174,
                  true,
                  Pages{{1, 1, 123, 100}}},
        // 135 cells of 1,3 mm are 175,5 mm, which rounds up to 176 and does not fit 175 mm.
        SplitCase{"half a millimetre up to even does not fit", kA4Printable, 13, 135, 10, 134, 201,
                  false, Pages{{1, 1, 134, 10}, {135, 1, 135, 10}}}),
    test::BehaviourName());

// 105 mm less two margins of 50 leaves 5 mm, which is less than one 10 mm cell. With zero cells a
// page the split could never advance, so filling must refuse and leave the list empty.
TEST(PageLayout, APageThatHoldsNoWholeCellCannotBeSplit) {
  PageLayout layout = LayoutWithCells(100);
  layout.MarginLeft = layout.MarginRight = 50;
  const PageMeasure measure = BuildPageParamsMeasure(layout, {105, 287}, 30, 30);
  EXPECT_EQ(measure.areaWidthMm, 5);
  EXPECT_EQ(layout.CellsPerPageX, 0);
  EXPECT_FALSE(measure.fits);
  EXPECT_FALSE(BuildPageParamsFill(layout, measure, 30, 30));
  EXPECT_TRUE(layout.PageParams.empty());
}

// 60 - 100 = -40 mm. Dividing that by 1.4 would give a negative count, so the number of cells has
// to be held at zero.
TEST(PageLayout, MarginsWiderThanTheAreaHoldNoCellsAtAll) {
  PageLayout layout = LayoutWithCells(14);
  layout.MarginLeft = layout.MarginRight = 50;
  const PageMeasure measure = BuildPageParamsMeasure(layout, {60, 287}, 10, 10);
  EXPECT_EQ(measure.areaWidthMm, -40);
  EXPECT_EQ(layout.CellsPerPageX, 0);
  EXPECT_FALSE(BuildPageParamsFill(layout, measure, 10, 10));
}

// At 125 x 187 cells a page this chart needs 7 strips of 5 pages, and the last strip and last row
// of pages are partly filled. Counting the visits to each cell finds gaps and overlaps alike.
TEST(PageLayout, EveryCellIsOnExactlyOnePage) {
  PageLayout layout = LayoutWithCells(14);
  const int width = 800, height = 800;
  ASSERT_TRUE(BuildPageParamsFill(
      layout, BuildPageParamsMeasure(layout, kA4Printable, width, height), width, height));
  std::vector<int> covered(std::size_t(width * height));
  for (const TPageParams& page : layout.PageParams) {
    EXPECT_LE(page.LastCol - page.FirstCol + 1, layout.CellsPerPageX);
    EXPECT_LE(page.LastRow - page.FirstRow + 1, layout.CellsPerPageY);
    // Page bounds start at 1 and include the last cell, while the counters start at 0, so 1 is
    // taken off both row and column.
    for (int row = page.FirstRow; row <= page.LastRow; ++row)
      for (int col = page.FirstCol; col <= page.LastCol; ++col)
        ++covered[std::size_t((row - 1) * width + col - 1)];
  }
  EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), width * height);
}

// 200 and 150 cells of 2 mm make the 400 x 300 mm in the text. The breaks are bare carriage
// returns without line feeds, and the comparison is exact.
TEST(PageLayout, MultiPageQuestionJoinsItsPiecesWithCarriageReturns) {
  PageLayout layout = LayoutWithCells(20);
  const PageMeasure measure = BuildPageParamsMeasure(layout, kA4Printable, 200, 150);
  EXPECT_EQ(MultiPageQuestion(measure),
            "Размеры печатаемого объекта (400x300 мм.) \rбольше области печати (175x262 мм.)! "
            "\rПечать будет произведена на нескольких листах.\r\rПродолжить?");
}

struct TenthsCase {
  const char* behaviour;
  const char* text;
  int tenths;
  const char* shown;
};

class CellTenthsTest : public testing::TestWithParam<TenthsCase> {};

// Numbers out of range move to the nearest limit, and text that is no number gives the lower one.
// The size is shown with one decimal and a comma, so 14 reads 1,4.
TEST_P(CellTenthsTest, IsHeldWithinTenToAHundred) {
  EXPECT_EQ(CellTenthsFromText(GetParam().text), GetParam().tenths);
  EXPECT_EQ(CellSizeText(GetParam().tenths), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(PageLayout, CellTenthsTest,
                         testing::Values(TenthsCase{"default", "14", 14, "1,4"},
                                         TenthsCase{"seven becomes ten", "7", 10, "1,0"},
                                         TenthsCase{"too large becomes a hundred", "250", 100,
                                                    "10,0"},
                                         TenthsCase{"text becomes ten", "abc", 10, "1,0"}),
                         test::BehaviourName());

// Unlike the cell size, a margin outside 0 to 50 is not moved to the nearest limit but replaced by
// 15: 60 gives 15, not 50.
TEST(PageLayout, MarginTextOutsideTheRangeIsFifteen) {
  EXPECT_EQ(MarginFromText("50"), 50);
  EXPECT_EQ(MarginFromText("0"), 0);
  EXPECT_EQ(MarginFromText("60"), 15);
  EXPECT_EQ(MarginFromText("-1"), 15);
  EXPECT_EQ(MarginFromText("abc"), 15);
}

TEST(PageLayout, CellSizeAndMarginsComeFromTheSettingsAndGoBack) {
  PrintLayout stored;
  stored.Ed2 = "20";
  stored.NPageLeft2 = 5;
  stored.NPageRight2 = 6;
  stored.NPageTop2 = 7;
  // 70 is above the limit of 50, so loading replaces it by 15, and it is the 15 that is stored
  // again below.
  stored.NPageBottom2 = 70;  // a hand-edited file
  PageLayout layout;
  LoadPageLayout(stored, layout);
  EXPECT_DOUBLE_EQ(layout.CellSizeMm, 2.0);
  EXPECT_EQ(layout.MarginLeft, 5);
  EXPECT_EQ(layout.MarginRight, 6);
  EXPECT_EQ(layout.MarginTop, 7);
  EXPECT_EQ(layout.MarginBottom, 15);

  // Zero is a valid margin and must survive storing; it may not be mistaken for a missing value
  // and replaced by the default.
  layout.MarginLeft = 0;
  PrintLayout saved;
  StorePageLayout(layout, saved);
  EXPECT_EQ(saved.NPageLeft2, 0);
  EXPECT_EQ(saved.NPageBottom2, 15);
}

}  // namespace
}  // namespace kanvista
