#include "core/codecs/bmp_writer.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace kanvista {
namespace {

char* PutLe(char* out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) *out++ = char((value >> (8 * i)) & 0xFF);
  return out;
}

constexpr std::uint32_t kHeaderBytes = 14 + 40;  // file header and BITMAPINFOHEADER

// The headers of a 24-bit file of the size, and room for its rows (padding zeroed).
std::string Headers(int width, int height) {
  const std::uint32_t rowBytes = (std::uint32_t(width) * 3 + 3) & ~3u;
  const std::uint32_t imageBytes = rowBytes * std::uint32_t(height);
  const std::uint32_t headerBytes = kHeaderBytes;
  std::string bytes(headerBytes + imageBytes, '\0');
  char* out = bytes.data();
  *out++ = 'B';
  *out++ = 'M';
  out = PutLe(out, headerBytes + imageBytes, 4);
  out = PutLe(out, 0, 4);
  out = PutLe(out, headerBytes, 4);
  out = PutLe(out, 40, 4);
  out = PutLe(out, std::uint32_t(width), 4);
  out = PutLe(out, std::uint32_t(height), 4);
  out = PutLe(out, 1, 2);   // planes
  out = PutLe(out, 24, 2);  // bits per pixel
  out = PutLe(out, 0, 4);   // no compression
  out = PutLe(out, imageBytes, 4);
  out = PutLe(out, 3780, 4);  // 96 dpi
  out = PutLe(out, 3780, 4);
  out = PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  return bytes;
}

std::size_t RowBytes(int width) { return (std::size_t(width) * 3 + 3) & ~std::size_t(3); }

}  // namespace

std::string EncodeBmp24(const Raster& picture) {
  std::string bytes = Headers(picture.width, picture.height);
  const std::size_t rowBytes = RowBytes(picture.width);
  char* out = bytes.data() + kHeaderBytes;
  for (int y = picture.height - 1; y >= 0; --y, out += rowBytes) {
    const std::uint8_t* p = picture.Row(y);
    char* row = out;
    for (int x = 0; x < picture.width; ++x, p += 3, row += 3) {
      row[0] = char(p[2]);
      row[1] = char(p[1]);
      row[2] = char(p[0]);
    }
  }
  return bytes;
}

std::string EncodeIndexedBmp24(int width, int height, std::span<const ColorValue> palette,
                               std::span<const std::uint8_t> indexes) {
  std::string bytes = Headers(width, height);
  const std::size_t rowBytes = RowBytes(width);
  // Each entry as the file's blue, green, red.
  std::array<std::array<char, 3>, 256> colors{};
  for (std::size_t i = 0; i < palette.size() && i < colors.size(); ++i)
    colors[i] = {char(BlueOf(palette[i])), char(GreenOf(palette[i])), char(RedOf(palette[i]))};
  char* out = bytes.data() + kHeaderBytes;
  for (int y = height - 1; y >= 0; --y, out += rowBytes) {
    const std::uint8_t* index = indexes.data() + std::size_t(y) * std::size_t(width);
    char* row = out;
    for (int x = 0; x < width; ++x, row += 3) std::memcpy(row, colors[index[x]].data(), 3);
  }
  return bytes;
}

}  // namespace kanvista
