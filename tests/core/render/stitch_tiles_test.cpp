#include "core/render/stitch_tiles.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace kanvista {
namespace {

struct ShadeCase {
  const char* behaviour;
  ColorValue color;
  int percent;
  ColorValue shaded;
  friend void PrintTo(const ShadeCase& c, std::ostream* os) { *os << c.behaviour; }
};

class ShadeColourTest : public testing::TestWithParam<ShadeCase> {};

TEST_P(ShadeColourTest, ScalesEachChannelAndStopsAtWhite) {
  EXPECT_EQ(ShadeColour(GetParam().color, GetParam().percent), GetParam().shaded);
}

INSTANTIATE_TEST_SUITE_P(Examples, ShadeColourTest,
                         testing::Values(ShadeCase{"white lighter stays white", kWhite, 20, kWhite},
                                         ShadeCase{"darker by a fifth", MakeColor(100, 0, 250), -20,
                                                   MakeColor(80, 0, 200)},
                                         ShadeCase{"lighter channels stop at 255",
                                                   MakeColor(200, 100, 50), 30,
                                                   MakeColor(255, 130, 65)},
                                         ShadeCase{"division truncates toward zero",
                                                   MakeColor(7, 9, 1), -20, MakeColor(6, 8, 1)}),
                         test::BehaviourName());

struct PenCase {
  int position;
  StitchPenWidths widths;
};

TEST(StitchPenWidthsTest, FollowTheSliderInFifths) {
  const PenCase table[] = {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {1, 1, 0}}, {3, {2, 1, 1}},
                           {4, {2, 2, 1}}, {5, {3, 2, 1}}, {6, {4, 2, 1}}, {7, {4, 3, 1}},
                           {8, {5, 3, 2}}, {9, {5, 4, 2}}, {10, {6, 4, 2}}};
  for (const PenCase& row : table)
    EXPECT_EQ(StitchPenWidthsAt(row.position), row.widths) << "position " << row.position;
}

TEST(CanvasTextureTest, HoldsTheCanvasGreys) {
  const Raster& canvas = CanvasTexture();
  ASSERT_EQ(canvas.width, 7);
  ASSERT_EQ(canvas.height, 7);
  EXPECT_EQ(canvas.At(0, 0), MakeColor(210, 210, 210));
  EXPECT_EQ(canvas.At(3, 1), MakeColor(253, 253, 253));
  EXPECT_EQ(canvas.At(6, 4), MakeColor(232, 232, 232));
  EXPECT_EQ(canvas.At(6, 6), MakeColor(227, 227, 227));
}

const ColorValue kThread = MakeColor(100, 50, 200);

TEST(MakeStitchTextureTest, AtTheThinnestEveryLineIsOnePixelAndTheCornerIsLightest) {
  Raster tile;
  MakeStitchTexture(tile, kThread, 0);
  ASSERT_EQ(tile.width, 10);
  const ColorValue light = ShadeColour(kThread, 20);
  const ColorValue dark = ShadeColour(kThread, -20);
  EXPECT_EQ(tile.At(0, 0), ShadeColour(kThread, 30));
  // The falling light line from (0, 0) stops before (10, 10): its last pixel is (9, 9).
  // (4, 4) and (6, 6) are where the dark lines drawn later cross it.
  for (int k : {1, 2, 3, 5, 7, 8, 9}) EXPECT_EQ(tile.At(k, k), light) << k;
  EXPECT_EQ(tile.At(4, 4), dark);
  // The rising light line from (0, 9) leaves out its end (9, 0), where the canvas shows.
  EXPECT_EQ(tile.At(0, 9), light);
  EXPECT_EQ(tile.At(8, 1), light);
  EXPECT_EQ(tile.At(9, 0), CanvasTexture().At(6, 0));
  // The dark line beside the falling one, clipped at the left edge: (0, 2) .. (8, 10).
  EXPECT_EQ(tile.At(0, 2), dark);
  EXPECT_EQ(tile.At(7, 9), dark);
  // Away from every line the canvas, stretched by pixel replication.
  EXPECT_EQ(tile.At(4, 0), CanvasTexture().At(2, 0));
}

// The canvas that still shows, for how much of the tile the stitch covers.
int BareCanvas(const Raster& tile, ColorValue color) {
  const ColorValue light = ShadeColour(color, 20);
  const ColorValue dark = ShadeColour(color, -20);
  int bare = 0;
  for (int y = 0; y < tile.height; ++y)
    for (int x = 0; x < tile.width; ++x) bare += tile.At(x, y) != light && tile.At(x, y) != dark;
  return bare;
}

TEST(MakeStitchTextureTest, ThickerSliderPositionsCoverMoreCanvas) {
  int previous = 100;
  for (int position = 0; position <= 10; ++position) {
    Raster tile;
    MakeStitchTexture(tile, kThread, position);
    const int bare = BareCanvas(tile, kThread);
    EXPECT_LE(bare, previous) << "position " << position;
    previous = bare;
  }
  Raster thinnest;
  MakeStitchTexture(thinnest, kThread, 0);
  EXPECT_LT(previous, BareCanvas(thinnest, kThread) / 2);
  // At 10 the light lines are 6 pixels wide: row 0 is light from the corner to where the
  // rising line's band ends, a stretch a 1-pixel line never makes.
  Raster widest;
  MakeStitchTexture(widest, kThread, 10);
  EXPECT_EQ(widest.At(3, 0), ShadeColour(kThread, 20));
  EXPECT_EQ(thinnest.At(3, 0), CanvasTexture().At(2, 0));
}

TEST(MakeStitchTexturesTest, RemakesEveryEntryOfThePaleteAndCountsTheRedraw) {
  StitchTextures textures;
  const std::uint64_t before = textures.version;
  std::vector<TPaleteItem> palete(3);
  palete[2].Color = MakeColor(255, 0, 0);
  MakeStitchTextures(textures, palete, 7);
  EXPECT_NE(textures.version, before);
  EXPECT_EQ(textures[2].At(0, 0), ShadeColour(MakeColor(255, 0, 0), 30));
  EXPECT_EQ(textures[3].At(0, 0), kBlack) << "entries past the palette stay blank";
}

}  // namespace
}  // namespace kanvista
