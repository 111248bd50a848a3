/*
 * Checks how chart colours are matched to catalogue threads and how the palette table is filled
 * from the result. The tests build up from ColorDistance, a percentage, through FindNearestThread,
 * which applies a tolerance, to MatchThreads, which adds the material figures. MatchThreads reads
 * the palette, cells and catalogue of the model together with the settings, stores raw results in
 * the palette items and puts formatted rows and panel texts into its last argument. Small charts
 * and catalogues built by the helpers keep the expected figures easy to work out by hand.
 */
#include "core/threads/thread_matching.h"
#include "core/chart/chart_threads.h"

#include <gtest/gtest.h>

#include "core/text/number_format.h"
#include "support/case_name.h"

namespace kanvista {
namespace {

// Leaves the brand codes at their defaults, so a test that needs one sets it afterwards.
TColorTable Thread(std::int32_t dmc, std::int32_t rgb, std::string name = "",
                   std::string nameRu = "") {
  TColorTable thread;
  thread.DmcNumber = dmc;
  thread.RgbColor = rgb;
  thread.ColorName = std::move(name);
  thread.ColorNameRu = std::move(nameRu);
  return thread;
}

// Keeps the order of the colours, because the tests compare the index found with a position in
// this list. The thread numbers merely count up from 100.
ColorTableList ThreadsOf(const std::vector<std::int32_t>& colors) {
  ColorTableList table;
  for (std::size_t j = 0; j < colors.size(); ++j) table.push_back(Thread(int(j) + 100, colors[j]));
  return table;
}

// The absolute channel differences are added and divided by 765, which is 3 * 255. From 100 to 55
// in one channel is 45, and 10 + 20 + 15 over three channels is 45 too, so both give 4500 / 765,
// about 5.88. In the second pair the channels move in opposite directions and would partly cancel
// out without absolute values.
TEST(ColorDistanceTest, IsTheChannelSumAsAPercentOfBlackAgainstWhite) {
  EXPECT_EQ(ColorDistance(MakeColor(10, 20, 30), MakeColor(10, 20, 30)), 0);
  EXPECT_EQ(ColorDistance(kBlack, std::int32_t(kWhite)), 100);
  EXPECT_DOUBLE_EQ(ColorDistance(MakeColor(100, 0, 0), MakeColor(55, 0, 0)), 4500.0 / 765);
  EXPECT_DOUBLE_EQ(ColorDistance(MakeColor(0, 0, 200), MakeColor(10, 20, 185)), 4500.0 / 765);
  // -1 has all bits set, so each of its three colour bytes reads as 255. The distance cannot tell
  // it from real white; passing over such threads is up to the search.
  EXPECT_EQ(ColorDistance(kWhite, -1), 0) << "an unreadable colour compares as white";
  EXPECT_EQ(ColorDistance(kBlack, -1), 100);
}

// An index of -1 together with "0,0" means that no thread matched. The tolerance is a percentage
// on the scale of ColorDistance.
struct NearestCase {
  const char* behaviour;
  std::vector<std::int32_t> catalogue;
  int tolerance;
  ColorValue color;
  int index;
  const char* similarity;  // 100 minus the distance, as the palette status bar shows it
  friend void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.behaviour; }
};

class NearestThreadTest : public testing::TestWithParam<NearestCase> {};

// The nearest thread wins, and position decides between equally near ones. An exact match counts
// even at a tolerance of 0, where no distance could be strictly smaller.
TEST_P(NearestThreadTest, TakesTheFirstThreadStrictlyInsideTheTolerance) {
  const NearestCase& c = GetParam();
  const NearestThread nearest = FindNearestThread(c.color, ThreadsOf(c.catalogue), c.tolerance);
  EXPECT_EQ(nearest.index, c.index);
  // Without a match the distance is not looked at, and 0 is formatted in its place.
  EXPECT_EQ(FormatFixed(nearest.index < 0 ? 0 : 100 - nearest.distance, 5, 1), c.similarity);
}

// Channels in the middle of the range can be moved both up and down, as in 146 and 90, without
// leaving 0 to 255.
constexpr ColorValue kGrey = MakeColor(100, 100, 100);

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestThreadTest,
    testing::Values(
        NearestCase{
            "exact match at a tolerance of 0", {0, std::int32_t(kGrey)}, 0, kGrey, 1, "100,0"},
        NearestCase{
            "the search stops at the first equal thread",
            {std::int32_t(MakeColor(101, 100, 100)), std::int32_t(kGrey), std::int32_t(kGrey)},
            7,
            kGrey,
            1,
            "100,0"},
        NearestCase{"sum 45 is 5,88 and inside 6",
                    {std::int32_t(MakeColor(145, 100, 100))},
                    6,
                    kGrey,
                    0,
                    "94,1"},
        NearestCase{"sum 46 is 6,01 and outside 6",
                    {std::int32_t(MakeColor(100, 146, 100))},
                    6,
                    kGrey,
                    -1,
                    "0,0"},
        NearestCase{"a distance equal to the tolerance is outside",
                    {std::int32_t(MakeColor(100, 100, 253))},
                    20,
                    kGrey,
                    -1,
                    "0,0"},
        NearestCase{"just below the tolerance is inside",
                    {std::int32_t(MakeColor(100, 100, 252))},
                    20,
                    kGrey,
                    0,
                    "80,1"},
        NearestCase{"a tie goes to the earlier thread",
                    {std::int32_t(MakeColor(110, 100, 100)), std::int32_t(MakeColor(100, 90, 100))},
                    7,
                    kGrey,
                    0,
                    "98,7"},
        NearestCase{"a nearer later thread wins",
                    {std::int32_t(MakeColor(110, 100, 100)), std::int32_t(MakeColor(100, 95, 100))},
                    7,
                    kGrey,
                    1,
                    "99,3"},
        NearestCase{"nothing within a tolerance of 0",
                    {std::int32_t(MakeColor(101, 100, 100))},
                    0,
                    kGrey,
                    -1,
                    "0,0"},
        NearestCase{"an empty catalogue matches nothing", {}, 50, kGrey, -1, "0,0"},
        NearestCase{"a thread without a colour is passed by",
                    {-1, std::int32_t(kWhite)},
                    7,
                    kWhite,
                    1,
                    "100,0"},
        NearestCase{"threads without a colour match nothing", {-1, -1}, 50, kWhite, -1, "0,0"},
        NearestCase{"a negative colour is no colour either",
                    {-16777216, std::int32_t(MakeColor(250, 250, 250))},
                    7,
                    kBlack,
                    -1,
                    "0,0"}),
    test::BehaviourName());

// A chart of `width` x `height` cells whose palette entries have the given colours and counts;
// the top-left cell has the first colour.
ChartModel ChartOf(int width, int height, std::vector<std::pair<ColorValue, int>> entries) {
  ChartModel model;
  model.ChartWidth = width;
  model.ChartHeight = height;
  for (const auto& [color, cells] : entries) {
    TPaleteItem item;
    item.Color = color;
    item.CellCount = cells;
    model.PaleteItems.push_back(item);
  }
  // The cell counts above are taken as given and not tallied from these cells, which all get the
  // first colour. At least one entry is needed, since entries[0] is read.
  model.ChartCells.assign(std::size_t(width * height), TChartCell{entries[0].first, 0});
  return model;
}

// Fixes what the tests do not vary, among it a skein of 48 m at a price of 80. The expected costs
// rest on these two: 1.4 / 48 * 80 = 2.33.
ChartSettings Settings(double krestMm, int nitka, int koeffPogr) {
  ChartSettings settings;
  settings.Krest_mm = krestMm;
  settings.nitka = nitka;
  settings.PrCol = 7;
  settings.Motok_m = 48;
  settings.Motok_stoim = 80;
  settings.Koeff_pogr = koeffPogr;
  return settings;
}

// The chart has one palette colour with a count of cells, and cells divided by chartCells gives
// the area share in the first text.
struct MaterialsCase {
  const char* behaviour;
  double krestMm;
  int nitka;
  int koeffPogr;
  int cells;
  int chartCells;
  std::array<const char*, 4> texts;  // columns 8 to 11
  const char* costPanel;
  friend void PrintTo(const MaterialsCase& c, std::ostream* os) { *os << c.behaviour; }
};

class MaterialsTest : public testing::TestWithParam<MaterialsCase> {};

TEST_P(MaterialsTest, ShowsAreaLengthSkeinsAndCost) {
  const MaterialsCase& c = GetParam();
  // With a height of 1 the width is the total number of cells. The catalogue stays empty, because
  // the length, skeins and cost do not need a matched thread.
  ChartModel model = ChartOf(c.chartCells, 1, {{kGrey, c.cells}});
  PaleteTableTexts texts;
  ASSERT_TRUE(MatchThreads(model, Settings(c.krestMm, c.nitka, c.koeffPogr), {}, texts));
  ASSERT_EQ(texts.rows.size(), 2u);
  // Row 0 holds the headers, so the single colour is in row 1; subtracting 8 maps the table column
  // to its place in the case.
  for (int column = 8; column <= 11; ++column)
    EXPECT_EQ(texts.rows[1][std::size_t(column)], c.texts[std::size_t(column - 8)]) << column;
  EXPECT_EQ(texts.costPanel, c.costPanel);
}

// With nitka at 2, a cell takes 7 mm of thread for each millimetre of Krest_mm: 100 cells of 2 mm
// need 1400 mm. That is 0.029 skeins, shown as 0,03. The "whole skein" is 3702 * 12.964 mm, or
// 47.993 m, just short of 48, and its cost of 79,99 shows that the price uses the unrounded
// amount. When no thread is needed the row shows dashes, but the panel still prints 0,00.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaterialsTest,
    testing::Values(MaterialsCase{"100 cells of 2 mm with 2 strands",
                                  2,
                                  2,
                                  1,
                                  100,
                                  1000,
                                  {"10 %", "1,4 м.", "0,03 шт.", "2,33"},
                                  "Стоим.: 2,33"},
                    MaterialsCase{"one cell is under a hundredth of a skein",
                                  1,
                                  2,
                                  1,
                                  1,
                                  1,
                                  {"100 %", "0,007 м.", "< 0,01 шт.", "0,01"},
                                  "Стоим.: 0,01"},
                    MaterialsCase{"a share of 0,15 % rounds its half up",
                                  2,
                                  2,
                                  1,
                                  3,
                                  2000,
                                  {"0,2 %", "0,042 м.", "< 0,01 шт.", "0,07"},
                                  "Стоим.: 0,07"},
                    MaterialsCase{"an error coefficient of 2 doubles the length",
                                  2,
                                  2,
                                  2,
                                  100,
                                  300,
                                  {"33,3 %", "2,8 м.", "0,06 шт.", "4,67"},
                                  "Стоим.: 4,67"},
                    MaterialsCase{"a whole skein",
                                  1.852,
                                  2,
                                  1,
                                  3702,
                                  3702,
                                  {"100 %", "47,993 м.", "1 шт.", "79,99"},
                                  "Стоим.: 79,99"},
                    MaterialsCase{"an error coefficient of 0 needs no thread",
                                  2,
                                  2,
                                  0,
                                  100,
                                  1000,
                                  {"10 %", "---", "---", "---"},
                                  "Стоим.: 0,00"},
                    MaterialsCase{"a negative error coefficient needs no thread",
                                  2,
                                  2,
                                  -1,
                                  100,
                                  1000,
                                  {"10 %", "---", "---", "---"},
                                  "Стоим.: 0,00"}),
    test::BehaviourName());

class MatchThreadsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The counts 250, 350 and 400 add up to the 40 * 25 cells, which gives shares of 25, 35 and 40
    // %.
    model = ChartOf(
        40, 25,
        {{MakeColor(250, 250, 250), 250}, {MakeColor(255, 0, 0), 350}, {MakeColor(3, 2, 1), 400}});
    TColorTable white = Thread(5201, 16317436, "White", "Белый");
    white.Madeira = "2402";
    white.Anchor = "2";
    white.Gamma = "0415";
    // The catalogue order differs from the palette order, so taking threads by position instead of
    // by colour would put wrong names in the rows.
    model.ColorTable = {Thread(310, 0, "Black", "Черный"), white,
                        Thread(666, 255, "Red", "Красный")};
    // Replaces the exact red given just above. The channels now differ by 25 + 20 + 20 = 65, which
    // is past the tolerance of 7, so the red palette entry finds no thread.
    model.ColorTable[2].RgbColor = std::int32_t(MakeColor(230, 20, 20));  // 8,5 % from red
    settings = Settings(2, 2, 1);
  }
  ChartModel model;
  ChartSettings settings;
  PaleteTableTexts texts;
};

TEST_F(MatchThreadsTest, WritesEveryColumnOfEveryRow) {
  ASSERT_TRUE(MatchThreads(model, settings, {}, texts));
  ASSERT_EQ(texts.rows.size(), 4u);
  EXPECT_EQ(texts.rows[0],
            (PaleteTableRow{"№", "Оригинал", "Символ", "DMC", "цв.DMC", "Color name", "Назв. цвета",
                            "Anchor", "Площадь", "Метраж", "Мотков", "Стоимость"}));
  // Colours are shown as decimal numbers with red in the lowest byte: 250 * (1 + 256 + 65536) =
  // 16448250. The 250 cells take 14 mm each, 3.5 m in all, and the cost again comes from unrounded
  // skeins, as 0.07 * 80 would be 5.60.
  EXPECT_EQ(texts.rows[1], (PaleteTableRow{"1", "16448250", "", "16317436", "5201", "White",
                                           "Белый", "2", "25 %", "3,5 м.", "0,07 шт.", "5,83"}));
  // A colour without a thread shows -1 and dashes in the thread columns but keeps its area and
  // material figures.
  EXPECT_EQ(texts.rows[2], (PaleteTableRow{"2", "255", "", "-1", "---", "---", "---", "---", "35 %",
                                           "4,9 м.", "0,1 шт.", "8,17"}));
  // Black has a thread but no Anchor code, so column 7 is empty here; dashes in that column mean
  // that there is no thread at all.
  EXPECT_EQ(texts.rows[3], (PaleteTableRow{"3", "66051", "", "0", "310", "Black", "Черный", "",
                                           "40 %", "5,6 м.", "0,12 шт.", "9,33"}));
  // White is 2 + 1 + 2 = 5 of 765 away, black 6; red has none: (99,35 + 0 + 99,22) / 3.
  EXPECT_EQ(texts.similarityPanel, "Общ. 66,2%");
  EXPECT_EQ(texts.costPanel, "Стоим.: 23,33");

  // The palette items receive the unrounded results of the same call. No thread is recorded as a
  // ThreadColor of -1 with a Similarity of 0, and ThreadLength is in millimetres: 400 * 14 = 5600.
  EXPECT_EQ(model.PaleteItems[0].ThreadColor, 16317436);
  EXPECT_DOUBLE_EQ(model.PaleteItems[0].Similarity, 100 - 500.0 / 765);
  EXPECT_EQ(model.PaleteItems[1].ThreadColor, -1);
  EXPECT_EQ(model.PaleteItems[1].Similarity, 0);
  EXPECT_DOUBLE_EQ(model.PaleteItems[2].ThreadLength, 5600);
}

TEST_F(MatchThreadsTest, TheBrandChangesOnlyColumn7AndItsHeader) {
  ASSERT_TRUE(MatchThreads(model, settings, {}, texts));
  // A copy of the table under the default options, whose column 7 is Anchor; the loop overwrites
  // texts on each pass.
  const PaleteTableTexts anchor = texts;
  // Indexed by brand number, so it needs an entry for each brand up to kThreadBrandCount. The
  // empty strings are the codes that SetUp leaves unset.
  const std::array<const char*, 7> whiteCodes = {"2402", "2", "", "", "", "", "0415"};
  for (int brand = 0; brand < kThreadBrandCount; ++brand) {
    ASSERT_TRUE(MatchThreads(model, settings, {brand, false}, texts));
    EXPECT_EQ(texts.rows[0][7], kThreadBrandNames[std::size_t(brand)]);
    EXPECT_EQ(texts.rows[1][7], whiteCodes[std::size_t(brand)]);
    // Starts at row 0, so the other headers are compared as well.
    for (std::size_t row = 0; row < texts.rows.size(); ++row)
      for (std::size_t column = 0; column < kPaleteTableColumns; ++column)
        if (column != 7) {
          EXPECT_EQ(texts.rows[row][column], anchor.rows[row][column]);
        }
    EXPECT_EQ(texts.costPanel, anchor.costPanel);
  }
}

TEST_F(MatchThreadsTest, TheExcludedTopLeftColourKeepsItsAreaButNeedsNoThread) {
  // The first palette entry has the colour of the top-left cell and is the one excluded. The cost
  // covers the other two alone: 4.9 m + 5.6 m = 10.5 m, and 10.5 / 48 * 80 = 17.50.
  ASSERT_TRUE(MatchThreads(model, settings, {kDefaultThreadBrand, true}, texts));
  EXPECT_EQ(texts.rows[1][8], "25 %");
  EXPECT_EQ(texts.rows[1][9], "---");
  EXPECT_EQ(texts.rows[1][10], "---");
  EXPECT_EQ(texts.rows[1][11], "---");
  EXPECT_EQ(texts.rows[1][4], "5201") << "the colour still has its thread";
  EXPECT_EQ(model.PaleteItems[0].ThreadLength, 0);
  EXPECT_EQ(texts.rows[2][9], "4,9 м.");
  EXPECT_EQ(texts.costPanel, "Стоим.: 17,50");
}

TEST_F(MatchThreadsTest, AThreadWithoutAColourIsNoCandidate) {
  // Before the real white, an unreadable colour would compare as white and win.
  model.ColorTable = {Thread(5200, -1, "Snow White", "Белоснежный"),
                      Thread(5201, std::int32_t(kWhite), "White", "Белый")};
  // Makes the palette colour equal to the second thread, so both candidates would be at distance 0
  // and the earlier one would win if it were not passed over.
  model.PaleteItems[0].Color = kWhite;
  ASSERT_TRUE(MatchThreads(model, settings, {}, texts));
  EXPECT_EQ(model.PaleteItems[0].ThreadColor, std::int32_t(kWhite));
  EXPECT_EQ(model.PaleteItems[0].Similarity, 100);
  EXPECT_EQ(texts.rows[1][3], "16777215");
  EXPECT_EQ(texts.rows[1][4], "5201");

  // Drops the real white and keeps the thread without a colour. The second call must also replace
  // the match stored by the first, resetting ThreadColor and Similarity.
  model.ColorTable.resize(1);
  ASSERT_TRUE(MatchThreads(model, settings, {}, texts));
  EXPECT_EQ(model.PaleteItems[0].ThreadColor, -1);
  EXPECT_EQ(model.PaleteItems[0].Similarity, 0);
  EXPECT_EQ(texts.rows[1][3], "-1");
  EXPECT_EQ(texts.rows[1][4], "---");
}

// Length and cost depend on the cell counts and settings, so the total stays at 23,33 as with a
// full catalogue.
TEST_F(MatchThreadsTest, AnEmptyCatalogueLeavesEveryColourUnmatchedButCountsTheMaterials) {
  model.ColorTable.clear();
  ASSERT_TRUE(MatchThreads(model, settings, {}, texts));
  for (std::size_t row = 1; row < texts.rows.size(); ++row) {
    EXPECT_EQ(texts.rows[row][3], "-1");
    EXPECT_EQ(texts.rows[row][7], "---");
    EXPECT_NE(texts.rows[row][9], "---");
  }
  EXPECT_EQ(texts.similarityPanel, "Общ. 0,0%");
  EXPECT_EQ(texts.costPanel, "Стоим.: 23,33");
}

TEST_F(MatchThreadsTest, RowsFollowThePaleteAndAnEmptyPaleteChangesNothing) {
  ASSERT_TRUE(MatchThreads(model, settings, {}, texts));
  // The next call reuses texts, which still has four rows, so the two rows expected afterwards
  // show that old rows are dropped.
  model.PaleteItems.resize(1);
  ASSERT_TRUE(MatchThreads(model, settings, {}, texts));
  EXPECT_EQ(texts.rows.size(), 2u);

  // With no palette entries the call returns false and leaves the earlier texts in place, so a
  // caller must check the result before treating them as current.
  const PaleteTableTexts before = texts;
  model.PaleteItems.clear();
  EXPECT_FALSE(MatchThreads(model, settings, {}, texts));
  EXPECT_EQ(texts.rows, before.rows);
  EXPECT_EQ(texts.costPanel, before.costPanel);
}

}  // namespace
}  // namespace kanvista
