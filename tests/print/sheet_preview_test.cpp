/*
 * Checks the sheet preview in two steps that build on each other: LayOutSheetPreview turns
 * millimetres and cell counts into pixel geometry, and DrawSheetPreview paints that geometry into
 * an image. The first tests compare the geometry with numbers worked out by hand. The pixel tests
 * lay out, draw and then probe single pixels at positions taken from the same geometry, so a
 * layout mistake can upset them as well.
 */
#include "print/sheet_preview.h"

#include <gtest/gtest.h>

#include <QColor>

#include "support/case_name.h"

namespace kanvista {
namespace {

// The left and top margins differ from the right and bottom ones, so swapped sides show up. The
// grid, 80 x 60 mm, fits between them.
SheetPreviewInput A4Input() {
  SheetPreviewInput input;
  input.areaWidthMm = 200;
  input.areaHeightMm = 287;
  input.marginLeft = 15;
  input.marginRight = 10;
  input.marginTop = 15;
  input.marginBottom = 10;
  input.cellSizeMm = 2.0;
  input.chartWidth = 40;
  input.chartHeight = 30;
  return input;
}

TEST(SheetPreviewTest, APortraitSheetTakesTheHeightLessTwentyTwo) {
  SheetPreviewGeometry g;
  ASSERT_TRUE(LayOutSheetPreview(A4Input(), kSheetPreviewWidth, kSheetPreviewHeight, g));
  EXPECT_EQ(g.sheetHeight, 352);
  EXPECT_EQ(g.sheetWidth, 245);  // round(200 x 352 / 287) = round(245,30)
  EXPECT_EQ(g.sheetLeft, (355 - 245) / 2);
  EXPECT_EQ(g.sheetTop, 11);
  // The scale comes from the rounded width, 245 / 200 = 1.225, and not from 352 / 287, which is
  // about 1.2265.
  EXPECT_FLOAT_EQ(g.pixelsPerMm, 245.0f / 200.0f);
  EXPECT_EQ(g.marginLeft, 18);  // round(15 x 1,225) = round(18,375)
  EXPECT_EQ(g.marginTop, 18);
  // The right and bottom margins are positions measured from the sheet's left and top edges, here
  // 233 and 342, not widths.
  EXPECT_EQ(g.marginRight, 245 - 12);  // round(12,25)
  EXPECT_EQ(g.marginBottom, 352 - 12);
  EXPECT_EQ(g.gridWidth, 98);   // 40 cells x 2 mm x 1,225
  EXPECT_EQ(g.gridHeight, 74);  // round(73,5) to the even neighbour
}

TEST(SheetPreviewTest, ASquareSheetIsLaidOutAsLandscape) {
  SheetPreviewInput input = A4Input();
  input.areaWidthMm = input.areaHeightMm = 200;
  SheetPreviewGeometry g;
  ASSERT_TRUE(LayOutSheetPreview(input, kSheetPreviewWidth, kSheetPreviewHeight, g));
  // The portrait rule would have given 352 here, so 333 shows which branch a tie takes.
  EXPECT_EQ(g.sheetWidth, 333);
  EXPECT_EQ(g.sheetHeight, 333);
  input.areaWidthMm = 287;
  ASSERT_TRUE(LayOutSheetPreview(input, kSheetPreviewWidth, kSheetPreviewHeight, g));
  EXPECT_EQ(g.sheetWidth, 333);
  EXPECT_EQ(g.sheetHeight, 232);  // round(200 x 333 / 287) = round(232,06)
}

TEST(SheetPreviewTest, AnEmptyAreaLaysOutNothing) {
  SheetPreviewInput input = A4Input();
  input.areaWidthMm = 0;
  SheetPreviewGeometry g;
  EXPECT_FALSE(LayOutSheetPreview(input, kSheetPreviewWidth, kSheetPreviewHeight, g));
}

class SheetPreviewPixels : public testing::Test {
 protected:
  QColor At(int x, int y) const { return QColor(image_.pixel(x, y)); }
  void Draw(const SheetPreviewInput& input) {
    ASSERT_TRUE(LayOutSheetPreview(input, kSheetPreviewWidth, kSheetPreviewHeight, g_));
    // Black is none of the colours the tests expect, so a pixel that DrawSheetPreview leaves
    // untouched fails its check.
    image_.fill(Qt::black);
    DrawSheetPreview(image_, input, g_);
  }
  QImage image_{kSheetPreviewWidth, kSheetPreviewHeight, QImage::Format_RGB32};
  SheetPreviewGeometry g_;
};

TEST_F(SheetPreviewPixels, DrawsShadowSheetGridAndRedMarginLines) {
  Draw(A4Input());
  const int sx = g_.sheetLeft, sy = g_.sheetTop;
  EXPECT_EQ(At(2, 2), QColor(236, 233, 216));                             // the dialog's background
  EXPECT_EQ(At(sx + g_.sheetWidth + 1, sy + 40), QColor(128, 128, 128));  // shadow
  EXPECT_EQ(At(sx + 5, sy + 5), QColor(Qt::white));                       // sheet
  // The margin line, then the heavy outline, a cell line and the first cell's light grey.
  const int gx = sx + g_.marginLeft, gy = sy + g_.marginTop;
  EXPECT_EQ(At(gx, gy), QColor(Qt::red));
  EXPECT_EQ(At(gx + 1, gy + 1), QColor(Qt::blue));
  EXPECT_EQ(At(gx + 2, gy + 2), QColor(Qt::gray));
  EXPECT_EQ(At(gx + 3, gy + 3), QColor(232, 232, 232));
  // The dotted margin lines: red at the right and bottom margins, on the sheet's white.
  int redRight = 0, redBottom = 0;
  // Rows 12 to 26 lie above the top margin line, clear of the grid. Gaps between the dots stay
  // white, so red pixels are counted instead of probing one fixed spot.
  for (int y = sy + 1; y < sy + g_.marginTop - 2; ++y)
    redRight += At(sx + g_.marginRight, y) == QColor(Qt::red);
  for (int x = sx + 1; x < sx + g_.marginLeft - 2; ++x)
    redBottom += At(x, sy + g_.marginBottom) == QColor(Qt::red);
  EXPECT_GT(redRight, 2);
  EXPECT_GT(redBottom, 2);
  // The grid's heavy blue outline.
  EXPECT_EQ(At(sx + g_.marginLeft + g_.gridWidth - 1, sy + g_.marginTop + 30), QColor(Qt::blue));
}

TEST_F(SheetPreviewPixels, WithCellColourTheGridShowsThePicture) {
  SheetPreviewInput input = A4Input();
  Raster picture(40, 30);
  picture.Fill(MakeColor(0, 160, 0));
  // The input holds only a pointer, so the raster has to outlive the Draw call.
  input.cellColors = &picture;
  Draw(input);
  // Without cellColors this same pixel is the light grey 232, 232, 232.
  EXPECT_EQ(At(g_.sheetLeft + g_.marginLeft + 3, g_.sheetTop + g_.marginTop + 3),
            QColor(0, 160, 0));
}

}  // namespace
}  // namespace kanvista
