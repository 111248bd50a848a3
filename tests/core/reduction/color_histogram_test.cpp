#include "core/reduction/color_histogram.h"

#include <gtest/gtest.h>

namespace kanvista {
namespace {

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

}  // namespace
}  // namespace kanvista
