#include "core/codecs/bmp_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/codecs/picture_codecs.h"
#include "core/reduction/color_reduction.h"

namespace kanvista {
namespace {

TEST(BmpWriterTest, AnIndexedPictureIsWrittenAsItsColoursWithPaddedRows) {
  // Five pixels a row leave one byte of padding; three rows show the bottom-up order.
  IndexedPicture indexed;
  indexed.width = 5;
  indexed.height = 3;
  indexed.palette = {MakeColor(10, 20, 30), MakeColor(250, 0, 5), MakeColor(0, 0, 0)};
  indexed.indexes = {0, 1, 2, 1, 0, 2, 2, 2, 2, 2, 1, 0, 1, 0, 1};
  const std::string bytes =
      EncodeIndexedBmp24(indexed.width, indexed.height, indexed.palette, indexed.indexes);
  EXPECT_EQ(bytes, EncodeBmp24(ToRaster(indexed)));
  EXPECT_EQ(bytes.size(), 54u + 3 * 16);

  DecodedPicture decoded;
  ASSERT_EQ(
      DecodeBmp({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, 800, decoded),
      DecodeStatus::Ok);
  EXPECT_EQ(decoded.raster, ToRaster(indexed));
}

// Widths 1 to 17 take every padding (0 to 3 bytes), a row's last pixel alone or after others,
// and rows copied five pixels at a time with every remainder: each pixel lands at its own three
// bytes, the padding stays zero, and the reader gives the picture back, also from a file whose
// last row lacks its padding (nothing is read past the bytes given).
TEST(BmpWriterTest, EveryWidthKeepsItsPixelsAndZeroPadding) {
  for (int width = 1; width <= 17; ++width) {
    SCOPED_TRACE(width);
    IndexedPicture indexed;
    indexed.width = width;
    indexed.height = 3;
    for (int i = 0; i < width * 3; ++i) {
      indexed.palette.push_back(
          MakeColor(std::uint8_t(40 + i), std::uint8_t(100 + 2 * i), std::uint8_t(200 - 3 * i)));
      indexed.indexes.push_back(std::uint8_t(i));
    }
    const Raster picture = ToRaster(indexed);
    const std::string bytes = EncodeBmp24(picture);
    EXPECT_EQ(EncodeIndexedBmp24(width, 3, indexed.palette, indexed.indexes), bytes);

    const std::size_t rowBytes = (std::size_t(width) * 3 + 3) / 4 * 4;
    ASSERT_EQ(bytes.size(), 54 + 3 * rowBytes);
    for (int y = 0; y < 3; ++y) {
      const char* row = bytes.data() + 54 + std::size_t(2 - y) * rowBytes;  // bottom-up
      for (int x = 0; x < width; ++x) {
        const ColorValue color = picture.At(x, y);
        EXPECT_EQ(std::uint8_t(row[3 * x]), BlueOf(color));
        EXPECT_EQ(std::uint8_t(row[3 * x + 1]), GreenOf(color));
        EXPECT_EQ(std::uint8_t(row[3 * x + 2]), RedOf(color));
      }
      for (std::size_t pad = std::size_t(width) * 3; pad < rowBytes; ++pad)
        EXPECT_EQ(row[pad], 0) << "row " << y << " byte " << pad;
    }

    DecodedPicture decoded;
    ASSERT_EQ(DecodeBmp({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, 800,
                        decoded),
              DecodeStatus::Ok);
    EXPECT_EQ(decoded.raster, picture);
    const std::vector<std::uint8_t> unpadded(bytes.begin(),
                                             bytes.end() - std::ptrdiff_t(rowBytes - 3 * width));
    ASSERT_EQ(DecodeBmp(unpadded, 800, decoded), DecodeStatus::Ok);
    EXPECT_EQ(decoded.raster, picture);
  }
}

// The 8-bit file holds the palette as its table and the indexes as its rows, padded to four
// bytes; the reader gives the same picture as from the 24-bit file.
TEST(BmpWriterTest, AnEightBitFileHoldsThePaletteAndTheIndexes) {
  struct Case {
    const char* behaviour;
    int width;
    int height;
    int entries;
  };
  for (const Case& c :
       {Case{"one pixel, one entry", 1, 1, 1},
        Case{"three bytes of padding, a few entries", 5, 3, 4},
        Case{"no padding, a full table", 4, 70, 256}, Case{"two bytes of padding", 2, 2, 3}}) {
    SCOPED_TRACE(c.behaviour);
    IndexedPicture indexed;
    indexed.width = c.width;
    indexed.height = c.height;
    for (int i = 0; i < c.entries; ++i)
      indexed.palette.push_back(MakeColor(std::uint8_t(i), std::uint8_t(255 - i), 7));
    for (int i = 0; i < c.width * c.height; ++i)
      indexed.indexes.push_back(std::uint8_t((i * 7) % c.entries));
    const std::string bytes =
        EncodeIndexedBmp8(c.width, c.height, indexed.palette, indexed.indexes);

    const std::size_t rowBytes = (std::size_t(c.width) + 3) / 4 * 4;
    EXPECT_EQ(bytes.size(), 54 + 4 * std::size_t(c.entries) + rowBytes * std::size_t(c.height));
    EXPECT_EQ(std::uint8_t(bytes[28]), 8);  // bits per pixel
    EXPECT_EQ(std::uint8_t(bytes[46]), std::uint8_t(c.entries));
    EXPECT_EQ(std::uint8_t(bytes[47]), c.entries >> 8);
    DecodedPicture decoded;
    ASSERT_EQ(DecodeBmp({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, 800,
                        decoded),
              DecodeStatus::Ok);
    EXPECT_EQ(decoded.raster, ToRaster(indexed));
  }
}

}  // namespace
}  // namespace kanvista
