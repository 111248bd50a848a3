/*
 * Records drawing calls into a VectorPicture and checks what comes out when they are played back,
 * shared or flattened. A PictureRecorder adds to the picture it was given; Play sends the
 * operations on to another recorder, while PlayFlattened also replaces stretched pictures, down to
 * a nesting limit, by their own operations mapped into the target box. Symbol supplies a picture
 * to nest, and Flattened collects the flat result for inspection. Nested pictures are held through
 * shared pointers, so a chart can repeat a symbol without copying it.
 */
#include "core/render/vector_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/render/picture_flattening.h"

namespace kanvista {
namespace {

// A 50 x 50 symbol: a frame in a 2-unit pen and a "7" 40 units high.
std::shared_ptr<const VectorPicture> Symbol(ColorValue ink) {
  auto symbol = std::make_shared<VectorPicture>();
  PictureRecorder recorder(*symbol, {50, 50});
  recorder.SetPen({ink, 2, PenStyle::Solid});
  recorder.SetBrush({0, true});
  recorder.Rectangle({0, 0, 50, 50});
  PictureFont font;
  font.height = -40;
  font.color = ink;
  recorder.SetFont(font);
  recorder.Text({10, 5}, "7", 0);
  return symbol;
}

// Flattened output, flattened once more by recording: what a metafile writer would receive.
VectorPicture Flattened(const VectorPicture& picture) {
  VectorPicture flat;
  PictureRecorder recorder(flat, picture.Extent());
  PlayFlattened(picture, recorder);
  return flat;
}

TEST(VectorPictureTest, PlayingARecordingRecordsTheSameOperations) {
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {300, 200});
    recorder.SetPen({MakeColor(1, 2, 3), 5, PenStyle::Dot});
    recorder.SetBrush({MakeColor(200, 0, 0), false});
    recorder.Rectangle({-5, 0, 100, 100});
    recorder.RoundRect({0, 0, 50, 40}, {12, 8});
    recorder.Ellipse({1, 2, 3, 4});
    recorder.MoveTo({7, 8});
    recorder.LineTo({70, 80});
    const std::vector<PicturePoint> points{{0, 0}, {10, 0}, {5, 9}};
    recorder.Polyline(points);
    recorder.Polygon(points);
    recorder.Text({-30, -20}, "Мулине 10", kTextOpaque);
    recorder.StretchPicture(Symbol(kBlack), {0, 0, 10, 10});
  }
  VectorPicture copy;
  {
    PictureRecorder recorder(copy, picture.Extent());
    picture.Play(recorder);
  }
  // The loop below indexes both lists by the copy's size, so unequal sizes have to end the test
  // here.
  ASSERT_EQ(copy.Ops().size(), picture.Ops().size());
  for (std::size_t i = 0; i < copy.Ops().size(); ++i) {
    EXPECT_EQ(copy.Ops()[i].kind, picture.Ops()[i].kind) << i;
    EXPECT_EQ(copy.Ops()[i].a, picture.Ops()[i].a) << i;
    EXPECT_EQ(copy.Ops()[i].d, picture.Ops()[i].d) << i;
  }
  // Point lists and strings are stored apart from the operations, so matching operations alone
  // would not show that these came across.
  EXPECT_EQ(copy.Points(), picture.Points());
  EXPECT_EQ(copy.Texts(), picture.Texts());
  EXPECT_EQ(copy.Extent(), (PictureSize{300, 200}));
}

TEST(VectorPictureTest, AChartOfManyCellsKeepsEachSymbolOnce) {
  std::vector<std::shared_ptr<const VectorPicture>> symbols;
  for (int i = 0; i < 256; ++i) symbols.push_back(Symbol(MakeColor(std::uint8_t(i), 0, 0)));
  VectorPicture chart;
  {
    PictureRecorder recorder(chart, {8000, 8000});
    for (int cell = 0; cell < 400 * 400; ++cell) {
      // The operators run left to right: cell 401 gives column 1 and row 1, so x = 20 and y = 20.
      // The 400 columns of 20 units fill the extent of 8000.
      const int x = cell % 400 * 20, y = cell / 400 * 20;
      recorder.Rectangle({x, y, x + 20, y + 20});
      // 7 has no common factor with 256, so each run of 256 cells passes through all the symbols,
      // and the 160000 cells refer to every one of them many times.
      recorder.StretchPicture(symbols[(cell * 7) % 256], {x, y, x + 20, y + 20});
    }
  }
  EXPECT_EQ(chart.Pictures().size(), 256u);
  // Each symbol is shared, not copied: the test's vector and the chart hold it.
  EXPECT_EQ(symbols[3].use_count(), 2);
}

TEST(PictureFlatteningTest, AStretchedPictureLandsInItsBoxAtItsScale) {
  VectorPicture chart;
  {
    PictureRecorder recorder(chart, {1000, 1000});
    recorder.SetPen({kBlack, 4, PenStyle::Solid});
    // A 50-unit symbol in a 10-unit box is scaled by a fifth and moved to (100, 200). Its text at
    // (10, 5) therefore lands at (100 + 2, 200 + 1).
    recorder.StretchPicture(Symbol(kWhite), {100, 200, 110, 210});
    recorder.Rectangle({0, 0, 5, 5});
  }
  const VectorPicture flat = Flattened(chart);
  std::vector<PictureRect> boxes;
  std::vector<PicturePoint> texts;
  std::vector<PicturePen> pens;
  // The meaning of a to d depends on the kind: the four edges for a rectangle, the position for a
  // text, and colour, width and style for a pen.
  for (const auto& op : flat.Ops()) {
    if (op.kind == VectorPicture::OpKind::Rectangle) boxes.push_back({op.a, op.b, op.c, op.d});
    if (op.kind == VectorPicture::OpKind::Text) texts.push_back({op.a, op.b});
    if (op.kind == VectorPicture::OpKind::SetPen)
      pens.push_back({ColorValue(op.a), op.b, PenStyle(op.c)});
  }
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], (PictureRect{100, 200, 110, 210}));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], (PicturePoint{102, 201}));
  // The symbol's 40-unit font at a fifth of its size.
  EXPECT_NE(std::find_if(flat.Fonts().begin(), flat.Fonts().end(),
                         [](const PictureFont& f) { return f.height == -8 && f.color == kWhite; }),
            flat.Fonts().end());
  // The outer pen is back for the outer rectangle; the symbol's 2-unit pen at a fifth is 1.
  ASSERT_FALSE(pens.empty());
  // A stretched picture changes the pen for its own drawing, so the outer pen has to be set again
  // before the outer rectangle is drawn.
  EXPECT_EQ(pens.back(), (PicturePen{kBlack, 4, PenStyle::Solid}));
  EXPECT_NE(std::find(pens.begin(), pens.end(), PicturePen{kWhite, 1, PenStyle::Solid}),
            pens.end());
}

TEST(PictureFlatteningTest, ATinyStretchKeepsAFontHeightAndAThinPen) {
  // At a fiftieth of the size, -40 becomes -0.8, 30 becomes 0.6 and a length of 2 becomes 0.04.
  // Each is kept at one unit with its sign, since rounding to 0 would lose the size; a length that
  // was 0 stays 0.
  const PictureTransform tiny = PictureTransform::Stretch({50, 50}, {0, 0, 1, 1});
  EXPECT_EQ(tiny.MapFontHeight(-40), -1);
  EXPECT_EQ(tiny.MapFontHeight(30), 1);
  EXPECT_EQ(tiny.MapLength(2), 1);
  EXPECT_EQ(tiny.MapLength(0), 0);
}

TEST(PictureFlatteningTest, NestingStopsAtItsLimit) {
  auto inner = std::make_shared<VectorPicture>();
  {
    PictureRecorder recorder(*inner, {10, 10});
    recorder.Rectangle({0, 0, 10, 10});
  }
  // Every pass wraps the picture so far in a new one with a rectangle of its own, so there are
  // kMaxPictureNesting + 5 rectangles in the end.
  for (int level = 0; level < kMaxPictureNesting + 4; ++level) {
    auto outer = std::make_shared<VectorPicture>();
    PictureRecorder recorder(*outer, {10, 10});
    recorder.Rectangle({0, 0, 10, 10});
    recorder.StretchPicture(inner, {0, 0, 10, 10});
    inner = outer;
  }
  const VectorPicture flat = Flattened(*inner);
  const auto rectangles = std::count_if(flat.Ops().begin(), flat.Ops().end(), [](const auto& op) {
    return op.kind == VectorPicture::OpKind::Rectangle;
  });
  // The outermost picture does not count as nested: it is drawn along with kMaxPictureNesting
  // levels below it, and the four innermost rectangles are dropped.
  EXPECT_EQ(rectangles, kMaxPictureNesting + 1);
}

}  // namespace
}  // namespace kanvista
