/*
 * Writes a 24-bit BMP with memory for just one band of pixels and one file row. The size is
 * checked and both buffers are allocated before the file is opened; then come the header and the
 * bands, each painted as 32-bit pixels and packed into padded rows. Commit() is reached only after
 * the last row, so a failure on the way returns without it.
 */
#include "core/codecs/bmp_band_writer.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/base/atomic_file.h"

namespace kanvista {
namespace {

// Puts the lowest byte first, as BMP fields need: 54 in four bytes becomes 54, 0, 0, 0.
void PutLe(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back((unsigned char)((value >> (8 * i)) & 0xFF));
}

// Rounds up to a multiple of four: 5 pixels take 15 bytes, 15 + 3 = 18, and clearing the low two
// bits gives 16.
std::uint64_t RowBytes(int width) { return (std::uint64_t(width) * 3 + 3) & ~std::uint64_t(3); }

std::vector<unsigned char> Header(int width, int height) {
  // The narrowing loses nothing, because WriteBandedBmp24 refuses sizes past the 32-bit limit
  // before it calls this.
  const auto imageBytes = std::uint32_t(RowBytes(width) * std::uint64_t(height));
  const std::uint32_t headerBytes = 14 + 40;
  std::vector<unsigned char> out;
  out.push_back('B');
  out.push_back('M');
  PutLe(out, headerBytes + imageBytes, 4);
  PutLe(out, 0, 4);
  PutLe(out, headerBytes, 4);
  PutLe(out, 40, 4);
  PutLe(out, std::uint32_t(width), 4);
  // A positive height tells readers that the rows run from the bottom up, which the writing loop
  // relies on.
  PutLe(out, std::uint32_t(height), 4);
  PutLe(out, 1, 2);   // planes
  PutLe(out, 24, 2);  // bits per pixel
  PutLe(out, 0, 4);   // no compression
  PutLe(out, imageBytes, 4);
  PutLe(out, 3780, 4);  // 96 dpi
  PutLe(out, 3780, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  return out;
}

}  // namespace

std::uint64_t Bmp24FileBytes(int width, int height) {
  if (width <= 0 || height <= 0) return 54;
  return 54 + RowBytes(width) * std::uint64_t(height);
}

BmpWriteResult WriteBandedBmp24(const std::string& path, int width, int height, int bandRows,
                                const BmpBandPainter& paint) {
  if (width <= 0 || height <= 0 || bandRows <= 0) return BmpWriteResult::Failed;
  if (Bmp24FileBytes(width, height) > kMaxBmpFileBytes) return BmpWriteResult::TooLarge;
  bandRows = std::min(bandRows, height);
  std::vector<std::uint32_t> pixels;
  std::vector<unsigned char> row;
  try {
    pixels.resize(std::size_t(width) * std::size_t(bandRows));
    // The zeros matter for the padding: the pixel loop never writes those bytes, so they stay zero
    // in each row.
    row.resize(std::size_t(RowBytes(width)), 0);
  } catch (const std::bad_alloc&) {
    return BmpWriteResult::TooLarge;
  }

  AtomicFileWriter file(path);
  if (!file.Open()) return BmpWriteResult::Failed;
  const std::vector<unsigned char> header = Header(width, height);
  if (!file.Write(header.data(), header.size())) return BmpWriteResult::Failed;
  // A BMP stores its rows from the bottom up: bands are drawn from the bottom too, so the file
  // is written in one pass.
  for (int end = height; end > 0; end -= bandRows) {
    // With height 10 and bandRows 4 the bands start at rows 6, 2 and 0; the last would start at
    // -2, so it is cut to 2 rows.
    BmpBand band{pixels.data(), width, std::max(0, end - bandRows), 0};
    band.rows = end - band.firstRow;
    // The buffer still holds the band before, so it is whitened again for the rows in use.
    std::fill(pixels.begin(), pixels.begin() + std::ptrdiff_t(width) * band.rows, 0xFFFFFFFFu);
    if (!paint(band)) return BmpWriteResult::Failed;
    for (int y = band.rows - 1; y >= 0; --y) {
      const std::uint32_t* p = pixels.data() + std::size_t(y) * std::size_t(width);
      unsigned char* out = row.data();
      for (int x = 0; x < width; ++x, out += 3) {
        out[0] = (unsigned char)(p[x] & 0xFF);          // blue
        out[1] = (unsigned char)((p[x] >> 8) & 0xFF);   // green
        out[2] = (unsigned char)((p[x] >> 16) & 0xFF);  // red
      }
      if (!file.Write(row.data(), row.size())) return BmpWriteResult::Failed;
    }
  }
  return file.Commit() ? BmpWriteResult::Ok : BmpWriteResult::Failed;
}

}  // namespace kanvista
