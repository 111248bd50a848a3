#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace kanvista {

// One row of 24-bit pixels with the first and third byte of each exchanged: a BMP's blue,
// green, red to a raster's red, green, blue, and back. A pixel is one four-byte load and
// store, the fourth byte the next pixel's, which that pixel's own store then puts right; the
// last pixel goes byte by byte, as its fourth byte may lie past the end of the bytes given or
// in the next row.
inline void SwapRedAndBlue(const std::uint8_t* from, std::uint8_t* to, std::int64_t width) {
  std::int64_t x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; x + 1 < width; ++x, from += 3, to += 3) {
      std::uint32_t word;
      std::memcpy(&word, from, 4);
      const std::uint32_t swapped = __builtin_bswap32(word) >> 8;
      std::memcpy(to, &swapped, 4);
    }
  }
  for (; x < width; ++x, from += 3, to += 3) {
    const std::uint8_t first = from[0];
    to[1] = from[1];
    to[0] = from[2];
    to[2] = first;
  }
}

}  // namespace kanvista
