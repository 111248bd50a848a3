#include "core/reduction/dither_palette.h"

#include <gtest/gtest.h>

#include <set>

#include "core/reduction/reduction_palettes.h"

namespace kanvista {
namespace {

HistogramColor Colour(float red, float green, float blue, std::uint32_t count) {
  return {red, green, blue, count};
}

std::multiset<ColorValue> AsSet(const std::vector<ColorValue>& colors) {
  return {colors.begin(), colors.end()};
}

TEST(PrunedOctreePaletteTest, TheCrowdKeepsItsColoursAndTheOutliersShareACoarseOne) {
  // Two close colours of many pixels and two far ones of few, three places: the crowd keeps
  // both its colours, the outliers fall to the root and become their mean. Merging by the
  // growth of the squared error would give each outlier its own place and merge the crowd.
  ColorHistogram histogram{6,
                           {Colour(200, 200, 200, 10000), Colour(230, 230, 230, 10000),
                            Colour(20, 20, 200, 10), Colour(200, 20, 20, 10)}};
  EXPECT_EQ(AsSet(PrunedOctreePalette(histogram, 3, 3)),
            AsSet({MakeColor(200, 200, 200), MakeColor(230, 230, 230), MakeColor(110, 20, 110)}));
}

TEST(PrunedOctreePaletteTest, FewerColoursThanPlacesComeBackAsTheyAre) {
  ColorHistogram histogram{
      6, {Colour(10, 20, 30, 5), Colour(250, 0, 0, 1), Colour(128, 128, 128, 700)}};
  EXPECT_EQ(AsSet(PrunedOctreePalette(histogram, 8, 3)),
            AsSet({MakeColor(10, 20, 30), MakeColor(250, 0, 0), MakeColor(128, 128, 128)}));
  EXPECT_TRUE(PrunedOctreePalette(ColorHistogram{6, {}}, 8, 3).empty());
}

TEST(PrunedOctreePaletteTest, NeverGivesMoreThanAsked) {
  ColorHistogram histogram{6, {}};
  for (int r = 0; r < 256; r += 16)
    for (int g = 0; g < 256; g += 16)
      for (int b = 0; b < 256; b += 16)
        histogram.colors.push_back(Colour(float(r), float(g), float(b), std::uint32_t(1 + r + b)));
  for (const int colors : {1, 2, 8, 32, 236, 256}) {
    const std::vector<ColorValue> palette =
        PrunedOctreePalette(histogram, colors, PrunedOctreeLevelsFor(colors));
    EXPECT_LE(palette.size(), std::size_t(colors)) << colors;
    EXPECT_GE(palette.size(), std::size_t(colors) * 3 / 4) << colors;
  }
}

struct LevelsCase {
  int colors, levels;
};

TEST(PrunedOctreePaletteTest, FourTimesTheColoursTakeOneLevelMore) {
  for (const LevelsCase c :
       {LevelsCase{1, 2}, {4, 2}, {8, 2}, {16, 3}, {32, 3}, {64, 4}, {128, 4}, {236, 4}, {256, 5}})
    EXPECT_EQ(PrunedOctreeLevelsFor(c.colors), c.levels) << c.colors;
}

Raster Grey(int width, int height, std::uint8_t value) {
  Raster picture(width, height);
  std::fill(picture.rgb.begin(), picture.rgb.end(), value);
  return picture;
}

TEST(NudgeTowardDiffusedTargetsTest, EntriesMoveALittleTowardTheLightAskedOfThem) {
  // Grey 100 dithered with black and white: black was asked for some light and white for
  // less, so each moves toward the grey, by no more than a tenth of the way to it.
  std::vector<ColorValue> palette = MonochromePalette();
  NudgeTowardDiffusedTargets(Grey(64, 64, 100), palette, 0, 2);
  const int black = RedOf(palette[0]), white = RedOf(palette[1]);
  EXPECT_EQ(palette[0], MakeColor(std::uint8_t(black), std::uint8_t(black), std::uint8_t(black)));
  EXPECT_EQ(palette[1], MakeColor(std::uint8_t(white), std::uint8_t(white), std::uint8_t(white)));
  EXPECT_GT(black, 0);
  EXPECT_LE(black, 10);
  EXPECT_LT(white, 255);
  EXPECT_GE(white, 255 - 16);
}

struct StayCase {
  const char* behaviour;
  Raster picture;
  std::size_t first, last;
};

TEST(NudgeTowardDiffusedTargetsTest, EntriesStayWhereNothingDrawsThemOrTheyMayNotMove) {
  Raster chequer(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) chequer.Set(x, y, (x / 4 + y / 4) % 2 ? kBlack : kWhite);
  // Pure blue is never strictly nearer to a grey than black or white are.
  const std::vector<ColorValue> start = {kBlack, kWhite, MakeColor(0, 0, 255)};
  for (const StayCase& c :
       {StayCase{"colours of the palette", chequer, 0, 3},
        StayCase{"a grey outside the movable entries", Grey(32, 32, 100), 2, 3},
        StayCase{"a picture smaller than the trial's step", Grey(3, 3, 100), 0, 3},
        StayCase{"an empty range", Grey(32, 32, 100), 1, 1}}) {
    std::vector<ColorValue> palette = start;
    NudgeTowardDiffusedTargets(c.picture, palette, c.first, c.last);
    EXPECT_EQ(palette, start) << c.behaviour;
  }
}

}  // namespace
}  // namespace kanvista
