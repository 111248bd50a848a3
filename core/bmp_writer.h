#pragma once

#include <string>

#include "color_reduction.h"
#include "raster.h"

namespace kanvista {

// A 24-bit bottom-up BMP (BITMAPINFOHEADER, rows padded to four bytes).
std::string EncodeBmp24(const Raster& picture);

// The same file of an indexed picture, its colours looked up as the rows are written.
std::string EncodeBmp24(const IndexedPicture& picture);

}  // namespace kanvista
