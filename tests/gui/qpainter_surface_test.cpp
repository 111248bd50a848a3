/*
 * Plays recorded pictures onto a white QImage and checks single pixels and rows of ink, so drawing
 * through QPainter is judged by what lands in the image. A test records shapes or text with a
 * PictureRecorder, lets the recorder go out of scope and then has Played draw the picture. The
 * last test fixes how the text measurer reads positive and negative font heights, which the text
 * tests also rely on.
 */
#include "gui/qpainter_surface.h"

#include <gtest/gtest.h>

#include "gui/picture_images.h"
#include "gui/qt_text_measurer.h"

namespace kanvista {
namespace {

using test::ChannelDifference;
using test::InkRows;
using test::Played;

constexpr ColorValue kRed = MakeColor(255, 0, 0);
constexpr ColorValue kBlue = MakeColor(0, 0, 255);

// A 50 x 50 symbol whose top-left quarter is a black square.
std::shared_ptr<const VectorPicture> QuarterSymbol() {
  auto symbol = std::make_shared<VectorPicture>();
  PictureRecorder recorder(*symbol, {50, 50});
  recorder.SetPen({kBlack, 0, PenStyle::None});
  recorder.SetBrush({kBlack, false});
  recorder.Rectangle({0, 0, 25, 25});
  return symbol;
}

TEST(QPainterSurfaceTest, TheExtentIsMappedOntoTheTarget) {
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {100, 50});
    recorder.SetPen({kBlack, 0, PenStyle::None});
    recorder.SetBrush({kRed, false});
    recorder.Rectangle({0, 0, 50, 50});
    recorder.SetBrush({kBlue, false});
    recorder.Rectangle({50, 0, 100, 50});
  }
  // At scale 2 the 100 x 50 units become 200 x 100 pixels, so the red and blue halves meet at x =
  // 100. The samples at 95 and 105 keep five pixels away from that edge, where antialiasing could
  // mix the colours.
  const QImage image = Played(picture, 2);
  ASSERT_EQ(image.size(), QSize(200, 100));
  EXPECT_EQ(image.pixel(10, 90), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(95, 50), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(105, 50), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(190, 10), qRgb(0, 0, 255));
}

TEST(QPainterSurfaceTest, NestedPicturesTakeTheirBoxAndLeaveTheOuterPenAlone) {
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {200, 100});
    recorder.SetPen({kBlack, 0, PenStyle::None});
    recorder.SetBrush({kBlue, false});
    // The 50-unit symbol fills a 100-unit box, so its black quarter doubles to x 100-150, y 0-50.
    // That puts (120, 20) inside it, while (170, 30) and (180, 80) stay white. The symbol sets a
    // black brush of its own, which must not reach the next rectangle.
    recorder.StretchPicture(QuarterSymbol(), {100, 0, 200, 100});
    recorder.Rectangle({0, 0, 50, 50});  // still the blue brush, still no pen
  }
  const QImage image = Played(picture);
  EXPECT_EQ(image.pixel(120, 20), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(180, 80), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(170, 30), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(25, 25), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));  // no outline at the corner
}

TEST(QPainterSurfaceTest, TextTakesTheHeightTheTransformGives) {
  auto symbol = std::make_shared<VectorPicture>();
  {
    PictureRecorder recorder(*symbol, {50, 50});
    PictureFont font;
    // A negative height gives the em size and a positive one the whole cell, ascent plus descent.
    font.height = -40;
    recorder.SetFont(font);
    recorder.Text({14, 2}, "1", 0);
  }
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {420, 400});
    recorder.SetPen({kBlack, 0, PenStyle::None});
    recorder.StretchPicture(symbol, {0, 0, 20, 20});
    recorder.StretchPicture(symbol, {20, 0, 420, 400});
  }
  const QImage image = Played(picture);
  const auto [smallTop, smallBottom] = InkRows(image, 0, 20);
  const auto [largeTop, largeBottom] = InkRows(image, 20, 420);
  ASSERT_GE(smallTop, 0);
  ASSERT_GE(largeTop, 0);
  // The boxes scale the symbol by 20/50 = 0.4 and 400/50 = 8, a ratio of 20. The small digit is
  // just a few rows high, so one row more or less moves the ratio noticeably; hence the tolerance
  // of 3.
  const double ratio = double(largeBottom - largeTop + 1) / (smallBottom - smallTop + 1);
  EXPECT_NEAR(ratio, 20.0, 3.0);
  // The digit's top sits where its cell puts it: 2 units of 50 down, plus the internal leading.
  EXPECT_NEAR(largeTop, 400 * (2 + 40 * 0.2) / 50.0, 20);
}

TEST(QPainterSurfaceTest, OpaqueTextPaintsTheBrushColourBehindIt) {
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {200, 60});
    recorder.SetBrush({kRed, false});
    PictureFont font;
    font.height = 40;
    recorder.SetFont(font);
    recorder.Text({10, 10}, "1 1", kTextOpaque);
    recorder.Text({10, 10}, "", kTextOpaque);
  }
  const QImage image = Played(picture);
  // The space between the digits is the red box.
  QtTextMeasurer measurer;
  PictureFont font;
  font.height = 40;
  // Text starts at x = 10, so adding the width of "1" and 2 more lands in the gap after the first
  // digit. Measured units serve as pixels because the picture is played at scale 1.
  const int spaceX = 10 + measurer.MeasureText(font, "1").width + 2;
  EXPECT_LT(ChannelDifference(image.pixel(spaceX, 30), qRgb(255, 0, 0)), 10);
  EXPECT_EQ(image.pixel(190, 30), qRgb(255, 255, 255));
}

TEST(QtTextMeasurerTest, ACellHeightIsTheFontsAscentAndDescent) {
  QtTextMeasurer measurer;
  PictureFont cell;
  cell.height = 45;
  PictureFont em;
  em.height = -40;
  // Liberation Sans, Arial's stand-in: a cell of 1.117 em.
  EXPECT_NEAR(measurer.MeasureText(cell, "1").height, 45, 1);
  EXPECT_NEAR(measurer.MeasureText(em, "1").height, 45, 1);
  EXPECT_NEAR(measurer.MeasureText(em, "1").width, 22, 1);
  EXPECT_NEAR(measurer.MeasureText(em, "100").width, 3 * measurer.MeasureText(em, "1").width, 2);
}

}  // namespace
}  // namespace kanvista
