#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kanvista {

// A 24-bit BMP too large to hold in memory, drawn and written a band of rows at a time.

// The bytes of a 24-bit BMP of that size: the headers and the rows padded to four bytes.
std::uint64_t Bmp24FileBytes(int width, int height);
// The largest file a BMP's 32-bit size field can state.
inline constexpr std::uint64_t kMaxBmpFileBytes = 0xFFFFFFFFu;

// One band of rows to draw: `rows` rows of `width` pixels from picture row `firstRow` (from the
// top), each pixel a 32-bit 0xFFRRGGBB value, row y of the band at pixels + y * width. It
// starts white.
struct BmpBand {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int firstRow = 0;
  int rows = 0;
};

// Draws a band; false stops the writing as a failure.
using BmpBandPainter = std::function<bool(BmpBand& band)>;

enum class BmpWriteResult {
  Ok,
  TooLarge,  // past what a BMP can state (kMaxBmpFileBytes) or no memory for one band
  Failed,    // the drawing failed, or the file could not be written
};

// Writes the picture to `path` through a temporary file in the same folder and a rename, so
// that the target is either untouched or complete. Bands of at most bandRows rows are drawn
// from the bottom of the picture up, in the order the rows are stored.
BmpWriteResult WriteBandedBmp24(const std::string& path, int width, int height, int bandRows,
                                const BmpBandPainter& paint);

}  // namespace kanvista
