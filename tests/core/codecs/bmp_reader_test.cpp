/*
 * Checks the BMP decoder against files built in memory from a set of header fields, a palette,
 * masks and pixel bytes. Good cases are decoded and compared pixel by pixel from the top row, then
 * decoded again at every shorter length. Bad cases must give the stated status and leave the
 * picture empty. The small builders make a valid file first, and a case then changes only the
 * field it is about, so that a refusal has one cause.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/codecs/picture_codecs.h"
#include "support/bmp_fixture.h"
#include "support/case_name.h"
#include "support/picture_bytes.h"

namespace kanvista {
namespace {

using test::AsBytes;
using test::PixelsOf;

using test::BmpFields;
using test::MakeBmp;

constexpr ColorValue kRed = MakeColor(255, 0, 0);
constexpr ColorValue kGreen = MakeColor(0, 255, 0);
constexpr ColorValue kBlue = MakeColor(0, 0, 255);
constexpr ColorValue kMagenta = MakeColor(255, 0, 255);

// Takes the fields by value, so the change is made to a copy and the result can be nested in
// another builder.
BmpFields With(BmpFields fields, const std::function<void(BmpFields&)>& change) {
  change(fields);
  return fields;
}

// 2 x 2, 24 bits, bottom-up: red, green on the bottom row; blue, white on the top row.
BmpFields TwoByTwo() {
  BmpFields f;
  f.width = 2;
  f.height = 2;
  // Bytes run blue, green, red. Two pixels take 6 bytes and each row is padded to 8, hence the two
  // zeros after every second pixel.
  f.pixels = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
  return f;
}

BmpFields Indexed(int bits, std::vector<ColorValue> palette, std::int32_t width,
                  std::int32_t height, std::vector<std::uint8_t> pixels) {
  BmpFields f;
  f.bitsPerPixel = std::uint16_t(bits);
  f.width = width;
  f.height = height;
  // Counted before the palette is moved away on the next line; the other way round the count could
  // come out as zero.
  f.colorsUsed = std::uint32_t(palette.size());
  f.palette = std::move(palette);
  f.pixels = std::move(pixels);
  return f;
}

BmpFields RunLength(int compression, std::int32_t width, std::int32_t height,
                    std::vector<std::uint8_t> stream) {
  // Compression 1 is RLE8 and needs 8 bits, 2 is RLE4 and needs 4. In the streams index 0 is
  // white, 1 red, 2 green and 3 blue; pixels that a delta or an early end skips are expected to be
  // white.
  BmpFields f = Indexed(compression == 1 ? 8 : 4, {kWhite, kRed, kGreen, kBlue}, width, height,
                        std::move(stream));
  f.compression = std::uint32_t(compression);
  return f;
}

BmpFields Masked(std::uint32_t headerBytes, int bits, std::vector<std::uint32_t> masks,
                 std::vector<std::uint8_t> pixels, std::int32_t width = 1) {
  BmpFields f;
  f.headerBytes = headerBytes;
  f.bitsPerPixel = std::uint16_t(bits);
  // Compression 3 means that masks say where the channels lie. With a 40-byte header they follow
  // it, with 108 or 124 bytes they are part of it.
  f.compression = 3;
  f.width = width;
  f.masks = std::move(masks);
  f.pixels = std::move(pixels);
  return f;
}

std::vector<ColorValue> RampWithRedAt5() {
  std::vector<ColorValue> palette;
  for (int i = 0; i < 256; ++i) palette.push_back(MakeColor(std::uint8_t(i), std::uint8_t(i), 0));
  // In all the other entries red equals green, so pure red is found only at index 5. A palette
  // read with the wrong entry size or start would give another colour.
  palette[5] = kRed;
  return palette;
}

// Pixels from the top as runs of (count, colour).
std::vector<ColorValue> RowsOf(const std::vector<std::pair<int, ColorValue>>& runs) {
  std::vector<ColorValue> pixels;
  // Keeps long rows short to write: {36, G}, {34, B} is one row of 70 pixels.
  for (const auto& [count, color] : runs) pixels.insert(pixels.end(), std::size_t(count), color);
  return pixels;
}

struct GoodCase {
  const char* behaviour;
  BmpFields fields;
  int width;
  int height;
  // Listed from the top although most of the files store the bottom row first.
  std::vector<ColorValue> pixels;  // rows from the top
  friend void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.behaviour; }
};

class BmpDecodeTest : public testing::TestWithParam<GoodCase> {};

TEST_P(BmpDecodeTest, GivesThePixelsFromTheTop) {
  const GoodCase& c = GetParam();
  const std::string file = MakeBmp(c.fields);
  DecodedPicture decoded;
  // 800 is the longest side the decoder may accept here.
  ASSERT_EQ(DecodeBmp(AsBytes(file), 800, decoded), DecodeStatus::Ok);
  EXPECT_EQ(decoded.raster.width, c.width);
  EXPECT_EQ(decoded.raster.height, c.height);
  EXPECT_EQ(PixelsOf(decoded.raster), c.pixels);
}

// A cut file either fails or, where only padding or the end mark is missing, gives the whole
// picture; it never reads past what it was given (the sanitizers watch).
TEST_P(BmpDecodeTest, EveryCutFailsOrKeepsThePicture) {
  const std::string file = MakeBmp(GetParam().fields);
  for (std::size_t size = 0; size < file.size(); ++size) {
    // Each cut is copied into a vector of exactly its size, so that a read past the end leaves the
    // allocation and the sanitizers can see it. A view into the full file would hide it.
    const std::vector<std::uint8_t> cut(file.begin(), file.begin() + std::ptrdiff_t(size));
    DecodedPicture decoded;
    const DecodeStatus status = DecodeBmp(cut, 800, decoded);
    // Success is allowed only with the complete picture: a cut that loses pixels must not come
    // back as Ok with gaps.
    if (status == DecodeStatus::Ok)
      EXPECT_EQ(PixelsOf(decoded.raster), GetParam().pixels) << "cut at " << size;
    else
      EXPECT_EQ(status, DecodeStatus::Failed) << "cut at " << size;
  }
}

const ColorValue W = kWhite, K = kBlack, R = kRed, G = kGreen, B = kBlue;

// The bytes can be traced by hand. In the one-bit case 0x20 is 001, black, black, white, for the
// bottom row, and 0xA0 is 101 for the top one. In RLE4 the pair 5, 0x12 repeats 1, 2 and gives
// red, green, red, green, red. The ten-bit pixel is 0x3FF80001: red 0x3FF becomes 255, green 0x200
// becomes 0x80 and blue 1 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BmpDecodeTest,
    testing::Values(
        GoodCase{"one bit rows are padded to four bytes",
                 Indexed(1, {K, W}, 3, 2, {0x20, 0, 0, 0, 0xA0, 0, 0, 0}),
                 3,
                 2,
                 {W, K, W, K, K, W}},
        GoodCase{"four bits take the high nibble first",
                 Indexed(4, {R, G, B}, 3, 1, {0x20, 0x10, 0, 0}),
                 3,
                 1,
                 {B, R, G}},
        GoodCase{"an index past a short palette is black",
                 Indexed(8, {R, G}, 2, 1, {1, 7, 0, 0}),
                 2,
                 1,
                 {G, K}},
        GoodCase{"the full palette is read when none is counted",
                 With(Indexed(8, RampWithRedAt5(), 1, 1, {5, 0, 0, 0}),
                      [](auto& f) { f.colorsUsed = 0; }),
                 1,
                 1,
                 {R}},
        GoodCase{"24 bits are stored bottom-up", TwoByTwo(), 2, 2, {B, W, R, G}},
        GoodCase{"a negative height stores rows top-down",
                 With(TwoByTwo(), [](auto& f) { f.height = -2; }),
                 2,
                 2,
                 {R, G, B, W}},
        GoodCase{"16 bits without masks are 5-5-5",
                 With(BmpFields{},
                      [](auto& f) {
                        f.bitsPerPixel = 16;
                        f.width = 2;
                        // Low byte first: 0x7C00 is red 31, widened to 255, and 0x0010 is blue 16.
                        // Scaled, 16 * 255 / 31 is 131.6, so 132 is expected; a plain shift by
                        // three bits would give 128.
                        f.pixels = {0x00, 0x7C, 0x10, 0x00};
                      }),
                 2,
                 1,
                 {R, MakeColor(0, 0, 132)}},
        GoodCase{"16-bit masks follow the info header",
                 Masked(40, 16, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07, 0x1F, 0xF8}, 2),
                 2,
                 1,
                 {G, kMagenta}},
        GoodCase{"four-bit channels widen to full range",
                 Masked(40, 16, {0x0F00, 0x00F0, 0x000F}, {0x8F, 0x00, 0, 0}),
                 1,
                 1,
                 {MakeColor(0, 136, 255)}},
        GoodCase{"32 bits without masks are B G R and an unused byte",
                 With(BmpFields{},
                      [](auto& f) {
                        f.bitsPerPixel = 32;
                        // The fourth byte is 0xFF and must not reach the colour.
                        f.pixels = {0x10, 0x20, 0x30, 0xFF};
                      }),
                 1,
                 1,
                 {MakeColor(0x30, 0x20, 0x10)}},
        GoodCase{"V4 masks sit inside the header",
                 Masked(108, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, {0x10, 0x20, 0x30, 0x40}),
                 1,
                 1,
                 {MakeColor(0x10, 0x20, 0x30)}},
        GoodCase{"ten-bit channels keep their top eight bits",
                 Masked(124, 32, {0x3FF00000, 0x000FFC00, 0x000003FF}, {0x01, 0x00, 0xF8, 0x3F}),
                 1,
                 1,
                 {MakeColor(255, 0x80, 0)}},
        GoodCase{"V5 header without compression ignores its masks",
                 With(BmpFields{},
                      [](auto& f) {
                        f.headerBytes = 124;
                        // These masks would put red in the first byte and give (1, 2, 3). As the
                        // compression is left unset, the bytes count as blue, green, red and give
                        // (3, 2, 1).
                        f.masks = {0xFF, 0xFF00, 0xFF0000};
                        f.pixels = {1, 2, 3, 0};
                      }),
                 1,
                 1,
                 {MakeColor(3, 2, 1)}},
        GoodCase{"the core header has three-byte palette entries",
                 With(Indexed(8, RampWithRedAt5(), 1, 1, {5, 0, 0, 0}),
                      [](auto& f) { f.headerBytes = 12; }),
                 1,
                 1,
                 {R}},
        GoodCase{"the core header at 24 bits",
                 With(TwoByTwo(), [](auto& f) { f.headerBytes = 12; }),
                 2,
                 2,
                 {B, W, R, G}},
        GoodCase{"RLE8 runs, stretches, deltas and an early end",
                 RunLength(1, 4, 3, {4, 1, 0, 0,                    // bottom row: four of red
                                     0, 3, 2, 3, 2, 0, 1, 1, 0, 0,  // stretch of 3, padded; one red
                                     0, 2, 2, 0, 1, 3, 0, 1}),      // two right, one blue, end
                 4,
                 3,
                 {W, W, B, W, G, B, G, R, R, R, R, R}},
        GoodCase{"RLE4 runs alternate their two nibbles",
                 RunLength(2, 5, 2, {5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 2, 0x33, 0, 1}),
                 5,
                 2,
                 {B, R, G, B, B, R, G, R, G, R}},
        GoodCase{"RLE4 stretch of three bytes is padded to four",
                 RunLength(2, 6, 1, {0, 5, 0x12, 0x31, 0x20, 0, 1, 0x11, 0, 1}),
                 6,
                 1,
                 {R, G, B, R, G, R}},
        GoodCase{"RLE that ends its last row needs no end mark",
                 RunLength(1, 2, 1, {2, 1, 0, 0}),
                 2,
                 1,
                 {R, R}},
        GoodCase{"a run past the end of its row is clipped",
                 RunLength(1, 2, 1, {3, 1, 0, 1}),
                 2,
                 1,
                 {R, R}},
        GoodCase{"a four-bit run past the end of its row is clipped",
                 RunLength(2, 3, 1, {4, 0x12, 0, 1}),
                 3,
                 1,
                 {R, G, R}},
        GoodCase{"a stretch past the end of its row is clipped",
                 RunLength(1, 2, 1, {0, 3, 1, 2, 3, 0, 0, 1}),
                 2,
                 1,
                 {R, G}},
        GoodCase{"runs covering the row padding are clipped row by row",
                 RunLength(1, 70, 2, {72, 1, 0, 0, 36, 2, 36, 3, 0, 1}), 70, 2,
                 RowsOf({{36, G}, {34, B}, {70, R}})}),
    test::BehaviourName());

struct BadCase {
  const char* behaviour;
  std::string file;
  // Failed is the usual outcome; cases refused for their size name TooLarge instead.
  DecodeStatus status = DecodeStatus::Failed;
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.behaviour; }
};

class BmpRefusalTest : public testing::TestWithParam<BadCase> {};

TEST_P(BmpRefusalTest, GivesTheStatus) {
  DecodedPicture decoded;
  EXPECT_EQ(DecodeBmp(AsBytes(GetParam().file), 800, decoded), GetParam().status);
  // A refusal must not leave a partly decoded picture behind.
  EXPECT_TRUE(decoded.raster.Empty());
}

std::string Bmp(const BmpFields& fields) { return MakeBmp(fields); }
// Lambdas reach this overload and start from the valid 2 x 2 picture, so a case needs to name only
// what it spoils.
std::string Bmp(const std::function<void(BmpFields&)>& change) {
  return MakeBmp(With(TwoByTwo(), change));
}
std::string Cut(std::string file, std::size_t keep) { return file.substr(0, keep); }

// Several cases sit just past a limit. Dropping 3 bytes takes the two padding bytes of the last
// row and one byte of a pixel. A pixel offset of 14 + 40 + 4 leaves room for one palette entry of
// two. Keeping 60 bytes ends inside the second mask, as the masks start at 54. INT32_MIN has no
// positive counterpart in 32 bits, so the height cannot simply be negated.
INSTANTIATE_TEST_SUITE_P(
    Cases, BmpRefusalTest,
    testing::Values(
        BadCase{"an empty file", ""}, BadCase{"only the file header", Cut(Bmp(TwoByTwo()), 14)},
        BadCase{"a header cut short", Cut(Bmp(TwoByTwo()), 40)},
        BadCase{"another signature", "BA" + Bmp(TwoByTwo()).substr(2)},
        BadCase{"text", std::string(200, 'x')},
        BadCase{"the OS/2 2.x header", Bmp([](auto& f) { f.headerBytes = 64; })},
        BadCase{"an unknown header size", Bmp([](auto& f) { f.headerBytes = 20; })},
        BadCase{"two bits per pixel", Bmp([](auto& f) { f.bitsPerPixel = 2; })},
        BadCase{"no bits per pixel", Bmp([](auto& f) { f.bitsPerPixel = 0; })},
        BadCase{"JPEG inside", Bmp([](auto& f) { f.compression = 4; })},
        BadCase{"PNG inside", Bmp([](auto& f) { f.compression = 5; })},
        BadCase{"an unknown compression", Bmp([](auto& f) { f.compression = 9; })},
        BadCase{"RLE8 at four bits",
                Bmp(With(RunLength(1, 2, 1, {2, 1, 0, 1}), [](auto& f) { f.bitsPerPixel = 4; }))},
        BadCase{"bit fields at 24 bits", Bmp([](auto& f) {
                  // Masks belong to 16 and 32 bits; here they are well formed, so only the 24-bit
                  // depth can be the cause of the refusal.
                  f.compression = 3;
                  f.masks = {0xFF0000, 0xFF00, 0xFF};
                })},
        BadCase{"no planes", Bmp([](auto& f) { f.planes = 0; })},
        BadCase{"zero width", Bmp([](auto& f) { f.width = 0; })},
        BadCase{"zero height", Bmp([](auto& f) { f.height = 0; })},
        BadCase{"negative width", Bmp([](auto& f) { f.width = -2; })},
        BadCase{"the lowest height", Bmp([](auto& f) { f.height = INT32_MIN; }),
                DecodeStatus::TooLarge},
        BadCase{"top-down RLE",
                Bmp(With(RunLength(1, 2, 1, {2, 1, 0, 1}), [](auto& f) { f.height = -1; }))},
        BadCase{"more palette entries than the bits allow",
                Bmp(With(Indexed(8, RampWithRedAt5(), 1, 1, {5, 0, 0, 0}),
                         [](auto& f) { f.colorsUsed = 257; }))},
        BadCase{"a palette running into the pixels",
                Bmp(With(Indexed(8, {R, G}, 2, 1, {1, 0, 0, 0}),
                         [](auto& f) { f.pixelOffset = 14 + 40 + 4; }))},
        BadCase{"a palette running past the end",
                Bmp(With(Indexed(8, {R, G}, 2, 1, {}), [](auto& f) { f.colorsUsed = 200; }))},
        BadCase{"pixels past the end", Bmp([](auto& f) { f.pixelOffset = 10000; })},
        BadCase{"pixels inside the header", Bmp([](auto& f) { f.pixelOffset = 20; })},
        BadCase{"rows cut short", Bmp([](auto& f) { f.pixels.resize(f.pixels.size() - 3); })},
        BadCase{"masks cut off", Cut(Bmp(Masked(40, 16, {0xF800, 0x07E0, 0x1F}, {0, 0})), 60)},
        BadCase{"an empty mask", Bmp(Masked(40, 16, {0xF800, 0, 0x1F}, {0, 0, 0, 0}))},
        BadCase{"a mask with a gap", Bmp(Masked(40, 16, {0xF0F0, 0x0F00, 0x000F}, {0, 0, 0, 0}))},
        BadCase{"a mask wider than the pixel",
                Bmp(Masked(40, 16, {0x1F0000, 0x07E0, 0x001F}, {0, 0, 0, 0}))},
        BadCase{"a clipped run still may not pass the last row",
                Bmp(RunLength(1, 2, 1, {3, 1, 0, 0, 1, 1, 0, 1}))},
        BadCase{"a delta past the picture", Bmp(RunLength(1, 2, 2, {0, 2, 5, 0, 0, 1}))},
        BadCase{"a delta below the picture", Bmp(RunLength(1, 2, 2, {0, 2, 0, 3, 0, 1}))},
        BadCase{"pixels after the last row", Bmp(RunLength(1, 2, 1, {2, 1, 0, 0, 1, 1, 0, 1}))},
        BadCase{"a stream that stops before its last row", Bmp(RunLength(1, 2, 2, {2, 1, 0, 0}))},
        BadCase{"a stretch cut off", Bmp(RunLength(1, 4, 1, {0, 4, 1, 2}))},
        BadCase{"a delta cut off", Bmp(RunLength(1, 4, 1, {0, 2}))},
        BadCase{"801 pixels wide", Bmp([](auto& f) { f.width = 801; }), DecodeStatus::TooLarge},
        BadCase{"801 pixels high", Bmp([](auto& f) { f.height = 801; }), DecodeStatus::TooLarge},
        BadCase{"801 rows top-down", Bmp([](auto& f) { f.height = -801; }), DecodeStatus::TooLarge},
        BadCase{"30000 square without its pixels", Bmp([](auto& f) {
                  // The pixels are missing as well, yet TooLarge is expected: the size has to be
                  // judged before the length of the data.
                  f.width = f.height = 30000;
                  f.pixels.clear();
                }),
                DecodeStatus::TooLarge}),
    test::BehaviourName());

}  // namespace
}  // namespace kanvista
