#pragma once

#include <cstdint>
#include <vector>

#include "core/base/color.h"

namespace kanvista {

// A 24-bit picture held as packed R, G, B bytes, rows top to bottom without padding.
// Pixel (x, y) is byte 3 * (y * width + x).
struct Raster {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  Raster() = default;
  Raster(int w, int h) : width(w), height(h), rgb(std::size_t(w) * std::size_t(h) * 3, 0) {}

  bool Empty() const { return width <= 0 || height <= 0; }
  std::size_t PixelCount() const { return std::size_t(width) * std::size_t(height); }

  std::uint8_t* Row(int y) { return rgb.data() + std::size_t(y) * std::size_t(width) * 3; }
  const std::uint8_t* Row(int y) const {
    return rgb.data() + std::size_t(y) * std::size_t(width) * 3;
  }

  ColorValue At(int x, int y) const {
    const std::uint8_t* p = Row(y) + std::size_t(x) * 3;
    return MakeColor(p[0], p[1], p[2]);
  }
  void Set(int x, int y, ColorValue color) {
    std::uint8_t* p = Row(y) + std::size_t(x) * 3;
    p[0] = RedOf(color);
    p[1] = GreenOf(color);
    p[2] = BlueOf(color);
  }
  void Fill(ColorValue color) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) Set(x, y, color);
  }

  friend bool operator==(const Raster&, const Raster&) = default;
};

}  // namespace kanvista
