/*
 * Builds a whole BMP file in one string: the size is computed first, then a single pointer moves
 * through the headers and the pixel rows.
 */
#include "bmp_writer.h"

#include <cstdint>

namespace kanvista {
namespace {

// Writes the lowest byte first and returns the position after the last one, so calls can be
// chained.
char* PutLe(char* out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) *out++ = char((value >> (8 * i)) & 0xFF);
  return out;
}

}  // namespace

std::string EncodeBmp24(const Raster& picture) {
  // Rounds up to a multiple of four: width 5 gives 15, plus 3 is 18, and clearing the low two bits
  // leaves 16.
  const std::uint32_t rowBytes = (std::uint32_t(picture.width) * 3 + 3) & ~3u;
  const std::uint32_t imageBytes = rowBytes * std::uint32_t(picture.height);
  const std::uint32_t headerBytes = 14 + 40;
  // Sized once and written in place: the padding bytes are the only ones the fill leaves.
  std::string bytes(headerBytes + imageBytes, '\0');
  char* out = bytes.data();
  *out++ = 'B';
  *out++ = 'M';
  out = PutLe(out, headerBytes + imageBytes, 4);
  out = PutLe(out, 0, 4);
  out = PutLe(out, headerBytes, 4);
  out = PutLe(out, 40, 4);
  out = PutLe(out, std::uint32_t(picture.width), 4);
  // A positive height means the bottom row is stored first, which is why the loop below counts
  // down.
  out = PutLe(out, std::uint32_t(picture.height), 4);
  out = PutLe(out, 1, 2);   // planes
  out = PutLe(out, 24, 2);  // bits per pixel
  out = PutLe(out, 0, 4);   // no compression
  out = PutLe(out, imageBytes, 4);
  out = PutLe(out, 3780, 4);  // 96 dpi
  out = PutLe(out, 3780, 4);
  out = PutLe(out, 0, 4);
  out = PutLe(out, 0, 4);
  for (int y = picture.height - 1; y >= 0; --y, out += rowBytes) {
    const std::uint8_t* p = picture.Row(y);
    char* row = out;
    for (int x = 0; x < picture.width; ++x, p += 3, row += 3) {
      // BMP stores blue, green, red, the reverse of the raster's order.
      row[0] = char(p[2]);
      row[1] = char(p[1]);
      row[2] = char(p[0]);
    }
  }
  return bytes;
}

}  // namespace kanvista
