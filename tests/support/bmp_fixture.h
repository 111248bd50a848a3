#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/color.h"

namespace kanvista::test {

// The fields of a BMP file, written byte by byte as they stand, so that a test can make
// every field lie.
struct BmpFields {
  std::uint32_t headerBytes = 40;  // 12 writes the core header
  std::int32_t width = 1;
  std::int32_t height = 1;  // negative: rows stored top-down
  std::uint16_t planes = 1;
  std::uint16_t bitsPerPixel = 24;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
  // Red, green, blue (and alpha) masks: after a 40-byte header, inside a larger one.
  std::vector<std::uint32_t> masks;
  std::vector<ColorValue> palette;           // B, G, R, 0 entries (B, G, R for the core header)
  std::vector<std::uint8_t> pixels;          // the pixel data as stored
  std::optional<std::uint32_t> pixelOffset;  // default: right after the palette
};

std::string MakeBmp(const BmpFields& fields);

// A 3 x 2 one-bit BMP of black and white: a picture of two colours that still needs reduction.
std::string TwoColourBmp();

}  // namespace kanvista::test
