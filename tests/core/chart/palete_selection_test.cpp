/*
 * Checks how a chart session selects a colour number and replaces a colour. Each test starts from
 * the same small chart, calls the session, then reads the model the session was built on and the
 * notices its observer gathered. Numbers passed to the session count from 1, while PaleteItems and
 * a cell's PaleteIndex count from 0, hence the "- 1" when an entry is looked up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/chart/chart_session.h"
#include "support/message_recorder.h"

namespace kanvista {
namespace {

struct Notices : ChartObserver {
  std::vector<ChartChanges> seen;
  void ChartChanged(ChartChanges changes) override { seen.push_back(changes); }
};

const ColorValue kRed = MakeColor(255, 0, 0);
const ColorValue kGreen = MakeColor(0, 128, 0);
const ColorValue kBlue = MakeColor(0, 0, 255);
const ColorValue kDmc310 = MakeColor(0, 0, 0);

// A chart of a 3 x 2 picture with three colours: red, green, red / blue, green, red; the
// catalogue holds one black thread.
class PaleteSelectionTest : public testing::Test {
 protected:
  // The catalogue is filled before the picture is taken, and the observer joins last, so that seen
  // is empty when a test body begins.
  PaleteSelectionTest() {
    model.ColorTable = {TColorTable{310, "Black", "", "", "", "", "", "", "", "", kDmc310}};
    Raster picture(3, 2);
    const ColorValue colours[] = {kRed, kGreen, kRed, kBlue, kGreen, kRed};
    // Row by row: k = 3 lands at (0, 1), the blue pixel. The tests index ChartCells in the same
    // order.
    for (int k = 0; k < 6; ++k) picture.Set(k % 3, k / 3, colours[k]);
    EXPECT_TRUE(session.TakePicture(picture, "/p.bmp", messages));
    session.AddObserver(notices);
  }

  // Gives the 1-based number of the first entry with this colour, or 0 when there is none. Once
  // two entries share a colour it can find only the first, so tests that replace colours fetch
  // their numbers beforehand.
  int NumberOf(ColorValue color) const {
    for (std::size_t i = 0; i < model.PaleteItems.size(); ++i)
      if (model.PaleteItems[i].Color == color) return int(i) + 1;
    return 0;
  }

  ChartModel model;
  ChartSettings settings = FirstRunSettings();
  // Members are initialised in the order they are declared, so model and settings must stay above
  // the session that is built from them.
  ChartSession session{model, settings};
  test::MessageRecorder messages;
  Notices notices;
};

TEST_F(PaleteSelectionTest, ANumberInThePaleteIsSelectedAndToldOnce) {
  EXPECT_EQ(model.SelectedPaleteNumber, 1);
  EXPECT_TRUE(session.SelectPalete(3));
  EXPECT_EQ(model.SelectedPaleteNumber, 3);
  ASSERT_EQ(notices.seen.size(), 1u);
  EXPECT_EQ(notices.seen[0], ChartChanges(ChartChange::Selection));
}

TEST_F(PaleteSelectionTest, NumbersOutsideThePaleteSelectNothing) {
  for (int number : {0, -1, 4, 300}) EXPECT_FALSE(session.SelectPalete(number)) << number;
  EXPECT_EQ(model.SelectedPaleteNumber, 1);
  EXPECT_TRUE(notices.seen.empty());
}

TEST_F(PaleteSelectionTest, ACellSelectsItsColourAndPlacesOutsideSelectNothing) {
  EXPECT_TRUE(session.SelectPaleteOfCell(0, 1));
  EXPECT_EQ(model.SelectedPaleteNumber, NumberOf(kBlue));
  // Counted row by row without a range check, (3, 0) would be cell 3, the blue one, and (0, 2)
  // would be cell 6, past the end. Both coordinates have to be checked separately.
  EXPECT_FALSE(session.SelectPaleteOfCell(3, 0));
  EXPECT_FALSE(session.SelectPaleteOfCell(0, 2));
  EXPECT_FALSE(session.SelectPaleteOfCell(-1, 0));
  EXPECT_EQ(model.SelectedPaleteNumber, NumberOf(kBlue));
}

TEST_F(PaleteSelectionTest, ReplacingRecoloursPixelsCellsAndTheEntryOnly) {
  const int red = NumberOf(kRed);
  const std::vector<TPaleteItem> before = model.PaleteItems;
  const ColorValue orange = MakeColor(255, 128, 0);
  ASSERT_TRUE(session.ReplacePaleteColor(red, orange));
  EXPECT_EQ(model.WorkPicture.At(0, 0), orange);
  EXPECT_EQ(model.WorkPicture.At(2, 1), orange);
  EXPECT_EQ(model.WorkPicture.At(1, 0), kGreen);
  EXPECT_EQ(model.ChartCells[2].Color, orange);
  EXPECT_EQ(model.ChartCells[1].Color, kGreen);
  const TPaleteItem& entry = model.PaleteItems[std::size_t(red) - 1];
  EXPECT_EQ(entry.Color, orange);
  EXPECT_EQ(entry.Brightness, ColorBrightness(orange));
  EXPECT_EQ(entry.CellCount, before[std::size_t(red) - 1].CellCount);
  EXPECT_EQ(model.SelectedPaleteNumber, 1);
  ASSERT_EQ(notices.seen.size(), 1u);
  for (ChartChange change :
       {ChartChange::Colors, ChartChange::Palete, ChartChange::Cells, ChartChange::Matching})
    EXPECT_TRUE(notices.seen[0].Has(change));
  EXPECT_FALSE(notices.seen[0].Has(ChartChange::Picture)) << "the views keep their scrolling";
}

TEST_F(PaleteSelectionTest, ReplacingWithTheSameColourOrAMissingNumberChangesNothing) {
  const Raster picture = model.WorkPicture;
  EXPECT_FALSE(session.ReplacePaleteColor(NumberOf(kGreen), kGreen));
  EXPECT_FALSE(session.ReplacePaleteColor(0, kWhite));
  EXPECT_FALSE(session.ReplacePaleteColor(4, kWhite));
  EXPECT_EQ(model.WorkPicture, picture);
  EXPECT_TRUE(notices.seen.empty());
}

TEST_F(PaleteSelectionTest, ByTheMatchedThreadsColourTheSimilarityBecomesWhole) {
  const int blue = NumberOf(kBlue);
  // Dark blue lies far from black at the first-run tolerance; a near-black colour matches.
  ASSERT_TRUE(session.ReplacePaleteColor(blue, MakeColor(3, 3, 3)));
  // This reference is used again after the second replacement, which works only because replacing
  // a colour changes the entry in place and does not rebuild the list.
  const TPaleteItem& entry = model.PaleteItems[std::size_t(blue) - 1];
  ASSERT_EQ(entry.ThreadColor, std::int32_t(kDmc310));
  EXPECT_LT(entry.Similarity, 100);
  ASSERT_TRUE(session.ReplacePaleteColor(blue, ColorValue(entry.ThreadColor)));
  EXPECT_EQ(entry.Similarity, 100);
}

TEST_F(PaleteSelectionTest, ByAnotherEntrysColourBothKeepTheirOwnCellsAndNumbers) {
  const int red = NumberOf(kRed);
  const int green = NumberOf(kGreen);
  ASSERT_TRUE(session.ReplacePaleteColor(green, kRed));
  EXPECT_EQ(model.PaleteItems.size(), 3u) << "the chart is not rebuilt";
  EXPECT_EQ(model.PaleteItems[std::size_t(green) - 1].Color, kRed);
  EXPECT_EQ(model.PaleteItems[std::size_t(red) - 1].CellCount, 3);
  EXPECT_EQ(model.PaleteItems[std::size_t(green) - 1].CellCount, 2);
  EXPECT_EQ(model.ChartCells[1].PaleteIndex, green - 1);
  EXPECT_EQ(model.ChartCells[1].Color, kRed);
}

TEST_F(PaleteSelectionTest, AColourSharedByTwoEntriesRecoloursTheCellsOfBoth) {
  const int red = NumberOf(kRed);
  const int green = NumberOf(kGreen);
  ASSERT_TRUE(session.ReplacePaleteColor(green, kRed));
  // Red now stands for two entries: cells 0, 2 and 5 were red from the start, 1 and 4 were green.
  // Replacement goes by the colour a cell shows, not by its PaleteIndex, so all five turn blue.
  // Cell 3 was blue already and is left out of the loop.
  ASSERT_TRUE(session.ReplacePaleteColor(red, kBlue));
  for (std::size_t k : {0u, 1u, 2u, 4u, 5u}) EXPECT_EQ(model.ChartCells[k].Color, kBlue) << k;
  EXPECT_EQ(model.WorkPicture.At(1, 0), kBlue);
  EXPECT_EQ(model.PaleteItems[std::size_t(green) - 1].Color, kRed)
      << "only the named entry's colour changes";
  EXPECT_EQ(model.PaleteItems[std::size_t(red) - 1].Color, kBlue);
}

}  // namespace
}  // namespace kanvista
