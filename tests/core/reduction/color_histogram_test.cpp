#include "core/reduction/color_histogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "core/reduction/reduction_pictures.h"

namespace kanvista {
namespace {

// Random colours, a run of one colour and clustered colours that share top bits, at a size
// that leaves the last pixels out of the pass's groups of four.
Raster MixedPicture(int width, int height) {
  Raster picture = test::RichPicture(width, height, 5);
  // One colour in each of the 16 x 16 x 16 blocks of seven-bit bins, where there is room.
  if (width * height >= 4096)
    for (int i = 0; i < 4096; ++i)
      picture.Set(i % width, i / width,
                  MakeColor(std::uint8_t((i & 15) << 4 | 7), std::uint8_t(((i >> 4) & 15) << 4),
                            std::uint8_t(((i >> 8) & 15) << 4 | 15)));
  for (int x = 0; x < std::min(width, 15); ++x) picture.Set(x, height / 2, MakeColor(200, 100, 50));
  for (int x = 0; x < width; ++x)
    picture.Set(x, height - 1, MakeColor(std::uint8_t(64 + x % 3), std::uint8_t(64 + x % 5), 255));
  picture.Set(width - 1, height - 1, MakeColor(255, 0, 255));
  return picture;
}

const PixelPass kPasses[] = {PixelPass::Fastest, PixelPass::Portable};

// Every pixel goes to the bin of its top `bits` bits, each bin once, in the order the bins
// first appear, with the pixels' count and mean; checked against sums kept by bin, by either
// pass, on pictures of one pixel, fewer pixels than a group, a group and one, many, and more
// bins than the sums first have room for, in every block of seven-bit bins.
TEST(ColorHistogramTest, EveryPrecisionSumsEachPixelIntoTheBinOfItsTopBits) {
  const std::pair<int, int> sizes[] = {{1, 1}, {3, 1}, {5, 1}, {2, 3}, {37, 23}, {160, 128}};
  for (const auto& [width, height] : sizes)
    for (const PixelPass pass : kPasses)
      for (const int bits : {5, 6, 7}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height << ", pass " << int(pass)
                                        << ", " << bits << " bits");
        const Raster picture = MixedPicture(width, height);
        const int shift = 8 - bits;
        using Bin = std::tuple<int, int, int>;
        struct Sums {
          std::size_t first;
          double count = 0, red = 0, green = 0, blue = 0;
        };
        std::map<Bin, Sums> expected;
        for (int y = 0; y < picture.height; ++y)
          for (int x = 0; x < picture.width; ++x) {
            const ColorValue c = picture.At(x, y);
            const Bin bin{RedOf(c) >> shift, GreenOf(c) >> shift, BlueOf(c) >> shift};
            Sums& sums = expected.try_emplace(bin, Sums{expected.size()}).first->second;
            sums.count += 1;
            sums.red += RedOf(c);
            sums.green += GreenOf(c);
            sums.blue += BlueOf(c);
          }
        const ColorHistogram histogram = BuildHistogram(picture, bits, pass);
        EXPECT_EQ(histogram.bits, bits);
        ASSERT_EQ(histogram.colors.size(), expected.size());
        for (const auto& [bin, sums] : expected) {
          ASSERT_LT(sums.first, histogram.colors.size());
          const HistogramColor& color = histogram.colors[sums.first];
          EXPECT_EQ(color.count, std::uint32_t(sums.count));
          EXPECT_NEAR(color.red, sums.red / sums.count, 1e-3);
          EXPECT_NEAR(color.green, sums.green / sums.count, 1e-3);
          EXPECT_NEAR(color.blue, sums.blue / sums.count, 1e-3);
        }
      }
}

TEST(ColorHistogramTest, CoarserBinsSumTheirColoursByCount) {
  // Two colours of one four-unit bin become one, weighted by their counts; the third stays.
  Raster picture(4, 1);
  picture.Set(0, 0, MakeColor(8, 8, 8));
  picture.Set(1, 0, MakeColor(10, 10, 10));
  picture.Set(2, 0, MakeColor(10, 10, 10));
  picture.Set(3, 0, MakeColor(200, 0, 40));
  const ColorHistogram fine = BuildHistogram(picture, 7);
  ASSERT_EQ(fine.colors.size(), 3u);
  const ColorHistogram coarse = CoarserHistogram(fine, 6);
  EXPECT_EQ(coarse.bits, 6);
  ASSERT_EQ(coarse.colors.size(), 2u);
  std::uint32_t pixels = 0;
  for (const HistogramColor& c : coarse.colors) {
    pixels += c.count;
    if (c.count == 3) {
      EXPECT_NEAR(c.red, 28 / 3.0, 1e-4);
      EXPECT_NEAR(c.blue, 28 / 3.0, 1e-4);
    } else {
      EXPECT_EQ(c.count, 1u);
      EXPECT_NEAR(c.red, 200, 1e-4);
      EXPECT_NEAR(c.blue, 40, 1e-4);
    }
  }
  EXPECT_EQ(pixels, 4u);
}

// One pass gives what the fine histogram and its fold into larger bins give: the same bins in
// the same order, counts, place of each fine colour, and means within rounding.
TEST(ColorHistogramTest, NestedHistogramsMatchTheFineOneAndItsFold) {
  Raster picture = test::RichPicture(41, 29, 11);
  // Colours either side of a larger bin's edge, and one at the top of every channel.
  for (int x = 0; x < 41; ++x)
    picture.Set(x, 3, MakeColor(std::uint8_t(126 + x % 4), std::uint8_t(60 + x % 9), 255));
  picture.Set(40, 28, MakeColor(255, 255, 255));
  for (const auto& [fineBits, coarseBits] : {std::pair{7, 6}, std::pair{6, 5}, std::pair{7, 5}}) {
    SCOPED_TRACE(testing::Message() << fineBits << " over " << coarseBits);
    const ColorHistogram fine = BuildHistogram(picture, fineBits);
    std::vector<std::uint32_t> coarseOf;
    const ColorHistogram coarse = CoarserHistogram(fine, coarseBits, &coarseOf);
    for (const PixelPass pass : kPasses) {
      SCOPED_TRACE(int(pass));
      const NestedHistograms nested = BuildNestedHistograms(picture, fineBits, coarseBits, pass);
      EXPECT_EQ(nested.fine.bits, fineBits);
      EXPECT_EQ(nested.coarse.bits, coarseBits);
      EXPECT_EQ(nested.coarseOf, coarseOf);
      ASSERT_EQ(nested.fine.colors.size(), fine.colors.size());
      for (std::size_t i = 0; i < fine.colors.size(); ++i) {
        EXPECT_EQ(nested.fine.colors[i].count, fine.colors[i].count);
        EXPECT_EQ(nested.fine.colors[i].red, fine.colors[i].red);
        EXPECT_EQ(nested.fine.colors[i].green, fine.colors[i].green);
        EXPECT_EQ(nested.fine.colors[i].blue, fine.colors[i].blue);
      }
      ASSERT_EQ(nested.coarse.colors.size(), coarse.colors.size());
      std::uint32_t pixels = 0;
      for (std::size_t i = 0; i < coarse.colors.size(); ++i) {
        const HistogramColor& got = nested.coarse.colors[i];
        EXPECT_EQ(got.count, coarse.colors[i].count);
        EXPECT_NEAR(got.red, coarse.colors[i].red, 1e-3);
        EXPECT_NEAR(got.green, coarse.colors[i].green, 1e-3);
        EXPECT_NEAR(got.blue, coarse.colors[i].blue, 1e-3);
        pixels += got.count;
      }
      EXPECT_EQ(pixels, std::uint32_t(picture.PixelCount()));
    }
  }
}

}  // namespace
}  // namespace kanvista
