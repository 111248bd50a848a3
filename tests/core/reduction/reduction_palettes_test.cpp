/*
 * Pins the fixed palettes to exact values and checks how a picture's colours are listed and cut
 * down to a limit. The octree tests work on histograms: one built from a random picture goes
 * through OctreePalette and then RefinePalette, while small handwritten ones fix which leaves
 * merge on a tie. Results are compared in exact order, except for the web palette, which is
 * compared as a set.
 */
#include "core/reduction/reduction_palettes.h"

#include <gtest/gtest.h>

#include <set>

#include "core/reduction/color_histogram.h"
#include "core/reduction/octree_quantizer.h"
#include "core/reduction/palette_refine.h"
#include "core/reduction/reduction_pictures.h"

namespace kanvista {
namespace {

TEST(ReductionPalettesTest, AreTheFixedColours) {
  EXPECT_EQ(WindowsSystemPalette(),
            (std::vector<ColorValue>{
                MakeColor(0, 0, 0),       MakeColor(128, 0, 0),     MakeColor(0, 128, 0),
                MakeColor(128, 128, 0),   MakeColor(0, 0, 128),     MakeColor(128, 0, 128),
                MakeColor(0, 128, 128),   MakeColor(192, 192, 192), MakeColor(192, 220, 192),
                MakeColor(166, 202, 240), MakeColor(255, 251, 240), MakeColor(160, 160, 164),
                MakeColor(128, 128, 128), MakeColor(255, 0, 0),     MakeColor(0, 255, 0),
                MakeColor(255, 255, 0),   MakeColor(0, 0, 255),     MakeColor(255, 0, 255),
                MakeColor(0, 255, 255),   MakeColor(255, 255, 255)}));
  EXPECT_EQ(WindowsGreyPalette(), (std::vector<ColorValue>{0, 8421504, 12632256, 16777215}));
  EXPECT_EQ(MonochromePalette(), (std::vector<ColorValue>{0, 16777215}));

  const std::vector<ColorValue> greys = GreyscalePalette();
  ASSERT_EQ(greys.size(), 256u);
  // Multiplying by 65793 (0x010101) puts v in all three channels: 128 gives 8421504, the second
  // grey of WindowsGreyPalette.
  for (std::size_t v = 0; v < 256; ++v) EXPECT_EQ(greys[v], ColorValue(v * 65793));

  const std::vector<ColorValue> web = WebPalette();
  std::set<ColorValue> expected;
  for (int r = 0; r < 256; r += 51)
    for (int g = 0; g < 256; g += 51)
      for (int b = 0; b < 256; b += 51)
        expected.insert(MakeColor(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)));
  // Six levels per channel give 6 * 6 * 6 = 216. The size check is needed beside the set
  // comparison, which alone would let duplicates through.
  EXPECT_EQ(web.size(), 216u);
  EXPECT_EQ(std::set<ColorValue>(web.begin(), web.end()), expected);
}

TEST(DistinctColorsTest, ListsInOrderOfFirstAppearanceUpToTheLimit) {
  const Raster picture = test::PictureOf({5, 3, 5, 9, 3}, 5, 2);
  EXPECT_EQ(DistinctColors(picture, 3), (std::vector<ColorValue>{5, 3, 9}));
  // A third distinct colour over a limit of 2 gives no list at all, not the first two colours.
  EXPECT_EQ(DistinctColors(picture, 2), std::nullopt);
}

TEST(OctreeQuantizerTest, NeverGivesMoreColoursThanAsked) {
  const ColorHistogram histogram = BuildHistogram(test::RichPicture(), 6);
  ASSERT_GT(histogram.colors.size(), 1000u);
  for (const int limit : {1, 2, 7, 8, 9, 20, 63, 64, 65, 236, 255, 256}) {
    const std::vector<ColorValue> palette = OctreePalette(histogram, limit);
    EXPECT_LE(palette.size(), std::size_t(limit)) << limit;
    // Merging a node's eight children into one leaf removes up to seven colours at once, so the
    // palette can land that far below the limit: for 20, anywhere from 13 to 20.
    EXPECT_GE(palette.size(), std::size_t(std::max(1, limit - 7))) << limit;
    PaletteRuns runs{{kBlack}, palette, {kWhite}};
    RefinePalette(histogram, runs, limit, 4);
    // Refinement fills the places the octree left empty. The limit counts the movable run alone,
    // so the fixed black and white come on top of it.
    EXPECT_EQ(runs.movable.size(), std::size_t(limit)) << limit;
    EXPECT_EQ(runs.front, std::vector<ColorValue>{kBlack});
    EXPECT_EQ(runs.back, std::vector<ColorValue>{kWhite});
  }
}

// Two twigs of two colours each, four units apart in red: their merges cost the same.
struct OctreeTieCase {
  const char* name;
  ColorHistogram histogram;
  std::vector<ColorValue> palette;
  // For each histogram bin, in histogram order, the index of its palette entry.
  std::vector<std::uint16_t> leaves;
};
// In the second case bins 128 and 132 come first and merge to 130, yet the palette runs from dark
// to light, so their index is 2. In the last, the mean is (0 * 1 + 2 * 3) / 4 = 1.5, rounded to 2.
const OctreeTieCase kOctreeTieCases[] = {
    {"TheFirstMetMerges",
     {6, {{0, 0, 0, 1}, {4, 0, 0, 1}, {128, 0, 0, 1}, {132, 0, 0, 1}}},
     {MakeColor(2, 0, 0), MakeColor(128, 0, 0), MakeColor(132, 0, 0)},
     {0, 0, 1, 2}},
    {"TheFirstMetMergesWhereverItLies",
     {6, {{128, 0, 0, 1}, {132, 0, 0, 1}, {0, 0, 0, 1}, {4, 0, 0, 1}}},
     {MakeColor(0, 0, 0), MakeColor(4, 0, 0), MakeColor(130, 0, 0)},
     {2, 2, 0, 1}},
    // Seven-bit bins below the finest leaves share them, with the mean of their pixels.
    {"FineBinsShareTheirLeaf",
     {7, {{0, 0, 0, 1}, {200, 0, 0, 1}, {2, 0, 0, 3}}},
     {MakeColor(2, 0, 0), MakeColor(200, 0, 0)},
     {0, 1, 0}},
};

class OctreeTieTest : public ::testing::TestWithParam<OctreeTieCase> {};

TEST_P(OctreeTieTest, GivesTheLeavesOfTheFirstCheapestMerges) {
  const OctreeTieCase& c = GetParam();
  std::vector<std::uint16_t> leaves;
  // With a limit of 3, four separate leaves need exactly one merge, so the tie decides the result.
  EXPECT_EQ(OctreePalette(c.histogram, 3, &leaves), c.palette);
  EXPECT_EQ(leaves, c.leaves);
}

INSTANTIATE_TEST_SUITE_P(Octree, OctreeTieTest, ::testing::ValuesIn(kOctreeTieCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kanvista
