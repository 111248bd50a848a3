/*
 * Checks the colour arithmetic and the warning given while no chart is loaded. A colour keeps red
 * in its lowest byte and blue in its third, so the hex text, which starts with red, reverses the
 * byte order of the number.
 */
#include "core/base/color.h"
#include "core/chart/chart_model.h"

#include <gtest/gtest.h>

#include "support/message_recorder.h"

namespace kanvista {
namespace {

TEST(ColorTest, HexIsRedGreenBlue) {
  EXPECT_EQ(ColorToHex(0), "000000");
  EXPECT_EQ(ColorToHex(16777215), "FFFFFF");
  EXPECT_EQ(ColorToHex(65280), "00FF00");
  EXPECT_EQ(ColorToHex(255), "FF0000");
  EXPECT_EQ(ColorToHex(16711680), "0000FF");
  EXPECT_EQ(ColorToHex(MakeColor(0x12, 0xAB, 0x0C)), "12AB0C");
}

// The two greys lie on either side of the dark limit: 126 of 255 is 49.4 %, given as 49 and dark,
// while 128 is 50.2 %, given as 50 and not dark.
TEST(ColorTest, BrightnessAndDarkness) {
  EXPECT_EQ(ColorBrightness(kBlack), 0);
  EXPECT_EQ(ColorBrightness(kWhite), 100);
  EXPECT_EQ(ColorBrightness(MakeColor(126, 126, 126)), 49);
  EXPECT_EQ(ColorBrightness(MakeColor(128, 128, 128)), 50);
  EXPECT_TRUE(IsDark(MakeColor(126, 126, 126)));
  EXPECT_FALSE(IsDark(MakeColor(128, 128, 128)));
}

TEST(ChartModelTest, CheckChartLoadedWarnsUntilAPictureIsLoaded) {
  ChartModel model;
  test::MessageRecorder messages;
  EXPECT_FALSE(CheckChartLoaded(model, messages));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].kind, test::MessageRecorder::Message::Warning);
  EXPECT_EQ(messages.Last(), "Необходимо загрузить исходное изображение.");

  // A width and height are enough to pass the check, even without cells, and passing adds no
  // message.
  model.ChartWidth = 3;
  model.ChartHeight = 1;
  EXPECT_TRUE(CheckChartLoaded(model, messages));
  EXPECT_EQ(messages.messages.size(), 1u);
}

}  // namespace
}  // namespace kanvista
