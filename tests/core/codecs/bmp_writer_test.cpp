#include "core/codecs/bmp_writer.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kanvista
