#include "core/codecs/bmp_pixel_rows.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

namespace kanvista {
namespace {

// A pixel is one four-byte load and store, the fourth byte the next pixel's, which that
// pixel's own store then puts right; the last pixel goes byte by byte, as its fourth byte may
// lie past the end of the bytes given or in the next row.
void SwapByWords(const std::uint8_t* from, std::uint8_t* to, std::int64_t width) {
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
    to[0] = from[2];
    to[1] = from[1];
    to[2] = from[0];
  }
}

#if defined(__x86_64__)
// Five pixels a 16-byte shuffle (SSSE3, on every x86-64 processor since 2006), the sixteenth
// byte carried as the words above carry their fourth; the last pixels go by words.
__attribute__((target("ssse3"))) void SwapByShuffles(const std::uint8_t* from, std::uint8_t* to,
                                                     std::int64_t width) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  std::int64_t x = 0;
  // 16 bytes from pixel x lie within the row while six pixels are left.
  for (; x + 6 <= width; x += 5, from += 15, to += 15) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_shuffle_epi8(pixels, order));
  }
  SwapByWords(from, to, width - x);
}

using RowSwap = void (*)(const std::uint8_t*, std::uint8_t*, std::int64_t);

RowSwap ChooseRowSwap() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3") ? SwapByShuffles : SwapByWords;
}
#endif

}  // namespace

void SwapRedAndBlue(const std::uint8_t* from, std::uint8_t* to, std::int64_t width) {
#if defined(__x86_64__)
  static const RowSwap swap = ChooseRowSwap();
  swap(from, to, width);
#else
  SwapByWords(from, to, width);
#endif
}

}  // namespace kanvista
