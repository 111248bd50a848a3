#include "core/reduction/error_diffusion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/reduction/reduction_palettes.h"
#include "support/case_name.h"

namespace kanvista {
namespace {

struct KernelCase {
  const char* behaviour;
  DitherKernel kernel;
  friend void PrintTo(const KernelCase& c, std::ostream* os) { *os << c.behaviour; }
};

class DiffusionTest : public testing::TestWithParam<KernelCase> {
 protected:
  std::vector<std::uint8_t> Dither(const Raster& picture) {
    NearestColorFinder finder(MonochromePalette());
    std::vector<std::uint8_t> indexes;
    DiffuseErrors(picture, finder, GetParam().kernel, indexes);
    EXPECT_EQ(indexes.size(), picture.PixelCount());
    return indexes;
  }
};

Raster Grey(int width, int height, std::uint8_t value) {
  Raster picture(width, height);
  std::fill(picture.rgb.begin(), picture.rgb.end(), value);
  return picture;
}

TEST_P(DiffusionTest, RowsAlternateDirection) {
  // A row of uneven greys dithered alone, left to right...
  std::mt19937 random(5);
  const int width = 40;
  std::vector<std::uint8_t> greys;
  for (int x = 0; x < width; ++x) greys.push_back(std::uint8_t(30 + random() % 200));
  Raster single(width, 1);
  for (int x = 0; x < width; ++x) single.Set(x, 0, MakeColor(greys[x], greys[x], greys[x]));
  const std::vector<std::uint8_t> alone = Dither(single);
  std::vector<std::uint8_t> mirrored(alone.rbegin(), alone.rend());
  ASSERT_NE(mirrored, alone) << "the row must tell the directions apart";

  // ...and again below black rows, which carry no error down: the second row is scanned
  // right to left, so its mirror image comes out mirrored; the third left to right again.
  Raster stacked(width, 3);
  for (int x = 0; x < width; ++x) {
    const std::uint8_t g = greys[std::size_t(width - 1 - x)];
    stacked.Set(x, 1, MakeColor(g, g, g));
  }
  const std::vector<std::uint8_t> second = Dither(stacked);
  EXPECT_EQ(std::vector<std::uint8_t>(second.begin() + width, second.begin() + 2 * width),
            mirrored);

  Raster third(width, 3);
  for (int x = 0; x < width; ++x) third.Set(x, 2, MakeColor(greys[x], greys[x], greys[x]));
  const std::vector<std::uint8_t> thirdRows = Dither(third);
  EXPECT_EQ(std::vector<std::uint8_t>(thirdRows.begin() + 2 * width, thirdRows.end()), alone);
}

TEST_P(DiffusionTest, KeepsTheLightOfAnEvenGrey) {
  // Black and white dots of grey 100 in the share of its linear light, 12.7 %, give or take
  // the lean to the nearer entry that the kept error brings.
  const Raster picture = Grey(96, 96, 100);
  const std::vector<std::uint8_t> indexes = Dither(picture);
  double white = 0;
  for (const std::uint8_t index : indexes) white += index;
  const double light = std::pow((100 / 255.0 + 0.055) / 1.055, 2.4);
  EXPECT_NEAR(white / double(indexes.size()), light, 0.01);
}

TEST_P(DiffusionTest, LeavesPaletteColoursAlone) {
  Raster picture(9, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) picture.Set(x, y, (x * 3 + y) % 4 ? kBlack : kWhite);
  const std::vector<std::uint8_t> indexes = Dither(picture);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(indexes[std::size_t(y * 9 + x)], (x * 3 + y) % 4 ? 0 : 1);
}

TEST_P(DiffusionTest, GivesTheSameDotsOnEveryInstructionPath) {
  // Far entries (sums of squares beyond 16 bits), short lists, and crowded entries whose
  // cells list more than eight.
  std::mt19937 random(11);
  const auto randomPalette = [&](std::size_t count, int spread) {
    std::vector<ColorValue> palette;
    for (std::size_t i = 0; i < count; ++i)
      palette.push_back(MakeColor(std::uint8_t(random() % unsigned(spread)),
                                  std::uint8_t(random() % unsigned(spread)),
                                  std::uint8_t(random() % unsigned(spread))));
    return palette;
  };
  const std::vector<std::vector<ColorValue>> palettes = {
      MonochromePalette(), randomPalette(9, 256), randomPalette(40, 48), randomPalette(256, 256)};
  Raster picture(61, 37);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      picture.Set(
          x, y,
          x < 30 ? MakeColor(std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()))
                 : MakeColor(std::uint8_t(x * 4), std::uint8_t(y * 6), std::uint8_t(x + y)));
  for (const std::vector<ColorValue>& palette : palettes) {
    NearestColorFinder best(palette), baseline(palette, NearestColorFinder::Instructions::Baseline);
    std::vector<std::uint8_t> fast, plain;
    DiffuseErrors(picture, best, GetParam().kernel, fast);
    DiffuseErrors(picture, baseline, GetParam().kernel, plain);
    EXPECT_EQ(fast, plain) << palette.size() << " entries";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kernels, DiffusionTest,
    testing::Values(KernelCase{"Floyd Steinberg", DitherKernel::FloydSteinberg},
                    KernelCase{"Stucki", DitherKernel::Stucki},
                    KernelCase{"Sierra", DitherKernel::Sierra},
                    KernelCase{"Jarvis Judice Ninke", DitherKernel::JarvisJudiceNinke},
                    KernelCase{"Stevenson Arce", DitherKernel::StevensonArce},
                    KernelCase{"Burkes", DitherKernel::Burkes}),
    test::BehaviourName());

TEST(DiffusedTargetsTest, PaletteColoursAskForThemselves) {
  Raster picture(9, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) picture.Set(x, y, (x + 2 * y) % 3 ? kBlack : kWhite);
  NearestColorFinder finder(MonochromePalette());
  const std::vector<DiffusedTarget> targets = DiffusedTargets(picture, finder);
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].pixels, 42u);
  EXPECT_EQ(targets[1].pixels, 21u);
  EXPECT_EQ(targets[0].red + targets[0].green + targets[0].blue, 0.0);
  for (const double light : {targets[1].red, targets[1].green, targets[1].blue})
    EXPECT_DOUBLE_EQ(light, 21.0);
}

TEST(DiffusedTargetsTest, EachEntryIsAskedForLightOnItsSideOfTheGrey) {
  // Grey 100 between black and white: the dots of black were asked for some of the grey's
  // light and the dots of white for less than all of it, but each for more or less than the
  // grey itself, and every pixel counts once.
  const Raster picture = Grey(64, 64, 100);
  NearestColorFinder finder(MonochromePalette());
  const std::vector<DiffusedTarget> targets = DiffusedTargets(picture, finder);
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].pixels + targets[1].pixels, picture.PixelCount());
  const double grey = std::pow((100 / 255.0 + 0.055) / 1.055, 2.4);
  const double black = targets[0].green / double(targets[0].pixels);
  const double white = targets[1].green / double(targets[1].pixels);
  EXPECT_GT(black, 0);
  EXPECT_LT(black, grey);
  EXPECT_GT(white, grey);
  EXPECT_LT(white, 1);
}

}  // namespace
}  // namespace kanvista
