/*
 * Checks how a picture becomes a palette and cells, and what a chart session adds around that
 * step. BuildPaleteAndCells makes one palette entry for each distinct colour and one cell for each
 * pixel, row by row, and the cell refers to its entry by index. With more than 256 colours the
 * build fails, and the session then reports it and keeps the model. After a good build the session
 * matches the threads and then tells its observers.
 */
#include "core/chart/chart_build.h"

#include <gtest/gtest.h>

#include <random>

#include "core/chart/chart_session.h"
#include "support/case_name.h"
#include "support/chart_change_recorder.h"

#include "support/message_recorder.h"

namespace kanvista {
namespace {

// The picture is as wide as the list is long and one pixel high, so each colour is one cell in the
// given order.
Raster RowOf(std::vector<ColorValue> colors) {
  Raster picture(int(colors.size()), 1);
  for (int x = 0; x < picture.width; ++x) picture.Set(x, 0, colors[std::size_t(x)]);
  return picture;
}

std::vector<ColorValue> PaleteColors(const std::vector<TPaleteItem>& palete) {
  std::vector<ColorValue> colors;
  for (const TPaleteItem& item : palete) colors.push_back(item.Color);
  return colors;
}

struct OrderCase {
  const char* behaviour;
  std::vector<ColorValue> pixels;
  std::vector<ColorValue> palete;
  friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.behaviour; }
};

class PaleteOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(PaleteOrderTest, IsDescendingByDecimalText) {
  std::vector<TPaleteItem> palete;
  std::vector<TChartCell> cells;
  ASSERT_TRUE(BuildPaleteAndCells(RowOf(GetParam().pixels), palete, cells));
  EXPECT_EQ(PaleteColors(palete), GetParam().palete) << GetParam().behaviour;
}

// Colours are compared as decimal texts, from high to low. "9" comes before "10" because 9 is the
// greater first character, and "10" before "1" because a longer text is greater than its own
// prefix. So 255 stands before 16777215 although it is the smaller number. The 0 that occurs twice
// still gives one entry.
INSTANTIATE_TEST_SUITE_P(Cases, PaleteOrderTest,
                         testing::Values(OrderCase{"text 10 sorts before text 9", {10, 9}, {9, 10}},
                                         OrderCase{"a prefix sorts first", {1, 10}, {10, 1}},
                                         OrderCase{
                                             "white before black", {0, 16777215, 0}, {16777215, 0}},
                                         OrderCase{"six colours",
                                                   {0, 255, 65280, 8421504, 16711680, 16777215},
                                                   {8421504, 65280, 255, 16777215, 16711680, 0}}),
                         test::BehaviourName());

TEST(BuildChartTest, SingleColourGivesOneEntryCoveringEveryCell) {
  Raster picture(5, 4);
  picture.Fill(MakeColor(10, 20, 30));
  std::vector<TPaleteItem> palete;
  std::vector<TChartCell> cells;
  ASSERT_TRUE(BuildPaleteAndCells(picture, palete, cells));
  ASSERT_EQ(palete.size(), 1u);
  // 5 x 4 cells.
  EXPECT_EQ(palete[0].CellCount, 20);
  EXPECT_EQ(palete[0].Brightness, ColorBrightness(MakeColor(10, 20, 30)));
  ASSERT_EQ(cells.size(), 20u);
  for (const TChartCell& cell : cells) EXPECT_EQ(cell.PaleteIndex, 0);
}

TEST(BuildChartTest, InvariantsHoldForAPictureOf256Colours) {
  Raster picture(40, 30);
  // The fixed seed gives the same colours on each run. The 256 entries expected below also need
  // these draws to hold no duplicate.
  std::mt19937 random(7);
  std::vector<ColorValue> colors;
  for (int i = 0; i < 256; ++i) colors.push_back(random() & 0xFFFFFF);
  // The 1200 pixels take the 256 colours in turn, so each is used four or five times and none is
  // left out of the palette.
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      picture.Set(x, y, colors[std::size_t(y * picture.width + x) % colors.size()]);

  std::vector<TPaleteItem> palete;
  std::vector<TChartCell> cells;
  ASSERT_TRUE(BuildPaleteAndCells(picture, palete, cells));
  ASSERT_EQ(palete.size(), 256u);
  int total = 0;
  int highest = 0;
  for (const TPaleteItem& item : palete) total += item.CellCount;
  EXPECT_EQ(total, 1200);
  // Cells are stored row by row: with a width of 40, cell 41 is x = 1, y = 1.
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const int x = int(k) % picture.width;
    const int y = int(k) / picture.width;
    EXPECT_EQ(cells[k].Color, picture.At(x, y));
    EXPECT_EQ(palete[cells[k].PaleteIndex].Color, cells[k].Color);
    highest = std::max(highest, int(cells[k].PaleteIndex));
  }
  // The last of the 256 entries is really referred to, so the indexes cover the whole range from
  // 0.
  EXPECT_EQ(highest, 255);
  for (std::size_t i = 1; i < palete.size(); ++i)
    EXPECT_GT(ColorToDecimal(palete[i - 1].Color), ColorToDecimal(palete[i].Color));
}

TEST(BuildChartTest, MoreThan256ColoursFailsAndKeepsTheModel) {
  // 257 different colours, one more than the limit the test above fills exactly.
  Raster picture(257, 1);
  for (int x = 0; x < 257; ++x) picture.Set(x, 0, ColorValue(x));
  ChartModel model;
  // An entry from before, whose colour 42 shows afterwards whether the failed build touched the
  // palette.
  model.PaleteItems = {TPaleteItem{42, -1, 0, 1, 0, 0}};
  model.WorkPicture = picture;
  const ChartSettings settings;
  ChartSession session(model, settings);
  test::MessageRecorder messages;
  EXPECT_FALSE(session.BuildChart(messages));
  EXPECT_EQ(messages.Last(), "Ошибка загрузки графического файла.");
  ASSERT_EQ(model.PaleteItems.size(), 1u);
  EXPECT_EQ(model.PaleteItems[0].Color, 42u);
}

TEST(BuildChartTest, RunsMatchingThenTheViewsUnderTheBusyCursor) {
  test::ChartChangeRecorder refresh;
  ChartModel model;
  model.WorkPicture = RowOf({1, 2});
  const ChartSettings settings;
  // One recorder is both the session's third argument and its observer, so a single list shows the
  // order of steps across both roles.
  ChartSession session(model, settings, &refresh);
  session.AddObserver(refresh);
  test::MessageRecorder messages;
  ASSERT_TRUE(session.BuildChart(messages));
  // Matching is done before the views are told, so they find the threads already chosen, and the
  // normal cursor returns last.
  EXPECT_EQ(refresh.steps, (std::vector<std::string>{"busy", "match", "built", "normal"}));
  refresh.steps.clear();
  // Recalculating goes without the busy cursor and sends a notice of its own.
  session.RecalcChart();
  EXPECT_EQ(refresh.steps, (std::vector<std::string>{"match", "recalculated"}));
  EXPECT_TRUE(messages.Empty());
}

// The second argument is the size of a cell in millimetres: 100 cells of 1.88 give 188 mm, written
// as 18,8 with a decimal comma. Zero cells still keep the decimal.
TEST(BuildChartTest, FinishedSizeInCentimetres) {
  EXPECT_EQ(FinishedSizeCmText(100, 1.88), "18,8");
  EXPECT_EQ(FinishedSizeCmText(50, 1.88), "9,4");
  EXPECT_EQ(FinishedSizeCmText(0, 1.852), "0,0");
}

}  // namespace
}  // namespace kanvista
