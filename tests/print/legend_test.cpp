/*
 * Checks a printed legend from its lengths up to the saved file. The drawing tests build a table
 * of texts by hand, turn it into legend lines, draw those and unpack the picture into boxes,
 * lines, texts and stretched pictures. Where positions matter, the same lines are measured a
 * second time and the shapes are compared with those lengths, so measuring and drawing must agree
 * on font, resolution and rows. The last test instead starts from a chart session and goes through
 * matching, drawing and saving in one call. The fixture's symbol set must outlive the drawn
 * legends, because shapes are compared with its pictures by address.
 */
#include "print/legend.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/chart/chart_session.h"
#include "core/codecs/metafile_reader.h"
#include "core/threads/palete_table_texts.h"
#include "gui/qt_text_measurer.h"
#include "print/drawn_shapes.h"
#include "print/legend_logo.h"
#include "settings/stored_layout.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"
#include "views/symbol_set.h"

namespace kanvista {
namespace {

using test::DrawnShapes;

constexpr ColorValue kDarkRed = MakeColor(120, 10, 10);      // brightness 18
constexpr ColorValue kLightPink = MakeColor(250, 200, 210);  // brightness 86

// Column 3 holds the colour as a decimal number, 4 the DMC code, 5 and 6 the two name variants and
// 7 the code of the other brand. Tests that change a cell afterwards rely on these positions.
PaleteTableRow Row(ColorValue thread, const std::string& dmc, const std::string& name,
                   const std::string& nameRu, const std::string& analog) {
  PaleteTableRow row;
  // The missing thread is spelled out because to_string would give a large positive number if
  // ColorValue is unsigned.
  row[3] = thread == ColorValue(-1) ? "-1" : std::to_string(thread);
  row[4] = dmc;
  row[5] = name;
  row[6] = nameRu;
  row[7] = analog;
  return row;
}

// Loads the symbols before each test and frees them after it. The tests share the table builders
// and the text measurer, so widths measured in a test are comparable with the widths used while
// drawing.
class LegendTest : public testing::Test {
 protected:
  void SetUp() override { LoadSymbolSet(symbols_, "/nonexistent/", measurer_); }
  void TearDown() override { FreeSymbolSet(symbols_); }

  // A table of three colours: dark red, light pink and one without a thread.
  PaleteTableTexts ThreeColours() const {
    PaleteTableTexts texts;
    texts.rows.push_back(PaleteTableHeader("Anchor"));
    texts.rows.push_back(Row(kDarkRed, "815", "Garnet Medium", "Гранатовый ср.", "43"));
    texts.rows.push_back(Row(kLightPink, "818", "Baby Pink", "Детский розовый", "23"));
    texts.rows.push_back(Row(ColorValue(-1), "---", "---", "---", "---"));
    return texts;
  }

  // The name variant goes in twice, once to choose the lines and once in the options, so the two
  // cannot disagree. The font stays at its default, which is why tests can measure with a plain
  // LegendOptions and get the lengths used here.
  Legend Drawn(const PaleteTableTexts& texts, const std::string& brand = "Anchor",
               bool firstNames = true, int dpi = 600) {
    LegendOptions options;
    options.firstNameVariant = firstNames;
    options.logo = LegendLogo();
    Legend legend;
    DrawLegend(legend, LegendLines(texts, firstNames), brand, symbols_, options, dpi, measurer_);
    return legend;
  }

  QtTextMeasurer measurer_;
  SymbolSet symbols_;
};

TEST_F(LegendTest, LengthsAt600DpiWithATwelvePointFont) {
  LegendOptions options;  // Arial 12
  const LegendLengths l =
      MeasureLegend(LegendLines(ThreeColours(), true), "Anchor", options, 600, measurer_);
  // 12 points x 600 / 96 = 75. The font height checked further down is another measure: 12 x 600 /
  // 72 = 100 dots, negative because it is an em height and not a cell height.
  EXPECT_EQ(l.S, 75);
  EXPECT_EQ(l.a, 60);
  EXPECT_EQ(l.m, 128);
  EXPECT_EQ(l.hh, 622);
  EXPECT_EQ(l.pw, 6);
  // Twelve points at 600 dpi are 100 dots of em height; the cell is a little taller.
  EXPECT_EQ(ScaledLegendFont(options.font, 600, kLegendReferenceDpi).height, -100);
  EXPECT_GT(l.th, 100);
  EXPECT_LT(l.th, 125);
  EXPECT_EQ(l.rh, l.th + 60);
  // Half a row, rounded down: a row height of 171 would give 85. A swatch is 3q wide and 2q high,
  // so it fills the row's height but for at most one dot.
  EXPECT_EQ(l.q, l.rh / 2);
  // The width is the number column, the swatch of 3q, the name and the two code columns, with six
  // gaps of 128 around and between them.
  EXPECT_EQ(l.LegendWidth, l.wNum + 3 * l.q + l.wName + l.wDmc + l.wAnalog + 6 * 128);
  // Three colour lines, each followed by a gap of 60, below a header of 622 and with 124 more
  // added.
  EXPECT_EQ(l.LegendHeight, 3 * (l.rh + 60) + 622 + 124);
}

// Halves must round to even: 12 x 300 / 96 = 37.5 becomes 38. At the reference resolution of 96
// the size is unchanged, and 1200 dpi gives 150.
TEST_F(LegendTest, FontSizesScaleByTheResolution) {
  LegendFont font;
  std::int32_t S = 0;
  ScaledLegendFont(font, 300, 96, &S);
  EXPECT_EQ(S, 38) << "37,5 to even";
  ScaledLegendFont(font, 96, 96, &S);
  EXPECT_EQ(S, 12);
  font.style = kLegendBold | kLegendItalic;
  const PictureFont scaled = ScaledLegendFont(font, 1200, 96, &S);
  EXPECT_EQ(S, 150);
  EXPECT_EQ(scaled.height, -200);
  EXPECT_EQ(scaled.weight, kFontWeightBold);
  // Bold is carried by the weight alone; an exact comparison would fail if it also showed up among
  // the style flags.
  EXPECT_EQ(scaled.style, kFontItalic);
}

// The two radio values are set as an opposite pair, since the first name variant is chosen by one
// being on and the other off. Italic with underline but no bold must leave the weight normal.
TEST_F(LegendTest, FontAndNameVariantComeFromTheSettings) {
  PrintLayout stored;
  stored.Leg_Font_Name = "Liberation Serif";
  stored.Leg_Font_Size = 9;
  stored.Leg_Font_Color = int(MakeColor(0, 0, 128));
  stored.Leg_Font_Style = kLegendItalic | kLegendUnderline;
  stored.RB_01 = false;
  stored.RB_02 = true;
  const LegendOptions options = LegendOptionsFromSettings(stored);
  EXPECT_EQ(options.font.name, "Liberation Serif");
  EXPECT_EQ(options.font.points, 9);
  EXPECT_EQ(options.font.color, MakeColor(0, 0, 128));
  const PictureFont font = ScaledLegendFont(options.font, 600, kLegendReferenceDpi);
  EXPECT_EQ(font.style, kFontItalic | kFontUnderline);
  EXPECT_EQ(font.weight, kFontWeightNormal);
  EXPECT_FALSE(options.firstNameVariant);
}

TEST_F(LegendTest, AColourWithoutAThreadGetsACrossedUnfilledSwatch) {
  const Legend legend = Drawn(ThreeColours());
  const DrawnShapes shapes(legend.LegendPicture);
  const LegendOptions options;
  const LegendLengths l =
      MeasureLegend(LegendLines(ThreeColours(), true), "Anchor", options, 600, measurer_);
  // The swatch starts after the left gap, the number column and a second gap. The colour without a
  // thread is the third line, so two full line steps of rh + a lie between it and the header.
  const std::int32_t xs = l.wNum + 2 * l.m;
  const std::int32_t y = (l.rh + l.a) * 2 + l.hh;

  const auto crossed = std::find_if(shapes.boxes.begin(), shapes.boxes.end(), [&](auto& b) {
    return b.box == PictureRect{xs, y, xs + 3 * l.q, y + 2 * l.q};
  });
  ASSERT_NE(crossed, shapes.boxes.end());
  EXPECT_TRUE(crossed->brush.none);
  // The two strokes are counted by their exact end points, both running downwards. A stroke drawn
  // from the other end would not be counted.
  int diagonals = 0;
  for (const auto& line : shapes.lines) {
    if (line.from == PicturePoint{xs, y} && line.to == PicturePoint{xs + 3 * l.q, y + 2 * l.q})
      ++diagonals;
    if (line.from == PicturePoint{xs + 3 * l.q, y} && line.to == PicturePoint{xs, y + 2 * l.q})
      ++diagonals;
  }
  EXPECT_EQ(diagonals, 2);
  // Two coloured swatches of six squares each, one symbol a square; none for the third.
  EXPECT_EQ(shapes.stretches.size(), 12u + 1u) << "and the logo";
}

TEST_F(LegendTest, LightColoursGetBlackSymbolsAndDarkOnesWhiteBesideTheFirstSquare) {
  // The legend is a temporary that ends with this statement. The addresses compared below are
  // those of pictures owned by symbols_, which lives until TearDown.
  const DrawnShapes shapes(Drawn(ThreeColours()).LegendPicture);
  ASSERT_GE(shapes.stretches.size(), 12u);
  // Line 1, dark red: black on the white first square, white on the five coloured ones.
  EXPECT_EQ(shapes.stretches[0].picture, symbols_.SymbolsBlack[0].get());
  // Stretched pictures are looked up by drawing order, six to a colour line: 0 to 5 belong to the
  // first line and 6 to 11 to the second. The symbol index follows the line, so line two uses
  // symbol 1.
  for (int s = 1; s < 6; ++s)
    EXPECT_EQ(shapes.stretches[std::size_t(s)].picture, symbols_.SymbolsWhite[0].get());
  // Line 2, light pink: black in all six.
  for (int s = 6; s < 12; ++s)
    EXPECT_EQ(shapes.stretches[std::size_t(s)].picture, symbols_.SymbolsBlack[1].get());

  // A coloured swatch has one white square and five in the thread's colour, hence five dark
  // squares for one dark line and two white ones for two coloured lines. Testing brush.none keeps
  // an unfilled box out of the count even if its colour field holds white.
  int darkSquares = 0, whiteFirst = 0;
  for (const auto& b : shapes.boxes) {
    darkSquares += b.brush.color == kDarkRed && b.pen.color == kBlack;
    whiteFirst += b.brush.color == kWhite && !b.brush.none;
  }
  EXPECT_EQ(darkSquares, 5);
  EXPECT_EQ(whiteFirst, 2);
}

// Ten lines are the fewest that give a number of two digits, which makes the column wider than a
// single digit and lets right alignment show.
TEST_F(LegendTest, NumbersEndAtOneXAndTheirColumnIsAsWideAsTheLargest) {
  PaleteTableTexts texts;
  texts.rows.push_back(PaleteTableHeader("Anchor"));
  for (int i = 0; i < 10; ++i) texts.rows.push_back(Row(kLightPink, "818", "Baby Pink", "", "23"));
  const DrawnShapes shapes(Drawn(texts).LegendPicture);
  const LegendOptions options;
  const LegendLengths l =
      MeasureLegend(LegendLines(texts, true), "Anchor", options, 600, measurer_);
  const PictureFont font = ScaledLegendFont(options.font, 600, kLegendReferenceDpi);
  EXPECT_EQ(l.wNum, measurer_.MeasureText(font, "10").width);
  for (int n = 1; n <= 10; ++n) {
    // The other cells hold 818 and 23, which equal none of the numbers 1 to 10, so looking a
    // number up by its text cannot land on another column.
    const DrawnShapes::Written* number = shapes.FindText(std::to_string(n));
    ASSERT_NE(number, nullptr) << n;
    // The left edge plus the text's own width must give the same right edge for 1 as for 10: the
    // left gap plus the column width.
    EXPECT_EQ(number->at.x + measurer_.MeasureText(font, number->text).width, l.m + l.wNum) << n;
    EXPECT_EQ(number->at.y, (l.rh + l.a) * (n - 1) + l.hh + l.dy) << n;
  }
}

TEST_F(LegendTest, ALongNameWidensOnlyTheNameColumn) {
  LegendOptions options;
  PaleteTableTexts texts = ThreeColours();
  const LegendLengths shortNames =
      MeasureLegend(LegendLines(texts, true), "Anchor", options, 600, measurer_);
  // Row 0 is the header, so this is the second colour. Two hundred wide letters against a longest
  // name of 13 characters give far more than the tenfold width asked for below.
  texts.rows[2][5] = std::string(200, 'W');
  const LegendLengths longName =
      MeasureLegend(LegendLines(texts, true), "Anchor", options, 600, measurer_);
  EXPECT_GT(longName.wName, shortNames.wName * 10);
  EXPECT_EQ(longName.wNum, shortNames.wNum);
  EXPECT_EQ(longName.wDmc, shortNames.wDmc);
  EXPECT_EQ(longName.wAnalog, shortNames.wAnalog);
  // The whole growth of the legend must come from the name column; a change in any gap or other
  // column would break the equality.
  EXPECT_EQ(longName.LegendWidth - shortNames.LegendWidth, longName.wName - shortNames.wName);
}

TEST_F(LegendTest, BrandAndNameVariantChooseTheTexts) {
  PaleteTableTexts texts = ThreeColours();
  const DrawnShapes english(Drawn(texts).LegendPicture);
  EXPECT_NE(english.FindText("Anchor"), nullptr);
  EXPECT_NE(english.FindText("Garnet Medium"), nullptr);
  EXPECT_EQ(english.FindText("Гранатовый ср."), nullptr);

  // The header row and the brand argument change together, and a new code is put in column 7, so
  // the second legend must take both its title and its codes from the new brand.
  texts.rows[0] = PaleteTableHeader("Madeira");
  texts.rows[1][7] = "0510";
  const DrawnShapes russian(Drawn(texts, "Madeira", false).LegendPicture);
  EXPECT_NE(russian.FindText("Madeira"), nullptr);
  EXPECT_EQ(russian.FindText("Anchor"), nullptr);
  EXPECT_NE(russian.FindText("0510"), nullptr);
  EXPECT_NE(russian.FindText("Гранатовый ср."), nullptr);
  EXPECT_EQ(russian.FindText("Garnet Medium"), nullptr);
}

TEST_F(LegendTest, FrameHeaderAndLogoSitWhereTheLengthsPutThem) {
  const Legend legend = Drawn(ThreeColours());
  const DrawnShapes shapes(legend.LegendPicture);
  const LegendOptions options;
  const LegendLengths l =
      MeasureLegend(LegendLines(ThreeColours(), true), "Anchor", options, 600, measurer_);
  EXPECT_EQ(legend.LegendPicture.Extent(), (PictureSize{l.LegendWidth + 5, l.LegendHeight + 5}));
  ASSERT_EQ(shapes.roundBoxes.size(), 1u);
  EXPECT_EQ(shapes.roundBoxes[0].box, (PictureRect{0, 0, l.LegendWidth, l.LegendHeight}));
  EXPECT_EQ(shapes.roundBoxes[0].pen, (PicturePen{MakeColor(255, 0, 0), 6}));
  EXPECT_EQ(shapes.roundCorner, (PictureSize{256, 256}));

  // Left edge of the DMC column: number, swatch and name columns plus the four gaps up to there.
  // The other brand's column follows one column and one gap later.
  const std::int32_t x0 = l.wNum + 3 * l.q + l.wName + 4 * l.m;
  const std::int32_t xa = x0 + l.wDmc + l.m;
  ASSERT_FALSE(shapes.lines.empty());
  // The rule under the titles is the first line drawn. It lies 5 dots above the header's end, 622
  // - 5 = 617, and sticks out 5 dots on both sides of the two code columns.
  EXPECT_EQ(shapes.lines[0].from, (PicturePoint{x0 - 5, 617}));
  EXPECT_EQ(shapes.lines[0].to, (PicturePoint{xa + l.wAnalog + 5, 617}));
  const DrawnShapes::Written* title = shapes.FindText("DMC");
  ASSERT_NE(title, nullptr);
  // The title's cell ends exactly on that rule: its top at 617 - th plus its height th is 617.
  EXPECT_EQ(title->at.y, 622 - l.th - 5);
  EXPECT_EQ(title->flags, 0) << "transparent";

  // The square logo fills the header's height less two row gaps.
  EXPECT_EQ(shapes.stretches.back().into, (PictureRect{60, 60, 60 + 502, 60 + 502}));
}

TEST_F(LegendTest, TwoHundredFiftySixLongNamesAreSavedWholeInBothFormats) {
  PaleteTableTexts texts;
  texts.rows.push_back(PaleteTableHeader("Anchor"));
  for (int i = 0; i < 256; ++i) {
    // Length is counted in bytes, and a Cyrillic letter takes two in UTF-8. One repeat is 56 to 58
    // bytes, so two stay below 120 and each name ends up with three.
    std::string name;
    while (name.size() < 120) name += "Очень длинное название цвета " + std::to_string(i) + " ";
    texts.rows.push_back(Row(MakeColor(std::uint8_t(i), 128, std::uint8_t(255 - i)),
                             std::to_string(3000 + i), "", name, std::to_string(i)));
  }
  const Legend legend = Drawn(texts, "Anchor", false);
  // A line step is over 220 dots at this font, so 256 lines come to more than 56000.
  EXPECT_GT(legend.LegendHeight, 32767) << "past what WMF's 16 bits hold at one dot a unit";
  test::TempFolder folder;
  for (const char* name : {"long.wmf", "long.emf"}) {
    const std::string file = folder / name;
    ASSERT_TRUE(SavePictureFile(legend.LegendPicture, file, measurer_)) << name;
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    MetafileReadError error;
    const auto read = ReadMetafile(bytes, error);
    // Reading the file back proves that it is a whole metafile; counting its texts then shows that
    // no line was dropped on the way.
    ASSERT_TRUE(read) << name;
    // Flattened: each swatch's six symbols come back as texts of their own.
    EXPECT_EQ(DrawnShapes(*read).texts.size(),
              DrawnShapes(legend.LegendPicture).texts.size() + 6 * 256)
        << name;
  }
}

TEST_F(LegendTest, BuildingMatchesTheThreadsSavesAndTellsAFileThatCannotBeWritten) {
  ChartModel model;
  // A single thread in the table leaves 310 as the only possible match, so its Anchor code 403 can
  // be looked for in the drawing.
  model.ColorTable = {
      TColorTable{310, "Black", "Черный", "", "403", "", "", "", "", "", 0, "", ""}};
  const ChartSettings settings = FirstRunSettings();
  ChartSession session(model, settings);
  test::MessageRecorder messages;
  Raster picture(2, 1);
  picture.Set(0, 0, kWhite);
  ASSERT_TRUE(session.TakePicture(picture, "/a.bmp", messages));

  test::TempFolder folder;
  Legend legend;
  LegendOptions options;
  // The upper-case extension must still choose WMF, which the first four bytes of the file
  // confirm.
  const std::string file = folder / "legend.WMF";
  ASSERT_TRUE(
      BuildLegend(legend, session, symbols_, options, 300, file, {measurer_, messages, nullptr}));
  EXPECT_TRUE(messages.Empty());
  const DrawnShapes shapes(legend.LegendPicture);
  EXPECT_NE(shapes.FindText("403"), nullptr) << "the Anchor code of DMC 310";
  std::ifstream in(file, std::ios::binary);
  char key[4] = {};
  in.read(key, 4);
  EXPECT_EQ(std::string(key, 4), std::string("\xD7\xCD\xC6\x9A", 4)) << "placeable WMF";

  // The folder does not exist, so opening the file fails. The call must report that by both its
  // result and a message, and must not create the folder.
  EXPECT_FALSE(BuildLegend(legend, session, symbols_, options, 300, folder / "missing/legend.emf",
                           {measurer_, messages, nullptr}));
  EXPECT_EQ(messages.Last(), kMsgLegendFailed);
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

}  // namespace
}  // namespace kanvista
