#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/base/raster.h"

namespace kanvista::test {

// A file's bytes as the decoders take them.
inline std::span<const std::uint8_t> AsBytes(const std::string& file) {
  return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

// Every pixel of a picture, row by row from the top.
inline std::vector<ColorValue> PixelsOf(const Raster& raster) {
  std::vector<ColorValue> pixels;
  for (int y = 0; y < raster.height; ++y)
    for (int x = 0; x < raster.width; ++x) pixels.push_back(raster.At(x, y));
  return pixels;
}

}  // namespace kanvista::test
