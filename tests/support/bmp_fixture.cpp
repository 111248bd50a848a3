/*
 * Builds BMP files in memory from loose field values without checking them against each other.
 * MakeBmp collects the info header, masks and palette in one string first, because the file header
 * in front of them needs its length.
 */
#include "bmp_fixture.h"

#include <algorithm>

namespace kanvista::test {
namespace {

// Lowest byte first; bytes above the count are dropped, so -2 in a 2-byte field becomes FE FF.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string MakeBmp(const BmpFields& f) {
  std::string header;
  if (f.headerBytes == 12) {
    PutLe(header, 12, 4);
    PutLe(header, std::uint32_t(f.width), 2);
    PutLe(header, std::uint32_t(f.height), 2);
    PutLe(header, f.planes, 2);
    PutLe(header, f.bitsPerPixel, 2);
  } else {
    PutLe(header, f.headerBytes, 4);
    PutLe(header, std::uint32_t(f.width), 4);
    PutLe(header, std::uint32_t(f.height), 4);
    PutLe(header, f.planes, 2);
    PutLe(header, f.bitsPerPixel, 2);
    PutLe(header, f.compression, 4);
    PutLe(header, std::uint32_t(f.pixels.size()), 4);
    PutLe(header, 2835, 4);  // 72 dpi
    PutLe(header, 2835, 4);
    PutLe(header, f.colorsUsed, 4);
    PutLe(header, 0, 4);
    // These masks follow the header and are not counted in its stated size.
    if (f.headerBytes <= 40) {
      for (std::uint32_t mask : f.masks) PutLe(header, mask, 4);
    } else {
      // A 52-byte header has room for (52 - 40) / 4 = 3 masks, a 56-byte one for 4.
      const std::size_t maskSlots = std::min<std::size_t>(4, (f.headerBytes - 40) / 4);
      for (std::size_t i = 0; i < maskSlots; ++i)
        PutLe(header, i < f.masks.size() ? f.masks[i] : 0, 4);
      // The rest (colour space, end points, gamma, V5 profile fields) stays zero.
      while (header.size() < f.headerBytes) header.push_back('\0');
    }
  }
  for (ColorValue color : f.palette) {
    header.push_back(char(BlueOf(color)));
    header.push_back(char(GreenOf(color)));
    header.push_back(char(RedOf(color)));
    if (f.headerBytes != 12) header.push_back('\0');
  }

  // `header` already includes the palette here: 14 + 40 + 8 = 62 for two colours.
  const std::uint32_t offset = f.pixelOffset.value_or(std::uint32_t(14 + header.size()));
  std::string out = "BM";
  PutLe(out, std::uint32_t(14 + header.size() + f.pixels.size()), 4);
  PutLe(out, 0, 4);
  PutLe(out, offset, 4);
  out += header;
  out.append(f.pixels.begin(), f.pixels.end());
  return out;
}

std::string TwoColourBmp() {
  BmpFields f;
  f.bitsPerPixel = 1;
  f.width = 3;
  f.height = 2;
  f.palette = {kBlack, kWhite};
  // Each row is padded to 4 bytes and the bottom one comes first: 0x20 is 001, black black white;
  // 0xA0 is 101, white black white.
  f.pixels = {0x20, 0, 0, 0, 0xA0, 0, 0, 0};
  return MakeBmp(f);
}

}  // namespace kanvista::test
