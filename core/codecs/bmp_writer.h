#pragma once

#include <string>

#include <cstdint>
#include <span>

#include "core/base/color.h"
#include "core/base/raster.h"

namespace kanvista {

// A 24-bit bottom-up BMP (BITMAPINFOHEADER, rows padded to four bytes).
std::string EncodeBmp24(const Raster& picture);

// The same file of an indexed picture: `indexes` holds width x height entries of `palette`
// (at most 256), row by row from the top; its colours are looked up as the rows are written.
std::string EncodeIndexedBmp24(int width, int height, std::span<const ColorValue> palette,
                               std::span<const std::uint8_t> indexes);

// The same indexed picture as an 8-bit BMP with a colour table of the palette (at most 256
// entries, at least one): a third of the 24-bit file's bytes, and the same pixels for every
// reader.
std::string EncodeIndexedBmp8(int width, int height, std::span<const ColorValue> palette,
                              std::span<const std::uint8_t> indexes);

}  // namespace kanvista
