#pragma once

#include <string>

#include "core/base/raster.h"

namespace kanvista {

// A 24-bit bottom-up BMP (BITMAPINFOHEADER, rows padded to four bytes).
std::string EncodeBmp24(const Raster& picture);

}  // namespace kanvista
