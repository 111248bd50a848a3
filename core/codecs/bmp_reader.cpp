// BMP reading: the core (12-byte), info (40), its 52/56-byte extensions, V4 (108) and V5 (124)
// headers; 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed, RLE8, RLE4 and bit fields.
// Every offset is checked in 64-bit arithmetic against the bytes given before it is used.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "core/codecs/bmp_pixel_rows.h"
#include "core/codecs/picture_codecs.h"

namespace kanvista {
namespace {

constexpr std::uint32_t kCompressionNone = 0;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;
constexpr std::uint32_t kCompressionBitFields = 3;

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;
constexpr std::uint32_t kInfoHeaderBytes = 40;

using Bytes = std::span<const std::uint8_t>;

std::uint16_t U16(Bytes b, std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }
std::uint32_t U32(Bytes b, std::size_t at) {
  return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
         (std::uint32_t(b[at + 3]) << 24);
}

// One colour channel of a bit-field pixel, widened to 8 bits: 5 bits of 31 become 255.
class ChannelMask {
 public:
  // False for a mask that is empty, has gaps or does not fit the pixel.
  bool Set(std::uint32_t mask, int bitsPerPixel) {
    if (mask == 0) return false;
    if (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0) return false;
    shift_ = std::countr_zero(mask);
    bits_ = std::popcount(mask);
    if (std::countr_one(mask >> shift_) != bits_) return false;
    mask_ = mask;
    return true;
  }

  std::uint8_t Extract(std::uint32_t pixel) const {
    const std::uint32_t value = (pixel & mask_) >> shift_;
    if (bits_ >= 8) return std::uint8_t(value >> (bits_ - 8));
    const std::uint32_t top = (1u << bits_) - 1;
    return std::uint8_t((value * 255 + top / 2) / top);
  }

 private:
  std::uint32_t mask_ = 0;
  int shift_ = 0;
  int bits_ = 0;
};

struct BmpLayout {
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool topDown = false;
  int bitsPerPixel = 0;
  std::uint32_t compression = kCompressionNone;
  std::array<ChannelMask, 3> masks;  // red, green, blue; for 16 and 32 bits per pixel
  // Indexed pictures: entries past the palette's end stay black.
  std::array<std::array<std::uint8_t, 3>, 256> palette{};  // R, G, B
  std::size_t pixelOffset = 0;
};

bool BitsAllowed(std::uint32_t compression, int bits) {
  switch (compression) {
    case kCompressionNone:
      return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kCompressionRle8:
      return bits == 8;
    case kCompressionRle4:
      return bits == 4;
    case kCompressionBitFields:
      return bits == 16 || bits == 32;
    default:  // JPEG or PNG inside a BMP, and anything unknown
      return false;
  }
}

DecodeStatus ReadLayout(Bytes bytes, int maxSide, BmpLayout& layout) {
  if (bytes.size() < kFileHeaderBytes + 4 || bytes[0] != 'B' || bytes[1] != 'M')
    return DecodeStatus::Failed;
  const std::uint32_t headerBytes = U32(bytes, kFileHeaderBytes);
  // 64 bytes would be the OS/2 2.x header, which is not read.
  if (headerBytes != kCoreHeaderBytes && headerBytes != kInfoHeaderBytes && headerBytes != 52 &&
      headerBytes != 56 && headerBytes != 108 && headerBytes != 124)
    return DecodeStatus::Failed;
  if (bytes.size() < kFileHeaderBytes + headerBytes) return DecodeStatus::Failed;

  const std::size_t h = kFileHeaderBytes;
  std::uint16_t planes = 0;
  std::uint32_t colorsUsed = 0;
  std::size_t paletteEntryBytes = 4;
  if (headerBytes == kCoreHeaderBytes) {
    layout.width = U16(bytes, h + 4);
    layout.height = U16(bytes, h + 6);
    planes = U16(bytes, h + 8);
    layout.bitsPerPixel = U16(bytes, h + 10);
    paletteEntryBytes = 3;
  } else {
    layout.width = std::int32_t(U32(bytes, h + 4));
    layout.height = std::int32_t(U32(bytes, h + 8));
    planes = U16(bytes, h + 12);
    layout.bitsPerPixel = U16(bytes, h + 14);
    layout.compression = U32(bytes, h + 16);
    colorsUsed = U32(bytes, h + 32);
  }
  if (planes != 1 || !BitsAllowed(layout.compression, layout.bitsPerPixel))
    return DecodeStatus::Failed;
  if (layout.height < 0) {
    // Run-length pictures are always stored bottom-up.
    if (layout.compression == kCompressionRle8 || layout.compression == kCompressionRle4)
      return DecodeStatus::Failed;
    layout.topDown = true;
    layout.height = -layout.height;
  }
  if (layout.width <= 0 || layout.height <= 0) return DecodeStatus::Failed;
  if (layout.width > maxSide || layout.height > maxSide) return DecodeStatus::TooLarge;

  std::size_t tableStart = h + headerBytes;
  if (layout.compression == kCompressionBitFields) {
    std::size_t maskAt = h + kInfoHeaderBytes;
    // The plain info header keeps its three masks after itself, the larger ones inside.
    if (headerBytes == kInfoHeaderBytes) {
      if (bytes.size() < maskAt + 12) return DecodeStatus::Failed;
      tableStart += 12;
    }
    for (int c = 0; c < 3; ++c) {
      if (!layout.masks[std::size_t(c)].Set(U32(bytes, maskAt + 4 * std::size_t(c)),
                                            layout.bitsPerPixel))
        return DecodeStatus::Failed;
    }
  } else if (layout.bitsPerPixel == 16) {
    layout.masks[0].Set(0x7C00, 16);  // 5-5-5
    layout.masks[1].Set(0x03E0, 16);
    layout.masks[2].Set(0x001F, 16);
  } else if (layout.bitsPerPixel == 32) {
    layout.masks[0].Set(0x00FF0000, 32);  // B, G, R, unused
    layout.masks[1].Set(0x0000FF00, 32);
    layout.masks[2].Set(0x000000FF, 32);
  }

  std::size_t tableEnd = tableStart;
  if (layout.bitsPerPixel <= 8) {
    const std::uint32_t most = 1u << layout.bitsPerPixel;
    const std::uint32_t entries = colorsUsed == 0 ? most : colorsUsed;
    if (entries > most) return DecodeStatus::Failed;
    tableEnd = tableStart + entries * paletteEntryBytes;
    if (tableEnd > bytes.size()) return DecodeStatus::Failed;
    for (std::uint32_t i = 0; i < entries; ++i) {
      const std::uint8_t* entry = bytes.data() + tableStart + i * paletteEntryBytes;
      layout.palette[i] = {entry[2], entry[1], entry[0]};
    }
  }

  layout.pixelOffset = U32(bytes, 10);
  if (layout.pixelOffset < tableEnd || layout.pixelOffset >= bytes.size())
    return DecodeStatus::Failed;
  return DecodeStatus::Ok;
}

void IndexesToRow(const BmpLayout& layout, const std::uint8_t* indexes, std::uint8_t* rgb,
                  std::int64_t width) {
  for (std::int64_t x = 0; x < width; ++x, rgb += 3) {
    const auto& color = layout.palette[indexes[x]];
    rgb[0] = color[0];
    rgb[1] = color[1];
    rgb[2] = color[2];
  }
}

DecodeStatus ReadUncompressed(Bytes bytes, const BmpLayout& layout, Raster& raster) {
  const std::int64_t bits = layout.bitsPerPixel;
  const std::int64_t rowBytes = (layout.width * bits + 7) / 8;
  const std::int64_t stride = (layout.width * bits + 31) / 32 * 4;
  // The last row may lack its padding.
  const std::int64_t needed = stride * (layout.height - 1) + rowBytes;
  if (std::int64_t(bytes.size() - layout.pixelOffset) < needed) return DecodeStatus::Failed;

  std::vector<std::uint8_t> indexes(std::size_t(layout.width));
  for (std::int64_t fileRow = 0; fileRow < layout.height; ++fileRow) {
    const std::uint8_t* src = bytes.data() + layout.pixelOffset + fileRow * stride;
    const int y = int(layout.topDown ? fileRow : layout.height - 1 - fileRow);
    std::uint8_t* dst = raster.Row(y);
    switch (layout.bitsPerPixel) {
      case 1:
      case 4:
      case 8: {
        const int perByte = 8 / layout.bitsPerPixel;
        const unsigned lowMask = (1u << layout.bitsPerPixel) - 1;
        for (std::int64_t x = 0; x < layout.width; ++x) {
          const int slot = int(x % perByte);
          const int shift = 8 - layout.bitsPerPixel * (slot + 1);
          indexes[std::size_t(x)] = std::uint8_t((src[x / perByte] >> shift) & lowMask);
        }
        IndexesToRow(layout, indexes.data(), dst, layout.width);
        break;
      }
      case 24:
        SwapRedAndBlue(src, dst, layout.width);
        break;
      default: {  // 16 or 32 bits through the masks
        const std::size_t pixelBytes = std::size_t(layout.bitsPerPixel / 8);
        for (std::int64_t x = 0; x < layout.width; ++x, src += pixelBytes, dst += 3) {
          const std::uint32_t pixel =
              pixelBytes == 2 ? U16(Bytes(src, 2), 0) : U32(Bytes(src, 4), 0);
          dst[0] = layout.masks[0].Extract(pixel);
          dst[1] = layout.masks[1].Extract(pixel);
          dst[2] = layout.masks[2].Extract(pixel);
        }
        break;
      }
    }
  }
  return DecodeStatus::Ok;
}

// Runs, escapes (end of line, end of picture, delta) and absolute stretches padded to 16 bits.
// A run or stretch that passes the end of its row is clipped there, as common decoders do
// (some writers cover the row's padding); any pixel below the last row makes the file damaged.
// Pixels the stream never reaches (skipped by a delta, or after an early end of picture) keep
// palette entry 0, the background the picture was drawn on. A stream that stops without its end
// mark is taken only when every row has been ended.
DecodeStatus ReadRunLength(Bytes bytes, const BmpLayout& layout, Raster& raster) {
  const bool fourBits = layout.compression == kCompressionRle4;
  const std::int64_t width = layout.width;
  const std::int64_t height = layout.height;
  std::vector<std::uint8_t> indexes(std::size_t(width * height), 0);  // rows as stored

  std::size_t at = layout.pixelOffset;
  std::int64_t x = 0;
  std::int64_t row = 0;
  auto put = [&](std::int64_t count, auto indexAt) {
    std::uint8_t* out = indexes.data() + row * width + x;
    const std::int64_t inRow = std::min(count, width - x);
    for (std::int64_t i = 0; i < inRow; ++i) out[i] = indexAt(i);
    x += inRow;
  };
  for (;;) {
    if (bytes.size() - at < 2) {
      if (row < height) return DecodeStatus::Failed;
      break;
    }
    const std::uint8_t count = bytes[at];
    const std::uint8_t value = bytes[at + 1];
    at += 2;
    if (count > 0) {
      if (row >= height) return DecodeStatus::Failed;
      if (fourBits)
        put(count,
            [value](std::int64_t i) { return std::uint8_t(i % 2 ? value & 15 : value >> 4); });
      else
        put(count, [value](std::int64_t) { return value; });
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++row;
    } else if (value == 1) {  // end of picture
      break;
    } else if (value == 2) {  // delta: move right and up
      if (bytes.size() - at < 2) return DecodeStatus::Failed;
      x += bytes[at];
      row += bytes[at + 1];
      at += 2;
      if (x > width || row > height) return DecodeStatus::Failed;
    } else {  // absolute stretch of `value` pixels
      const std::size_t dataBytes = fourBits ? (value + 1u) / 2 : value;
      if (bytes.size() - at < dataBytes) return DecodeStatus::Failed;
      if (row >= height) return DecodeStatus::Failed;
      const std::uint8_t* data = bytes.data() + at;
      if (fourBits)
        put(value, [data](std::int64_t i) {
          return std::uint8_t(i % 2 ? data[i / 2] & 15 : data[i / 2] >> 4);
        });
      else
        put(value, [data](std::int64_t i) { return data[i]; });
      at += std::min(dataBytes + (dataBytes & 1), bytes.size() - at);
    }
  }

  for (std::int64_t fileRow = 0; fileRow < height; ++fileRow)
    IndexesToRow(layout, indexes.data() + fileRow * width, raster.Row(int(height - 1 - fileRow)),
                 width);
  return DecodeStatus::Ok;
}

}  // namespace

DecodeStatus DecodeBmp(std::span<const std::uint8_t> bytes, int maxSide, DecodedPicture& out) {
  BmpLayout layout;
  const DecodeStatus status = ReadLayout(bytes, maxSide, layout);
  if (status != DecodeStatus::Ok) return status;

  Raster raster(int(layout.width), int(layout.height));
  const bool runLength =
      layout.compression == kCompressionRle8 || layout.compression == kCompressionRle4;
  if ((runLength ? ReadRunLength(bytes, layout, raster)
                 : ReadUncompressed(bytes, layout, raster)) != DecodeStatus::Ok)
    return DecodeStatus::Failed;
  out.raster = std::move(raster);
  out.colorMapCount = 0;
  return DecodeStatus::Ok;
}

}  // namespace kanvista
