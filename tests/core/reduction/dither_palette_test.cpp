#include "core/reduction/dither_palette.h"

#include <gtest/gtest.h>

#include <set>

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

}  // namespace
}  // namespace kanvista
