#include "core/codecs/bmp_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "core/codecs/bmp_pixel_rows.h"

namespace kanvista {
namespace {

char* PutLe(char* out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) *out++ = char((value >> (8 * i)) & 0xFF);
  return out;
}

constexpr std::uint32_t kHeaderBytes = 14 + 40;  // file header and BITMAPINFOHEADER

// Rows are padded to four bytes.
std::size_t RowBytes(int width, int bitsPerPixel = 24) {
  return (std::size_t(width) * std::size_t(bitsPerPixel / 8) + 3) & ~std::size_t(3);
}

// The headers of a file of the size with `bitsPerPixel` 24 or 8 (then followed by a table of
// `tableEntries` colours), and room for the table and the rows, all zeroed.
std::string Headers(int width, int height, int bitsPerPixel = 24, std::uint32_t tableEntries = 0) {
  const std::uint32_t rowBytes = std::uint32_t(RowBytes(width, bitsPerPixel));
  const std::uint32_t imageBytes = rowBytes * std::uint32_t(height);
  const std::uint32_t headerBytes = kHeaderBytes + 4 * tableEntries;
  std::string bytes(headerBytes + imageBytes, '\0');
  char* out = bytes.data();
  *out++ = 'B';
  *out++ = 'M';
  out = PutLe(out, headerBytes + imageBytes, 4);
  out = PutLe(out, 0, 4);
  out = PutLe(out, headerBytes, 4);  // where the rows start
  out = PutLe(out, 40, 4);
  out = PutLe(out, std::uint32_t(width), 4);
  out = PutLe(out, std::uint32_t(height), 4);
  out = PutLe(out, 1, 2);  // planes
  out = PutLe(out, std::uint32_t(bitsPerPixel), 2);
  out = PutLe(out, 0, 4);  // no compression
  out = PutLe(out, imageBytes, 4);
  out = PutLe(out, 3780, 4);  // 96 dpi
  out = PutLe(out, 3780, 4);
  out = PutLe(out, tableEntries, 4);  // colours in the table
  PutLe(out, 0, 4);
  return bytes;
}

// The file's rows of an indexed picture. Each entry is kept as the four bytes blue, green, red,
// 0, and a pixel is one four-byte store whose last byte the next pixel's store puts right; the
// row's last pixel is three bytes, so that its padding keeps its zeros.
class IndexedRowWriter {
 public:
  explicit IndexedRowWriter(std::span<const ColorValue> palette) {
    for (std::size_t i = 0; i < palette.size() && i < words_.size(); ++i) {
      const char bgr0[4] = {char(BlueOf(palette[i])), char(GreenOf(palette[i])),
                            char(RedOf(palette[i])), 0};
      std::memcpy(&words_[i], bgr0, 4);
    }
  }

  void Write(const std::uint8_t* index, int width, char* row) const {
    if (width <= 0) return;
    for (int x = 0; x + 1 < width; ++x, row += 3) std::memcpy(row, &words_[index[x]], 4);
    std::memcpy(row, &words_[index[width - 1]], 3);
  }

 private:
  std::array<std::uint32_t, 256> words_{};
};

}  // namespace

std::string EncodeBmp24(const Raster& picture) {
  std::string bytes = Headers(picture.width, picture.height);
  const std::size_t rowBytes = RowBytes(picture.width);
  auto* out = reinterpret_cast<std::uint8_t*>(bytes.data()) + kHeaderBytes;
  for (int y = picture.height - 1; y >= 0; --y, out += rowBytes)
    SwapRedAndBlue(picture.Row(y), out, picture.width);
  return bytes;
}

std::string EncodeIndexedBmp24(int width, int height, std::span<const ColorValue> palette,
                               std::span<const std::uint8_t> indexes) {
  std::string bytes = Headers(width, height);
  const std::size_t rowBytes = RowBytes(width);
  const IndexedRowWriter rows(palette);
  char* out = bytes.data() + kHeaderBytes;
  for (int y = height - 1; y >= 0; --y, out += rowBytes)
    rows.Write(indexes.data() + std::size_t(y) * std::size_t(width), width, out);
  return bytes;
}

std::string EncodeIndexedBmp8(int width, int height, std::span<const ColorValue> palette,
                              std::span<const std::uint8_t> indexes) {
  // An empty table would read as one of 256 entries.
  const std::size_t entries = std::clamp<std::size_t>(palette.size(), 1, 256);
  std::string bytes = Headers(width, height, 8, std::uint32_t(entries));
  char* table = bytes.data() + kHeaderBytes;
  for (std::size_t i = 0; i < palette.size() && i < entries; ++i, table += 4) {
    table[0] = char(BlueOf(palette[i]));
    table[1] = char(GreenOf(palette[i]));
    table[2] = char(RedOf(palette[i]));
  }
  const std::size_t rowBytes = RowBytes(width, 8);
  char* out = bytes.data() + kHeaderBytes + 4 * entries;
  for (int y = height - 1; y >= 0; --y, out += rowBytes)
    std::memcpy(out, indexes.data() + std::size_t(y) * std::size_t(width), std::size_t(width));
  return bytes;
}

}  // namespace kanvista
