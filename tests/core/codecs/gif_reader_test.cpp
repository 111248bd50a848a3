/*
 * Tests the GIF decoder by building small files in memory, decoding them with a limit of 800 and
 * comparing status, pixels and colour map count with values worked out by hand. A case starts as a
 * frame of colour indexes, passes through helpers that add a map, a transparent index or a
 * control, and is placed on a screen that the fixture encodes to bytes. Pictures that should
 * decode are also cut at shorter lengths, to show that a truncated file never yields a wrong
 * picture. Refusals start from one good file and damage its bytes, because the encoder is given
 * only consistent descriptions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/codecs/picture_codecs.h"
#include "support/case_name.h"
#include "support/gif_fixture.h"
#include "support/picture_bytes.h"

namespace kanvista {
namespace {

using test::AsBytes;
using test::PixelsOf;

using test::EncodeTestGif;
using test::GifFields;
using test::GifFrameSpec;

// One-letter names let the expected pixels below be read as a picture, row by row.
constexpr ColorValue K = kBlack, W = kWhite;
constexpr ColorValue R = MakeColor(255, 0, 0), G = MakeColor(0, 255, 0), B = MakeColor(0, 0, 255);
constexpr ColorValue Y = MakeColor(255, 255, 0), C = MakeColor(0, 255, 255);

// Indexes run left to right and top to bottom, width times height of them, and point into the
// frame's local map if it has one, else into the global map. What is not set here keeps the
// default of GifFrameSpec until one of the With helpers changes it.
GifFrameSpec Frame(int left, int top, int width, int height, std::vector<std::uint8_t> indexes) {
  GifFrameSpec frame;
  frame.left = left;
  frame.top = top;
  frame.width = width;
  frame.height = height;
  frame.indexes = std::move(indexes);
  return frame;
}

GifFields Screen(int width, int height, std::vector<ColorValue> globalMap,
                 std::vector<GifFrameSpec> frames, int background = 0) {
  // The background is the last parameter so that it can be left out, but it is the fourth field of
  // GifFields. The order in these braces has to follow the struct.
  return {width, height, std::move(globalMap), background, std::move(frames)};
}

// A map of `count` entries that starts with the given colours and goes on in greys.
std::vector<ColorValue> MapOf(int count, std::vector<ColorValue> first) {
  // Starting at the number of given colours makes each grey equal to its own index: in MapOf(8,
  // {K, Y}) entry 4 is (4, 4, 4), so an expected pixel tells which entry was used. If `first`
  // already has `count` entries or more, it comes back unchanged.
  for (int i = int(first.size()); i < count; ++i)
    first.push_back(MakeColor(std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)));
  return first;
}

// Index 0 is black, 1 red, 2 green and 3 blue in the cases that use this map.
const std::vector<ColorValue> kFour = {K, R, G, B};

// GIF stores interlaced rows in four passes: rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5 and
// 7. Nine is the smallest height at which the first pass has a second row. Since every row has its
// own colour, a misplaced row shows up. Nine colours need a map of 16, as a GIF map holds a power
// of two, hence the seven filler entries and the expected count of 16.
GifFields Interlaced() {
  // Nine rows, row y of index y: the four passes come back in order.
  std::vector<std::uint8_t> indexes;
  for (std::uint8_t y = 0; y < 9; ++y) indexes.push_back(y);
  GifFrameSpec frame = Frame(0, 0, 1, 9, indexes);
  frame.interlaced = true;
  return Screen(1, 9,
                {K, R, G, B, W, Y, C, MakeColor(1, 2, 3), MakeColor(4, 5, 6), 0, 0, 0, 0, 0, 0, 0},
                {frame});
}

// `pixels` lists the whole screen row by row, including what the frame does not cover, so it needs
// width times height entries.
struct GoodCase {
  const char* behaviour;
  GifFields fields;
  int width, height;
  std::vector<ColorValue> pixels;
  int colorMapCount;
  // GoogleTest finds this through the argument type and prints the sentence in failure messages
  // instead of the raw bytes of the struct.
  friend void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.behaviour; }
};

class GifDecodeTest : public testing::TestWithParam<GoodCase> {};

TEST_P(GifDecodeTest, DrawsTheFirstFrameOnItsScreen) {
  const GoodCase& c = GetParam();
  DecodedPicture decoded;
  // ASSERT rather than EXPECT, since the raster is only worth comparing once decoding has
  // succeeded.
  ASSERT_EQ(DecodeGif(AsBytes(EncodeTestGif(c.fields)), 800, decoded), DecodeStatus::Ok);
  EXPECT_EQ(decoded.raster.width, c.width);
  EXPECT_EQ(decoded.raster.height, c.height);
  EXPECT_EQ(PixelsOf(decoded.raster), c.pixels);
  EXPECT_EQ(decoded.colorMapCount, c.colorMapCount);
}

// A cut file fails unless only the trailer is missing; the sanitizers watch the reads.
TEST_P(GifDecodeTest, EveryCutFailsOrKeepsThePicture) {
  const std::string file = EncodeTestGif(GetParam().fields);
  // The loop stops before the full length, which the test above covers. Its last round leaves out
  // just the one-byte trailer.
  for (std::size_t size = 0; size < file.size(); ++size) {
    DecodedPicture decoded;
    const DecodeStatus status = DecodeGif(AsBytes(file.substr(0, size)), 800, decoded);
    // Success is allowed at any length as long as the pixels are right. This matters for the case
    // with two frames, where a cut after the first frame can leave a complete picture.
    if (status == DecodeStatus::Ok)
      EXPECT_EQ(PixelsOf(decoded.raster), GetParam().pixels) << "cut at " << size;
    else
      EXPECT_EQ(status, DecodeStatus::Failed) << "cut at " << size;
  }
}

// This helper and the next take the frame by value and return it, so they can be nested around
// Frame without changing a shared one.
GifFrameSpec WithTransparent(GifFrameSpec frame, int index) {
  frame.transparentIndex = index;
  return frame;
}
GifFrameSpec WithLocalMap(GifFrameSpec frame, std::vector<ColorValue> map) {
  frame.localMap = std::move(map);
  return frame;
}

// To work out a case, place the frame on the screen. A 2 x 1 frame at (1, 1) on a screen 4 wide
// covers pixels 5 and 6, and the other ten take the background entry. The clipped frame of 3 x 2
// at (1, 1) on a 3 x 2 screen keeps only the first two pixels of its first row. With a local map
// the count is that of the local map alone: 8, not 4 + 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, GifDecodeTest,
    testing::Values(
        GoodCase{"a frame covering the screen",
                 Screen(3, 2, kFour, {Frame(0, 0, 3, 2, {1, 2, 3, 3, 2, 1})}),
                 3,
                 2,
                 {R, G, B, B, G, R},
                 4},
        GoodCase{"the background fills what the frame leaves",
                 Screen(4, 3, kFour, {Frame(1, 1, 2, 1, {1, 3})}, 2),
                 4,
                 3,
                 {G, G, G, G, G, R, B, G, G, G, G, G},
                 4},
        GoodCase{"transparent pixels keep the background",
                 Screen(3, 1, kFour, {WithTransparent(Frame(0, 0, 3, 1, {1, 3, 1}), 1)}, 2),
                 3,
                 1,
                 {G, B, G},
                 4},
        GoodCase{"interlaced rows come back in order",
                 Interlaced(),
                 1,
                 9,
                 {K, R, G, B, W, Y, C, MakeColor(1, 2, 3), MakeColor(4, 5, 6)},
                 16},
        GoodCase{"a local map is used and counted",
                 Screen(2, 1, kFour, {WithLocalMap(Frame(0, 0, 2, 1, {1, 4}), MapOf(8, {K, Y}))}),
                 2,
                 1,
                 {Y, MakeColor(4, 4, 4)},
                 8},
        GoodCase{"without a global map the background is black",
                 Screen(3, 1, {}, {WithLocalMap(Frame(1, 0, 1, 1, {1}), {W, C})}),
                 3,
                 1,
                 {K, C, K},
                 2},
        GoodCase{"a frame past the screen is clipped",
                 Screen(3, 2, kFour, {Frame(1, 1, 3, 2, {1, 2, 3, 3, 3, 3})}),
                 3,
                 2,
                 {K, K, K, K, R, G},
                 4},
        GoodCase{"only the first frame is drawn",
                 Screen(2, 1, kFour, {Frame(0, 0, 2, 1, {1, 1}), Frame(0, 0, 2, 1, {2, 2})}),
                 2,
                 1,
                 {R, R},
                 4},
        GoodCase{"a 32-entry map is counted",
                 Screen(2, 1, MapOf(32, {K, W}), {Frame(0, 0, 2, 1, {31, 1})}),
                 2,
                 1,
                 {MakeColor(31, 31, 31), W},
                 32}),
    test::BehaviourName());

// A control with a delay of 0 is not the same as no control: the cases below expect the first to
// join the next block and the second to stand alone.
GifFrameSpec WithControl(GifFrameSpec frame, int delay, bool userInput = false, int disposal = 0) {
  frame.delay = delay;
  frame.userInput = userInput;
  frame.disposal = disposal;
  return frame;
}

// A two-row screen without a global map: the top row drawn in red and green from its own map,
// the bottom row in blue and yellow from another, each block joined to the next by `first`.
GifFields TwoBlocks(GifFrameSpec first) {
  // The local map is put on `first` here, so callers pass a frame with indexes 0 and 1 and at most
  // a control. If the second block is not drawn, the bottom row stays black, because there is no
  // global map to give a background.
  return Screen(
      2, 2, {},
      {WithLocalMap(std::move(first), {R, G}), WithLocalMap(Frame(0, 1, 2, 1, {0, 1}), {B, Y})});
}

// The size is not repeated here, since the tests take the width from `fields`.
struct ComposeCase {
  const char* behaviour;
  GifFields fields;
  std::vector<ColorValue> pixels;
  int colorMapCount;
  friend void PrintTo(const ComposeCase& c, std::ostream* os) { *os << c.behaviour; }
};

class GifComposeTest : public testing::TestWithParam<ComposeCase> {};

// The count is checked along with the pixels because it depends on how many blocks were joined,
// not just on the first one.
TEST_P(GifComposeTest, DrawsTheBlocksOfOnePictureTogether) {
  const ComposeCase& c = GetParam();
  DecodedPicture decoded;
  ASSERT_EQ(DecodeGif(AsBytes(EncodeTestGif(c.fields)), 800, decoded), DecodeStatus::Ok);
  EXPECT_EQ(PixelsOf(decoded.raster), c.pixels);
  EXPECT_EQ(decoded.colorMapCount, c.colorMapCount);
}

// A cut inside a later block fails; a cut between blocks may end the picture there.
TEST_P(GifComposeTest, EveryCutFailsOrKeepsTheScreen) {
  const std::string file = EncodeTestGif(GetParam().fields);
  for (std::size_t size = 0; size < file.size(); ++size) {
    DecodedPicture decoded;
    const DecodeStatus status = DecodeGif(AsBytes(file.substr(0, size)), 800, decoded);
    // A refused file has no picture to compare, so the round ends after checking that the status
    // is Failed and not, say, TooLarge.
    if (status != DecodeStatus::Ok) {
      EXPECT_EQ(status, DecodeStatus::Failed) << "cut at " << size;
      continue;
    }
    EXPECT_EQ(decoded.raster.width, GetParam().fields.width) << "cut at " << size;
    // Only here are all blocks sure to be present. A shorter file that ends between two blocks may
    // decode with the later ones undrawn, so its pixels can rightly differ.
    if (size == file.size() - 1) {
      EXPECT_EQ(PixelsOf(decoded.raster), GetParam().pixels) << "only the trailer is missing";
    }
  }
}

// `from` keeps two maps apart: Reds(32, 1) ends at 32 and Reds(32, 33) starts at 33, giving 64
// different colours. Keep from + count at 256 or less, or the byte wraps round and colours repeat.
std::vector<ColorValue> Reds(int count, int from) {
  std::vector<ColorValue> map;
  for (int i = 0; i < count; ++i) map.push_back(MakeColor(std::uint8_t(from + i), 0, 0));
  return map;
}

// Without a global map, the count expected for joined blocks is one more than their maps together:
// 2 + 2 gives 5 and 32 + 32 gives 65, while a single drawn block gives just its own 2. In the
// transparency case the first block skips pixel 1, and the second then draws its index 2 there as
// green; if the transparent index carried over, the blue background would remain. A block with a
// delay is itself drawn, and only those after it are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, GifComposeTest,
    testing::Values(
        ComposeCase{"blocks without a delay make one picture",
                    TwoBlocks(WithControl(Frame(0, 0, 2, 1, {0, 1}), 0)),
                    {R, G, B, Y},
                    5},
        ComposeCase{"a delay ends the picture at its block",
                    TwoBlocks(WithControl(Frame(0, 0, 2, 1, {0, 1}), 10)),
                    {R, G, K, K},
                    2},
        ComposeCase{"a wait for user input ends the picture",
                    TwoBlocks(WithControl(Frame(0, 0, 2, 1, {0, 1}), 0, true)),
                    {R, G, K, K},
                    2},
        ComposeCase{"a block to be cleared away ends the picture",
                    TwoBlocks(WithControl(Frame(0, 0, 2, 1, {0, 1}), 0, false, 2)),
                    {R, G, K, K},
                    2},
        ComposeCase{"a block left in place joins the next",
                    TwoBlocks(WithControl(Frame(0, 0, 2, 1, {0, 1}), 0, false, 1)),
                    {R, G, B, Y},
                    5},
        ComposeCase{"without a graphic control the first block stands alone",
                    TwoBlocks(Frame(0, 0, 2, 1, {0, 1})),
                    {R, G, K, K},
                    2},
        ComposeCase{"a transparent index holds for its own block only",
                    Screen(2, 1, kFour,
                           {WithControl(WithTransparent(Frame(0, 0, 2, 1, {1, 2}), 2), 0),
                            Frame(1, 0, 1, 1, {2})},
                           3),
                    {R, G},
                    4},
        ComposeCase{"the block after a delay is left out",
                    Screen(3, 1, kFour,
                           {WithControl(Frame(0, 0, 1, 1, {1}), 0),
                            WithControl(Frame(1, 0, 1, 1, {2}), 5), Frame(2, 0, 1, 1, {3})}),
                    {R, G, K},
                    4},
        ComposeCase{"joined maps of 64 colours are counted whole",
                    Screen(2, 1, {},
                           {WithControl(WithLocalMap(Frame(0, 0, 1, 1, {0}), Reds(32, 1)), 0),
                            WithLocalMap(Frame(1, 0, 1, 1, {0}), Reds(32, 33))}),
                    {MakeColor(1, 0, 0), MakeColor(33, 0, 0)},
                    65}),
    test::BehaviourName());

// The file's global map taken out: neither it nor its frames have a map any more.
std::string WithoutTheGlobalMap(const std::string& gif) {
  // Byte 10 holds the screen's flags, and its low three bits n stand for a map of 2 << n entries.
  // For 32 entries n is 4, so 96 bytes are cut out after the 13 bytes of signature and screen
  // descriptor. The file passed in must have a global map.
  const std::size_t entries = std::size_t(2) << (std::uint8_t(gif[10]) & 7);
  std::string stripped = gif.substr(0, 13) + gif.substr(13 + 3 * entries);
  // The top bit says that a global map follows. Left set, it would make the reader take the
  // frame's bytes for colours.
  stripped[10] = char(std::uint8_t(gif[10]) & 0x7F);
  return stripped;
}

// The map of 32 greys is there only so that index 25 is valid when the file is encoded. It is
// removed before decoding, so none of its greys may appear.
TEST(GifWithoutAMapTest, DrawsWithTheSystemPaletteAndCountsNoEntries) {
  // Entry 13 of the system palette is red, 19 white; 25 is past its 20 entries.
  const std::string file = WithoutTheGlobalMap(
      EncodeTestGif(Screen(4, 1, MapOf(32, {}), {Frame(0, 0, 4, 1, {0, 13, 19, 25})})));
  DecodedPicture decoded;
  ASSERT_EQ(DecodeGif(AsBytes(file), 800, decoded), DecodeStatus::Ok);
  EXPECT_EQ(PixelsOf(decoded.raster), (std::vector<ColorValue>{K, R, W, K}));
  // The count tells what the file itself holds, so it is 0 although colours were drawn.
  EXPECT_EQ(decoded.colorMapCount, 0);
  // A one-pixel file written by hand, as found in the wild.
  static const char kFile[] =
      "GIF89a\x01\x00\x01\x00\x00\x00\x00"
      ",\x00\x00\x00\x00\x01\x00\x01\x00\x00"
      "\x02\x02\x44\x01\x00;";
  // The bytes contain zeros, so the length has to be given, or the string would end at the first
  // one. The 1 taken off is the terminator that the compiler adds to the literal. `decoded` still
  // holds the picture from above, so the width of 1 also shows that it was replaced.
  ASSERT_EQ(DecodeGif(AsBytes(std::string(kFile, sizeof kFile - 1)), 800, decoded),
            DecodeStatus::Ok);
  EXPECT_EQ(decoded.raster.width, 1);
  EXPECT_EQ(decoded.colorMapCount, 0);
}

struct BadCase {
  const char* behaviour;
  // A plain function pointer is enough because the lambdas below capture nothing. The file is
  // built when its test runs.
  std::string (*file)();
  DecodeStatus status = DecodeStatus::Failed;
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.behaviour; }
};

class GifRefusalTest : public testing::TestWithParam<BadCase> {};

TEST_P(GifRefusalTest, GivesTheStatus) {
  DecodedPicture decoded;
  EXPECT_EQ(DecodeGif(AsBytes(GetParam().file()), 800, decoded), GetParam().status);
  // A refusal must not leave a half-drawn picture behind, whichever status it gives.
  EXPECT_TRUE(decoded.raster.Empty());
}

// A valid 4 x 4 file, all green, which the cases below cut or patch.
std::string Small() {
  return EncodeTestGif(Screen(4, 4, kFour, {Frame(0, 0, 4, 4, std::vector<std::uint8_t>(16, 2))}));
}

// GIF words are stored low byte first: 801 is 0x321 and becomes 0x21, 0x03. `at` + 1 must lie
// inside the file. At offsets 6 and 8 are the width and height of the screen.
std::string PutWord(std::string gif, std::size_t at, int value) {
  gif[at] = char(value & 0xFF);
  gif[at + 1] = char((value >> 8) & 0xFF);
  return gif;
}

// Left, top, width and height follow the descriptor's ',' as two-byte words.
std::string WithFrameSize(int width, int height) {
  const std::string gif = Small();
  const std::size_t at = test::GifImageDescriptorAt(gif);
  // The ',' and the words for left and top take five bytes, so width is at 5 and height at 7. The
  // pixel data still belongs to a 4 x 4 frame, so the descriptor no longer agrees with it.
  return PutWord(PutWord(gif, at + 5, width), at + 7, height);
}

// The status separates two kinds of refusal. A frame of 4 x 40 is within the limit but has data
// for only 16 of its 160 pixels, so it is Failed; a side of 801 is one past the limit and is
// TooLarge, even though the data is just as short. The cut at 17 leaves 4 of the map's 12 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, GifRefusalTest,
    testing::Values(
        BadCase{"an empty file", [] { return std::string(); }},
        BadCase{"text", [] { return std::string(100, 'x'); }},
        BadCase{"only the signature", [] { return std::string("GIF89a"); }},
        BadCase{"a screen cut short", [] { return Small().substr(0, 9); }},
        BadCase{"a global map cut short", [] { return Small().substr(0, 17); }},
        BadCase{"no frames",
                [] { return Small().substr(0, test::GifImageDescriptorAt(Small())) + ";"; }},
        BadCase{"the file ends before the first frame",
                [] { return Small().substr(0, test::GifImageDescriptorAt(Small())); }},
        BadCase{"an unknown record",
                [] {
                  std::string gif = Small();
                  // This overwrites the ',' that starts a frame with a byte that starts no kind of
                  // GIF record.
                  gif[test::GifImageDescriptorAt(gif)] = 'x';
                  return gif;
                }},
        BadCase{"a screen of zero width", [] { return PutWord(Small(), 6, 0); }},
        BadCase{"a screen of zero height", [] { return PutWord(Small(), 8, 0); }},
        BadCase{"a frame of zero width", [] { return WithFrameSize(0, 4); }},
        BadCase{"a frame of zero height", [] { return WithFrameSize(4, 0); }},
        BadCase{"a frame larger than its data", [] { return WithFrameSize(4, 40); }},
        BadCase{"pixel data cut short", [] { return Small().substr(0, Small().size() - 6); }},
        BadCase{"a screen 801 wide", [] { return PutWord(Small(), 6, 801); },
                DecodeStatus::TooLarge},
        BadCase{"a screen 801 high", [] { return PutWord(Small(), 8, 801); },
                DecodeStatus::TooLarge},
        BadCase{"a screen claiming 30000 square",
                [] { return PutWord(PutWord(Small(), 6, 30000), 8, 30000); },
                DecodeStatus::TooLarge},
        BadCase{"a frame claiming 65535 square", [] { return WithFrameSize(65535, 65535); },
                DecodeStatus::TooLarge}),
    test::BehaviourName());

}  // namespace
}  // namespace kanvista
