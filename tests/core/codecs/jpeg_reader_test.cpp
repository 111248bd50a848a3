/*
 * Tests the JPEG decoder by encoding a small known picture in several colour layouts, decoding the
 * bytes with a limit of 800 and comparing colours within a tolerance, since the format is lossy.
 * The same picture, cut short or with its headers and data patched, then serves for most of the
 * refusals. Unlike a GIF without its trailer, a JPEG that lacks even its last byte has to be
 * refused.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/codecs/picture_codecs.h"
#include "support/case_name.h"
#include "support/jpeg_fixture.h"
#include "support/picture_bytes.h"

namespace kanvista {
namespace {

using test::AsBytes;

using test::EncodeTestJpeg;
using test::JpegKind;

// Four flat 16 x 16 quadrants, far enough apart that chroma subsampling leaves their middles
// alone: top-left, top-right, bottom-left, bottom-right.
Raster Quadrants(ColorValue a, ColorValue b, ColorValue c, ColorValue d) {
  // The size is fixed at 32 x 32, and the tests rely on it when they sample at 8 and 24.
  Raster picture(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) picture.Set(x, y, y < 16 ? (x < 16 ? a : b) : (x < 16 ? c : d));
  return picture;
}

// Built on the first call and then shared, so callers get a reference they must not change.
const Raster& Colourful() {
  static const Raster picture = Quadrants(MakeColor(220, 30, 40), MakeColor(20, 200, 60),
                                          MakeColor(30, 40, 210), MakeColor(250, 240, 10));
  return picture;
}

// JPEG is lossy: a channel may be off by a few steps.
testing::AssertionResult Near(ColorValue got, ColorValue want, int tolerance) {
  // The channels are subtracted as ints, so a difference can go below zero before abs is taken.
  const int d[3] = {std::abs(RedOf(got) - RedOf(want)), std::abs(GreenOf(got) - GreenOf(want)),
                    std::abs(BlueOf(got) - BlueOf(want))};
  // The first channel out of range ends the check, and the message gives both colours in full.
  // They are cast to int there because a byte would be printed as a character.
  for (int c : d)
    if (c > tolerance)
      return testing::AssertionFailure() << "got " << int(RedOf(got)) << "," << int(GreenOf(got))
                                         << "," << int(BlueOf(got)) << " want " << int(RedOf(want))
                                         << "," << int(GreenOf(want)) << "," << int(BlueOf(want));
  return testing::AssertionSuccess();
}

struct KindCase {
  const char* behaviour;
  JpegKind kind;
  friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.behaviour; }
};

class JpegDecodeTest : public testing::TestWithParam<KindCase> {};

TEST_P(JpegDecodeTest, GivesTheColoursInRgb) {
  const Raster& source = Colourful();
  const std::string file = EncodeTestJpeg(source, GetParam().kind);
  DecodedPicture decoded;
  ASSERT_EQ(DecodeJpeg(AsBytes(file), 800, decoded), DecodeStatus::Ok);
  // The size is asserted first because the pixels read below, up to (24, 24), must exist.
  ASSERT_EQ(decoded.raster.width, 32);
  ASSERT_EQ(decoded.raster.height, 32);
  // 8 and 24 are the middles of the quadrants, as far as possible from the edges where colours
  // blend.
  for (int y : {8, 24})
    for (int x : {8, 24}) {
      ColorValue want = source.At(x, y);
      // The grey file is expected to hold the plain mean of the channels: (220, 30, 40) gives 290
      // / 3 = 96. The usual weighted brightness would be about 88, which is outside the tolerance
      // of 6, so the two cannot be swapped.
      if (GetParam().kind == JpegKind::Grey) {
        const auto mean = std::uint8_t((RedOf(want) + GreenOf(want) + BlueOf(want)) / 3);
        want = MakeColor(mean, mean, mean);
      }
      EXPECT_TRUE(Near(decoded.raster.At(x, y), want, 6)) << "at " << x << "," << y;
    }
}

// A cut file is damaged even though the library would pad it out; no cut passes.
TEST_P(JpegDecodeTest, EveryCutFails) {
  const std::string file = EncodeTestJpeg(Colourful(), GetParam().kind);
  // Up to length 63 every cut is tried, then the step grows with the length, for example 11 bytes
  // at 640. That keeps the number of decodes small for longer files.
  for (std::size_t size = 0; size < file.size(); size += 1 + size / 64) {
    DecodedPicture decoded;
    EXPECT_EQ(DecodeJpeg(AsBytes(file.substr(0, size)), 800, decoded), DecodeStatus::Failed)
        << "cut at " << size << " of " << file.size();
  }
  DecodedPicture decoded;
  // The growing steps can jump over the last length, so it is tried on its own: here just the
  // second byte of the end marker is missing.
  EXPECT_EQ(DecodeJpeg(AsBytes(file.substr(0, file.size() - 1)), 800, decoded),
            DecodeStatus::Failed);
}

INSTANTIATE_TEST_SUITE_P(Kinds, JpegDecodeTest,
                         testing::Values(KindCase{"baseline", JpegKind::Baseline},
                                         KindCase{"progressive", JpegKind::Progressive},
                                         KindCase{"greyscale", JpegKind::Grey},
                                         KindCase{"Adobe inverted CMYK", JpegKind::AdobeCmyk},
                                         KindCase{"CMYK without the Adobe marker",
                                                  JpegKind::PlainCmyk},
                                         KindCase{"YCCK", JpegKind::Ycck}),
                         test::BehaviourName());

// Neither 17 nor 9 is a multiple of the 8-pixel block, so the last column and row come from blocks
// that are only partly used. Pixel (16, 8) is the corner where both meet. A flat colour loses
// little, hence the tighter tolerance of 3.
TEST(JpegDecodeTest, KeepsAnOddSize) {
  Raster picture(17, 9);
  picture.Fill(MakeColor(90, 120, 150));
  DecodedPicture decoded;
  ASSERT_EQ(DecodeJpeg(AsBytes(EncodeTestJpeg(picture, JpegKind::Baseline)), 800, decoded),
            DecodeStatus::Ok);
  EXPECT_EQ(decoded.raster.width, 17);
  EXPECT_EQ(decoded.raster.height, 9);
  EXPECT_TRUE(Near(decoded.raster.At(16, 8), MakeColor(90, 120, 150), 3));
}

struct BadCase {
  const char* behaviour;
  std::string (*file)();
  // Most cases expect Failed and leave this out; only those over the size limit name a status.
  DecodeStatus status = DecodeStatus::Failed;
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.behaviour; }
};

class JpegRefusalTest : public testing::TestWithParam<BadCase> {};

// As well as the status, this checks that no partly decoded rows are handed back.
TEST_P(JpegRefusalTest, GivesTheStatus) {
  DecodedPicture decoded;
  EXPECT_EQ(DecodeJpeg(AsBytes(GetParam().file()), 800, decoded), GetParam().status);
  EXPECT_TRUE(decoded.raster.Empty());
}

// A valid 32 x 32 file; patching its header to another size leaves the data for 32 x 32 in place.
std::string Small() { return EncodeTestJpeg(Colourful(), JpegKind::Baseline); }

// A claimed 64 x 64 is within the limit but the data runs out, so it is Failed. A claimed 30000 x
// 30000 must be TooLarge although its data is short too, so the size has to be judged before the
// data. The files 801 wide or high are really encoded at that size, one pixel past the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegRefusalTest,
    testing::Values(
        BadCase{"an empty file", [] { return std::string(); }},
        BadCase{"text", [] { return std::string(300, 'x'); }},
        BadCase{"only the start marker", [] { return std::string("\xFF\xD8"); }},
        BadCase{"the headers without a scan",
                [] { return Small().substr(0, test::JpegFrameHeaderAt(Small()) + 19); }},
        BadCase{"zero width", [] { return test::WithJpegSize(Small(), 0, 32); }},
        BadCase{"zero height", [] { return test::WithJpegSize(Small(), 32, 0); }},
        BadCase{"a size larger than the data", [] { return test::WithJpegSize(Small(), 64, 64); }},
        BadCase{"entropy data overwritten by a marker",
                [] {
                  std::string file = Small();
                  // 0xFF 0xD9 is the end-of-image marker. Written here it ends the picture early
                  // with 38 bytes still to come, while the file keeps its length and its real end
                  // marker, so checking the last bytes alone would not notice.
                  file[file.size() - 40] = char(0xFF);
                  file[file.size() - 39] = char(0xD9);
                  return file;
                }},
        BadCase{"192 scans", [] { return EncodeTestJpeg(Colourful(), JpegKind::ManyScans); }},
        BadCase{"801 pixels wide",
                [] { return EncodeTestJpeg(Raster(801, 8), JpegKind::Baseline); },
                DecodeStatus::TooLarge},
        BadCase{"801 pixels high",
                [] { return EncodeTestJpeg(Raster(8, 801), JpegKind::Baseline); },
                DecodeStatus::TooLarge},
        BadCase{"a header claiming 30000 square",
                [] { return test::WithJpegSize(Small(), 30000, 30000); }, DecodeStatus::TooLarge}),
    test::BehaviourName());

}  // namespace
}  // namespace kanvista
