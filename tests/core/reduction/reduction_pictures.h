#pragma once

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "core/base/color.h"
#include "core/base/raster.h"

namespace kanvista::test {

// A picture of `colors` cycled over its pixels, row by row.
inline Raster PictureOf(const std::vector<ColorValue>& colors, int width, int height) {
  Raster picture(width, height);
  for (int i = 0; i < width * height; ++i)
    picture.Set(i % width, i / width, colors[std::size_t(i) % colors.size()]);
  return picture;
}

// Random colours all over the cube: far more distinct colours and histogram bins than any
// palette holds.
inline Raster RichPicture(int width = 64, int height = 64, unsigned seed = 7) {
  std::mt19937 random(seed);
  Raster picture(width, height);
  for (std::uint8_t& byte : picture.rgb) byte = std::uint8_t(random() & 0xFF);
  return picture;
}

inline std::set<ColorValue> ColorsOf(const Raster& picture) {
  std::set<ColorValue> colors;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) colors.insert(picture.At(x, y));
  return colors;
}

}  // namespace kanvista::test
