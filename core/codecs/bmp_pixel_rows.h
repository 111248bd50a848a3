#pragma once

#include <cstdint>

namespace kanvista {

// One row of 24-bit pixels with the first and third byte of each exchanged: a BMP's blue,
// green, red to a raster's red, green, blue, and back. Reads and writes only the row's
// 3 x width bytes; `from` and `to` do not overlap.
void SwapRedAndBlue(const std::uint8_t* from, std::uint8_t* to, std::int64_t width);

}  // namespace kanvista
