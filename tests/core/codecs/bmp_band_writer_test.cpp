/*
 * Checks a BMP writer that asks a painter for one band of rows at a time in place of holding the
 * whole picture. The file is compared byte for byte with what EncodeBmp24 makes of the same
 * picture. Refusals and failures are checked by the result and by listing the folder, which must
 * hold no partial or temporary file.
 */
#include "core/codecs/bmp_band_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/codecs/bmp_writer.h"
#include "support/temp_folder.h"

namespace kanvista {
namespace {

std::string ReadAll(const std::string& path) {
  // Binary mode keeps line-end bytes as they are; the comparison is byte for byte.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> Entries(const test::TempFolder& folder) {
  std::vector<std::string> names;
  // The order of a directory listing is unspecified, so the results are compared only with lists
  // of at most one name.
  for (const auto& entry : std::filesystem::directory_iterator(folder.FsPath()))
    names.push_back(entry.path().filename().string());
  return names;
}

// A picture whose every pixel differs: red = x, green = y, blue = x + y.
ColorValue PixelAt(int x, int y) {
  return MakeColor(std::uint8_t(x), std::uint8_t(y), std::uint8_t(x + y));
}

// The painter keeps the pointer, so the vector has to outlive it.
BmpBandPainter Gradient(std::vector<int>* bandsSeen = nullptr) {
  return [bandsSeen](BmpBand& band) {
    if (bandsSeen) bandsSeen->push_back(band.firstRow);
    for (int y = 0; y < band.rows; ++y)
      for (int x = 0; x < band.width; ++x) {
        // y counts inside the band; firstRow turns it into a picture row.
        const ColorValue c = PixelAt(x, band.firstRow + y);
        // Opaque alpha on top, then red, green and blue: the pixel at (2, 3) becomes 0xFF020305.
        band.pixels[std::size_t(y) * std::size_t(band.width) + std::size_t(x)] =
            0xFF000000u | (std::uint32_t(RedOf(c)) << 16) | (std::uint32_t(GreenOf(c)) << 8) |
            BlueOf(c);
      }
    return true;
  };
}

TEST(BmpBandWriterTest, BandsMakeTheSameFileAsTheWholePicture) {
  test::TempFolder folder;
  Raster whole(7, 10);  // 21 bytes a row: padded to 24
  for (int y = 0; y < whole.height; ++y)
    for (int x = 0; x < whole.width; ++x) whole.Set(x, y, PixelAt(x, y));
  // One row at a time, an uneven split, the exact height, and a band higher than the picture.
  for (const int bandRows : {1, 3, 10, 64}) {
    SCOPED_TRACE(bandRows);
    std::vector<int> bands;
    const std::string path = folder / "chart.bmp";
    ASSERT_EQ(WriteBandedBmp24(path, 7, 10, bandRows, Gradient(&bands)), BmpWriteResult::Ok);
    EXPECT_EQ(ReadAll(path), EncodeBmp24(whole));
    // From the bottom up, the last band short when the height is not a multiple.
    if (bandRows == 3) {
      EXPECT_EQ(bands, (std::vector<int>{7, 4, 1, 0}));
    }
  }
  EXPECT_EQ(Entries(folder), std::vector<std::string>{"chart.bmp"});
}

TEST(BmpBandWriterTest, BandsStartWhite) {
  test::TempFolder folder;
  const std::string path = folder / "white.bmp";
  ASSERT_EQ(WriteBandedBmp24(path, 3, 2, 1, [](BmpBand&) { return true; }), BmpWriteResult::Ok);
  Raster white(3, 2);
  white.Fill(kWhite);
  EXPECT_EQ(ReadAll(path), EncodeBmp24(white));
}

TEST(BmpBandWriterTest, APictureABmpCannotStateIsRefusedBeforeAnythingIsWritten) {
  // A side of 40001 makes rows of 120004 bytes and about 4.8 GB in all, more than the 32-bit size
  // field of a BMP can state.
  test::TempFolder folder;
  // 800 cells at 50 pixels and the closing outline.
  EXPECT_GT(Bmp24FileBytes(40001, 40001), kMaxBmpFileBytes);
  // 800 cells at 35 pixels: 2.35 GB, which a BMP can hold.
  EXPECT_LE(Bmp24FileBytes(28001, 28001), kMaxBmpFileBytes);
  bool drawn = false;
  EXPECT_EQ(WriteBandedBmp24(folder / "big.bmp", 40001, 40001, 16,
                             [&](BmpBand&) { return drawn = true; }),
            BmpWriteResult::TooLarge);
  EXPECT_FALSE(drawn);
  EXPECT_TRUE(Entries(folder).empty());
}

TEST(BmpBandWriterTest, AFailedDrawingLeavesTheOldFileAndNoTemporaryOne) {
  test::TempFolder folder;
  const std::string path = folder / "chart.bmp";
  { std::ofstream(path) << "old"; }
  int bands = 0;
  // Two bands succeed and the third of five fails, so the writing stops halfway.
  EXPECT_EQ(WriteBandedBmp24(path, 5, 9, 2, [&](BmpBand&) { return ++bands < 3; }),
            BmpWriteResult::Failed);
  EXPECT_EQ(ReadAll(path), "old");
  EXPECT_EQ(Entries(folder), std::vector<std::string>{"chart.bmp"});
}

TEST(BmpBandWriterTest, AFolderThatCannotBeWrittenFails) {
  test::TempFolder folder;
  EXPECT_EQ(WriteBandedBmp24(folder / "missing/chart.bmp", 5, 5, 2, Gradient()),
            BmpWriteResult::Failed);
  EXPECT_EQ(WriteBandedBmp24(folder / "empty.bmp", 0, 5, 2, Gradient()), BmpWriteResult::Failed);
  EXPECT_TRUE(Entries(folder).empty());
}

}  // namespace
}  // namespace kanvista
