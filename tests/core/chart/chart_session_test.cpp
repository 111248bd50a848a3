/*
 * Takes pictures into a chart session and records the notices its observers get. TakePicture
 * builds the palette and cells, matches the threads and then sends one notice naming everything
 * that changed, while SetMatching matches again and names only that. A picture with too many
 * colours gives a message and no notice, and the model stays as it was. Observers hear only what
 * happens after they are added, so several tests add theirs late.
 */
#include "core/chart/chart_session.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "support/case_name.h"
#include "support/message_recorder.h"

namespace kanvista {
namespace {

// Keeps each notice separately, so a test can check how many came as well as what they name.
struct Notices : ChartObserver {
  std::vector<ChartChanges> seen;
  void ChartChanged(ChartChanges changes) override { seen.push_back(changes); }
};

// The right pixel keeps the black a new Raster starts with. White sorts first as decimal text, so
// black is palette entry 1.
Raster TwoColours() {
  Raster picture(2, 1);
  picture.Set(0, 0, kWhite);
  return picture;
}

TEST(ChartSessionTest, TakingAPictureBuildsAndMatchesItAndTellsOnce) {
  ChartModel model;
  // With a single thread in the table, a match can only be 310.
  model.ColorTable = {TColorTable{310, "Black", "", "", "", "", "", "", "", "", 0}};
  const ChartSettings settings = FirstRunSettings();
  ChartSession session(model, settings);
  Notices notices;
  session.AddObserver(notices);
  test::MessageRecorder messages;

  ASSERT_TRUE(session.TakePicture(TwoColours(), "/a.bmp", messages));
  ASSERT_EQ(notices.seen.size(), 1u);
  for (ChartChange change : {ChartChange::Picture, ChartChange::Size, ChartChange::Palete,
                             ChartChange::Cells, ChartChange::Matching})
    EXPECT_TRUE(notices.seen[0].Has(change));
  EXPECT_EQ(model.ChartWidth, 2);
  EXPECT_EQ(model.PicturePath, "/a.bmp");
  // A heading row and one row for each of the two colours.
  ASSERT_EQ(session.Texts().rows.size(), 3u);
  EXPECT_EQ(model.PaleteItems[1].ThreadColor, 0) << "black matched to DMC 310";
  EXPECT_TRUE(messages.Empty());
}

// 257 colours, one more than a chart can hold.
Raster ManyColours() {
  Raster picture(257, 1);
  for (int x = 0; x < 257; ++x) picture.Set(x, 0, ColorValue(x));
  return picture;
}

// A picture that cannot become a chart leaves every field of the model as it was, so that
// the cells always match the width and height.
struct FailedBuildCase {
  const char* behaviour;
  bool chartBefore;
  friend void PrintTo(const FailedBuildCase& c, std::ostream* os) { *os << c.behaviour; }
};

class FailedBuildTest : public testing::TestWithParam<FailedBuildCase> {};

TEST_P(FailedBuildTest, IsReportedAndLeavesTheWholeModel) {
  ChartModel model;
  const ChartSettings settings = FirstRunSettings();
  ChartSession session(model, settings);
  test::MessageRecorder messages;
  if (GetParam().chartBefore) ASSERT_TRUE(session.TakePicture(TwoColours(), "/a.bmp", messages));
  // Set by hand so that a selection reset by the failed build would show.
  model.SelectedPaleteNumber = 2;
  const ChartModel before = model;
  Notices notices;
  // Added after the first picture, so its notice is not counted here.
  session.AddObserver(notices);

  EXPECT_FALSE(session.TakePicture(ManyColours(), "/many.bmp", messages));
  EXPECT_EQ(messages.Last(), kMsgChartBuildFailed);
  EXPECT_TRUE(notices.seen.empty()) << "nothing changed";
  EXPECT_EQ(model.WorkPicture.width, before.WorkPicture.width);
  EXPECT_EQ(model.WorkPicture.rgb, before.WorkPicture.rgb);
  EXPECT_EQ(model.ChartWidth, before.ChartWidth);
  EXPECT_EQ(model.ChartHeight, before.ChartHeight);
  EXPECT_EQ(model.PicturePath, before.PicturePath);
  EXPECT_EQ(model.SelectedPaleteNumber, 2);
  EXPECT_EQ(model.PaleteItems.size(), before.PaleteItems.size());
  // In the case with a chart, two cells must remain for the 2 x 1 picture.
  EXPECT_EQ(model.ChartCells.size(), std::size_t(model.ChartWidth * model.ChartHeight));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedBuildTest,
                         testing::Values(FailedBuildCase{"first picture", false},
                                         FailedBuildCase{"after a chart", true}),
                         test::BehaviourName());

// A fault of a view is its own, not a picture the chart could not take.
TEST(ChartSessionTest, AFaultOfAnObserverIsNotReportedAsABuildFailure) {
  struct Faulty : ChartObserver {
    void ChartChanged(ChartChanges) override { throw std::runtime_error("view fault"); }
  } faulty;
  ChartModel model;
  const ChartSettings settings = FirstRunSettings();
  ChartSession session(model, settings);
  session.AddObserver(faulty);
  test::MessageRecorder messages;
  // The exception has to reach the caller. If the handling of build failures also covered the
  // notices, a faulty view would be reported as a bad picture.
  EXPECT_THROW(session.TakePicture(TwoColours(), "/a.bmp", messages), std::runtime_error);
  EXPECT_TRUE(messages.Empty());
}

TEST(ChartSessionTest, MatchingOptionsAreHeldAndRematch) {
  ChartModel model;
  const ChartSettings settings = FirstRunSettings();
  ChartSession session(model, settings);
  test::MessageRecorder messages;
  ASSERT_TRUE(session.TakePicture(TwoColours(), "/a.bmp", messages));
  Notices notices;
  session.AddObserver(notices);
  session.SetMatching({0, true});
  EXPECT_EQ(session.Matching().brandIndex, 0);
  ASSERT_EQ(notices.seen.size(), 1u);
  // Compared as a whole, so a notice that also named the picture, size, palette or cells would
  // fail: new options change the threads alone.
  EXPECT_EQ(notices.seen[0], ChartChanges(ChartChange::Matching));
  // Row 0 is the heading, which shows the brand chosen by index 0.
  EXPECT_EQ(session.Texts().rows[0][7], "Madeira");
}

}  // namespace
}  // namespace kanvista
