/*
 * Checks the palette table's cells in two stages. The first asks for a cell's look, computed from
 * column, row, selection, text and widths without any painting; the second draws such a look into
 * a small image and reads pixels back. The drawing tests get their look from the same function, so
 * a change to the look rules can show in both. Row 0 is the header and column 0 holds the row
 * numbers.
 */
#include "views/palete_table_drawing.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <string>

#include "gui/qt_text_measurer.h"
#include "support/temp_folder.h"

namespace kanvista {
namespace {

using Background = PaleteCellLook::Background;
using Align = PaleteCellLook::Align;

// The text width is given next to the cell width because header alignment depends on the two: 30
// in 40 is centred, 55 in 40 starts at the left.
struct LookCase {
  const char* name;
  int column, row;
  bool selected;
  const char* text;
  int textWidth, cellWidth;
  Background background;
  Align align;
  ColorValue textColor;
  bool bold;
};

class PaleteCellLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(PaleteCellLookTest, FollowsTheColumnRowAndSelection) {
  const LookCase& c = GetParam();
  const PaleteCellLook look =
      LookOfPaleteCell(c.column, c.row, c.selected, c.text, c.textWidth, c.cellWidth);
  EXPECT_EQ(look.background, c.background);
  EXPECT_EQ(look.align, c.align);
  EXPECT_EQ(look.textColor, c.textColor);
  EXPECT_EQ(look.bold, c.bold);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, PaleteCellLookTest,
    ::testing::Values(LookCase{"HeaderIsBoldCentredOnTheButtonFace", 4, 0, false, "цв.DMC", 30, 40,
                               Background::ButtonFace, Align::Centre, kBlack, true},
                      LookCase{"HeaderWiderThanItsColumnStartsLeft", 11, 0, false, "Стоимость", 55,
                               40, Background::ButtonFace, Align::Left, kBlack, true},
                      LookCase{"RowNumberInTheFixedColumn", 0, 3, false, "3", 6, 30,
                               Background::ButtonFace, Align::Centre, kBlack, false},
                      LookCase{"NamesAreDarkBlueFromTheLeft", 5, 1, false, "Red", 20, 110,
                               Background::White, Align::Left, kPaleteTextBlue, false},
                      LookCase{"AmountsOnLightYellow", 9, 2, false, "1,5", 20, 64,
                               Background::LightYellow, Align::Centre, kBlack, false},
                      LookCase{"SelectedIsWhiteOnTheHighlight", 6, 2, true, "Красный", 40, 125,
                               Background::Highlight, Align::Left, kWhite, false},
                      LookCase{"SwatchHasNoText", 1, 1, false, "255", 20, 20, Background::White,
                               Align::None, kBlack, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PaleteCellLookTest, SwatchTextsGiveAColourOrTheCross) {
  EXPECT_EQ(SwatchColorOf("0"), kBlack);  // black is a colour
  EXPECT_EQ(SwatchColorOf("255"), MakeColor(255, 0, 0));
  // This lies above the 24-bit maximum of 16777215 yet is accepted, with the high bits dropped:
  // 16999999 - 16777216 = 222783. 17000000 is refused.
  EXPECT_EQ(SwatchColorOf("16999999"), 16999999u & 0xFFFFFFu);
  EXPECT_FALSE(SwatchColorOf("-1").has_value());
  EXPECT_FALSE(SwatchColorOf("17000000").has_value());
  EXPECT_FALSE(SwatchColorOf("---").has_value());
  EXPECT_FALSE(SwatchColorOf("").has_value());
  const PaleteCellLook selected = LookOfPaleteCell(3, 1, true, "65280", 0, 20);
  EXPECT_EQ(selected.swatchColor, MakeColor(0, 255, 0));
  // The symbol index counts from 0 below the header, so row 4 gives 3 and row 0 gives none.
  EXPECT_EQ(LookOfPaleteCell(2, 4, false, "", 0, 20).symbolIndex, 3);
  EXPECT_FALSE(LookOfPaleteCell(2, 0, false, "Символ", 40, 20).symbolIndex.has_value());
}

// Draws one cell at the origin of an image four pixels larger each way. The fill of (1, 2, 3)
// marks what the cell must leave alone, so painting past the right or bottom edge shows up. The
// text width is measured in the font that also draws it, so the alignment suits the result.
QImage Draw(int column, int row, bool selected, const QString& text, QSize size,
            const SymbolSet* symbols = nullptr) {
  QImage image(size.width() + 4, size.height() + 4, QImage::Format_RGB32);
  image.fill(QColor(1, 2, 3));
  QPainter painter(&image);
  const QFont font(QStringLiteral("Sans"), 8);
  const PaleteCellLook look =
      LookOfPaleteCell(column, row, selected, text.toStdString(),
                       QFontMetrics(font).horizontalAdvance(text), size.width());
  DrawPaleteCell(painter, QRect(QPoint(0, 0), size), look, text, font, QPalette(), symbols);
  return image;
}

TEST(PaleteTableDrawingTest, AnUnmatchedThreadShowsTheGreyCross) {
  const QImage cell = Draw(3, 1, false, QStringLiteral("-1"), {20, 18});
  // Columns 3 and 16 mirror each other in a cell 20 wide (3 + 16 = 19), so one pixel is tested on
  // each stroke of the cross.
  EXPECT_EQ(QColor(cell.pixel(3, 3)), QColor(128, 128, 128));
  EXPECT_EQ(QColor(cell.pixel(16, 3)), QColor(128, 128, 128));
  EXPECT_EQ(QColor(cell.pixel(10, 1)), QColor(255, 255, 255));
  EXPECT_EQ(QColor(cell.pixel(1, 16)), QColor(255, 255, 255));
}

TEST(PaleteTableDrawingTest, ASwatchFillsItsWholeCellAlsoWhenSelected) {
  for (const bool selected : {false, true}) {
    const QImage cell = Draw(1, 1, selected, QStringLiteral("255"), {20, 18});
    EXPECT_EQ(QColor(cell.pixel(0, 0)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(cell.pixel(19, 17)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(cell.pixel(20, 17)), QColor(1, 2, 3));  // nothing past the cell
  }
}

TEST(PaleteTableDrawingTest, TheSymbolIsBlackInATwentyPixelSquare) {
  test::TempFolder folder;
  std::filesystem::create_directories(folder.FsPath() / "Symbols");
  QtTextMeasurer measurer;
  SymbolSet symbols;
  // The Symbols folder is empty, so the pictures are generated numbers; row 8 takes index 7.
  LoadSymbolSet(symbols, folder.Path() + "/", measurer);
  const QImage cell = Draw(2, 8, false, QString(), {60, 18}, &symbols);
  int dark = 0, darkBeyond = 0;
  // The cell is 60 wide but the symbol must stay in its first 20 columns, so dark pixels are
  // counted on each side of x = 20.
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 60; ++x) (x < 20 ? dark : darkBeyond) += qGray(cell.pixel(x, y)) < 100;
  EXPECT_GT(dark, 10);
  EXPECT_EQ(darkBeyond, 0);
}

TEST(PaleteTableDrawingTest, AWideHeaderIsCutAtTheRightEdge) {
  const QImage cell = Draw(11, 0, false, QStringLiteral("Стоимость"), {30, 18});
  // Text begins two pixels in, from the left, and nothing lands past the cell.
  int inkNearLeft = 0;
  for (int y = 2; y < 18; ++y)
    for (int x = 2; x < 8; ++x) inkNearLeft += qGray(cell.pixel(x, y)) < 100;
  EXPECT_GT(inkNearLeft, 0);
  // The cell ends at column 29; column 31 is in the margin and must keep the fill.
  for (int y = 0; y < 22; ++y) EXPECT_EQ(QColor(cell.pixel(31, y)), QColor(1, 2, 3));
}

}  // namespace
}  // namespace kanvista
