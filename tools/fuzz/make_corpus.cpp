// Writes the seed pictures of the fuzz targets: small files of every layout each reader
// knows, made with the tests' own encoders.
//   kanvista-make-corpus tools/fuzz/corpus
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"
#include "support/bmp_fixture.h"
#include "support/gif_fixture.h"
#include "support/jpeg_fixture.h"

namespace kanvista {
namespace {

namespace fs = std::filesystem;
using test::BmpFields;

// Four colours, so every index from IndexAt is 0 to 3. BmpSeeds and GifSeeds both draw on this
// palette.
const std::vector<ColorValue> kPalette = {kBlack, MakeColor(255, 0, 0), MakeColor(0, 255, 0),
                                          MakeColor(0, 0, 255)};
constexpr int kWidth = 8;
constexpr int kHeight = 6;

// Horizontal runs of varying length, so that run-length files have runs and stretches.
std::uint8_t IndexAt(int x, int y) { return std::uint8_t(((x + y) / 3 + (x > 5 ? x : 0)) % 4); }

ColorValue ColorAt(int x, int y) { return kPalette[IndexAt(x, y)]; }

// Rows bottom-up (or top-down), each padded to four bytes.
std::vector<std::uint8_t> IndexedRows(int bits, bool topDown = false) {
  std::vector<std::uint8_t> out;
  // Rounds the row's bits up to whole 32-bit units: 8 pixels of 4 bits are 32 bits and take 4
  // bytes, and 8 pixels of 1 bit still take 4.
  const int stride = (kWidth * bits + 31) / 32 * 4;
  for (int row = 0; row < kHeight; ++row) {
    const int y = topDown ? row : kHeight - 1 - row;
    std::vector<std::uint8_t> line(std::size_t(stride), 0);
    for (int x = 0; x < kWidth; ++x) {
      const int bit = x * bits;
      // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 3 starts at bit
      // 12, which is byte 1 with a shift of 0, the low half.
      line[std::size_t(bit / 8)] |= std::uint8_t(IndexAt(x, y) << (8 - bits - bit % 8));
    }
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

// The same picture and row order as IndexedRows, with the colours stored in the pixels themselves.
// bits must be 16, 24 or 32.
std::vector<std::uint8_t> TrueColourRows(int bits, bool topDown = false) {
  std::vector<std::uint8_t> out;
  const int stride = (kWidth * bits + 31) / 32 * 4;
  for (int row = 0; row < kHeight; ++row) {
    const int y = topDown ? row : kHeight - 1 - row;
    // Remembers where the row began, so that the padding is counted for this row and not for the
    // whole buffer.
    std::size_t start = out.size();
    for (int x = 0; x < kWidth; ++x) {
      const ColorValue c = ColorAt(x, y);
      if (bits == 16) {  // 5-6-5
        // Drops the low bits of each channel and stores the low byte first. Pure green becomes 63
        // << 5 = 0x07E0, written as E0 07.
        const unsigned v = unsigned(RedOf(c) >> 3) << 11 | unsigned(GreenOf(c) >> 2) << 5 |
                           unsigned(BlueOf(c) >> 3);
        out.push_back(std::uint8_t(v));
        out.push_back(std::uint8_t(v >> 8));
      } else {
        // BMP stores blue first. The fourth byte of a 32-bit pixel is written as 0.
        out.push_back(BlueOf(c));
        out.push_back(GreenOf(c));
        out.push_back(RedOf(c));
        if (bits == 32) out.push_back(0);
      }
    }
    while (out.size() - start < std::size_t(stride)) out.push_back(0);
  }
  return out;
}

// Runs of equal pixels, an end of line after every row and an end mark.
std::vector<std::uint8_t> RunLengthRows(bool fourBits) {
  std::vector<std::uint8_t> out;
  for (int y = kHeight - 1; y >= 0; --y) {
    for (int x = 0; x < kWidth;) {
      int run = 1;
      while (x + run < kWidth && IndexAt(x + run, y) == IndexAt(x, y)) ++run;
      const std::uint8_t index = IndexAt(x, y);
      // A run stops at the end of the row, so its length is at most 8 and fits the count byte.
      out.push_back(std::uint8_t(run));
      // A 4-bit run alternates between the two halves of its byte, so one colour needs the index
      // in both: 3 is written as 0x33.
      out.push_back(fourBits ? std::uint8_t(index << 4 | index) : index);
      x += run;
    }
    out.push_back(0);
    out.push_back(0);
  }
  // The pair 0 1 ends the picture, after the end of line of the last row.
  out.push_back(0);
  out.push_back(1);
  return out;
}

// The common start of the seeds, which then change only what makes them special. Fields not set
// here keep the fixture's defaults. Only depths up to 8 bits get a palette.
BmpFields Base(int bits, std::vector<std::uint8_t> pixels) {
  BmpFields f;
  f.width = kWidth;
  f.height = kHeight;
  f.bitsPerPixel = std::uint16_t(bits);
  f.pixels = std::move(pixels);
  if (bits <= 8) {
    f.palette = kPalette;
    f.colorsUsed = std::uint32_t(kPalette.size());
  }
  return f;
}

std::vector<std::pair<std::string, std::string>> BmpSeeds() {
  std::vector<std::pair<std::string, std::string>> seeds;
  auto add = [&](const char* name, BmpFields f) { seeds.emplace_back(name, test::MakeBmp(f)); };
  add("1bit.bmp", [] {
    BmpFields f = Base(1, IndexedRows(1));
    // One bit can name only two colours, so the palette and its stated size are cut to match.
    f.palette.resize(2);
    f.colorsUsed = 2;
    return f;
  }());
  add("4bit.bmp", Base(4, IndexedRows(4)));
  add("8bit.bmp", Base(8, IndexedRows(8)));
  add("8bit-top-down.bmp", [] {
    BmpFields f = Base(8, IndexedRows(8, true));
    // A negative height marks rows stored from the top. It goes with the true passed to
    // IndexedRows, and one without the other would turn the picture upside down.
    f.height = -kHeight;
    return f;
  }());
  add("rle8.bmp", [] {
    BmpFields f = Base(8, RunLengthRows(false));
    // Compression 1 is run-length coding for 8 bits and 2, used below, is the one for 4 bits. Each
    // must agree with the depth given to Base.
    f.compression = 1;
    return f;
  }());
  add("rle4.bmp", [] {
    BmpFields f = Base(4, RunLengthRows(true));
    f.compression = 2;
    return f;
  }());
  add("rle8-stretch-delta.bmp", [] {
    // Read in order: four pixels of 1 and an end of line; a stretch of three literal pixels 2 3 2
    // with a 0 to make it even, one pixel of 1 and an end of line; a jump of two to the right, one
    // pixel of 3 and the end. Three pixels of the last row are never written.
    BmpFields f = Base(8, {4, 1, 0, 0, 0, 3, 2, 3, 2, 0, 1, 1, 0, 0, 0, 2, 2, 0, 1, 3, 0, 1});
    f.width = 4;
    f.height = 3;
    f.compression = 1;
    return f;
  }());
  add("rle4-stretch.bmp", [] {
    // A stretch of five pixels, 1 2 3 1 2, takes three bytes and one of padding, and a run of one
    // completes the row of 6. The second row is a run of 6 alternating 2 and 3.
    BmpFields f = Base(4, {0, 5, 0x12, 0x31, 0x20, 0, 1, 0x11, 0, 0, 6, 0x23, 0, 1});
    f.width = 6;
    f.height = 2;
    f.compression = 2;
    return f;
  }());
  add("rle8-row-padding.bmp", [] {
    // Runs of 6 in rows of 5 pixels, as writers that cover the row padding make them.
    BmpFields f = Base(8, {6, 1, 0, 0, 6, 2, 0, 0, 0, 6, 1, 2, 3, 1, 2, 3, 0, 1});
    // The last row is a literal stretch of 6, also one pixel too many. Its length is even, so no
    // padding byte follows.
    f.width = 5;
    f.height = 3;
    f.compression = 1;
    return f;
  }());
  add("16bit-555.bmp", [] {
    BmpFields f = Base(16, TrueColourRows(16));
    // Without masks a 16-bit pixel is read as 5-5-5, so the unused top bit is cleared. The bits
    // are not converted, and colours shift a little: red 0xF800 becomes 0x7800, which is 30 of 31.
    for (std::size_t i = 0; i + 1 < f.pixels.size(); i += 2) f.pixels[i + 1] &= 0x7F;
    return f;
  }());
  add("16bit-565.bmp", [] {
    BmpFields f = Base(16, TrueColourRows(16));
    f.compression = 3;
    // Compression 3 says that masks give the place of each channel. They must match the 5-6-5
    // packing of TrueColourRows.
    f.masks = {0xF800, 0x07E0, 0x001F};
    return f;
  }());
  add("24bit.bmp", Base(24, TrueColourRows(24)));
  add("24bit-top-down.bmp", [] {
    BmpFields f = Base(24, TrueColourRows(24, true));
    f.height = -kHeight;
    return f;
  }());
  add("32bit.bmp", Base(32, TrueColourRows(32)));
  add("32bit-v4-masks.bmp", [] {
    BmpFields f = Base(32, TrueColourRows(32));
    // 108 bytes is the version 4 header, which has room for a fourth mask, for alpha.
    // TrueColourRows writes 0 in that byte, so every pixel has an alpha of 0.
    f.headerBytes = 108;
    f.compression = 3;
    f.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    return f;
  }());
  add("24bit-v5.bmp", [] {
    BmpFields f = Base(24, TrueColourRows(24));
    f.headerBytes = 124;
    return f;
  }());
  add("8bit-core.bmp", [] {
    BmpFields f = Base(8, IndexedRows(8));
    f.headerBytes = 12;
    // The 12-byte core header has no field for the number of colours, so an 8-bit file must carry
    // all 256 entries. The four real ones are followed by white.
    f.palette.resize(256, kWhite);
    return f;
  }());
  add("24bit-core.bmp", [] {
    BmpFields f = Base(24, TrueColourRows(24));
    f.headerBytes = 12;
    return f;
  }());
  return seeds;
}

// The pattern starts afresh at the frame's own corner, wherever the frame is placed, so left and
// top move the pixels without changing them.
test::GifFrameSpec Frame(int left, int top, int width, int height) {
  test::GifFrameSpec frame;
  frame.left = left;
  frame.top = top;
  frame.width = width;
  frame.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) frame.indexes.push_back(IndexAt(x, y));
  return frame;
}

std::vector<std::pair<std::string, std::string>> GifSeeds() {
  std::vector<std::pair<std::string, std::string>> seeds;
  auto add = [&](const char* name, test::GifFields fields) {
    seeds.emplace_back(name, test::EncodeTestGif(fields));
  };
  // The model for the seeds below: each copies it and changes the fields that matter to it.
  const test::GifFields plain{kWidth, kHeight, kPalette, 0, {Frame(0, 0, kWidth, kHeight)}};
  add("plain.gif", plain);
  add("interlaced.gif", [&] {
    test::GifFields fields = plain;
    // Interlaced rows come in four passes: 0 8, then 4, then 2 6 10, then the odd ones. Eleven
    // rows give the first and third passes more than one row. The screen grows with the frame so
    // that nothing is cut off.
    fields.height = 11;
    fields.frames = {Frame(0, 0, kWidth, 11)};
    fields.frames[0].interlaced = true;
    return fields;
  }());
  add("transparent-background.gif", [&] {
    test::GifFields fields = plain;
    fields.background = 2;
    // The frame covers 4 x 3 of the 8 x 6 screen and index 1 is transparent, so there are places
    // no frame paints, both around it and within it.
    fields.frames = {Frame(2, 1, 4, 3)};
    fields.frames[0].transparentIndex = 1;
    return fields;
  }());
  add("local-map.gif", [&] {
    test::GifFields fields = plain;
    // With no global map the frame depends on its own. That has 8 entries, a power of two as GIF
    // requires, and the pixels use the first four.
    fields.globalMap.clear();
    fields.frames[0].localMap = {
        kWhite, kBlack, MakeColor(9, 99, 199), MakeColor(200, 100, 0), kWhite, kWhite,
        kWhite, kWhite};
    return fields;
  }());
  add("two-frames.gif", [&] {
    test::GifFields fields = plain;
    fields.frames.push_back(Frame(1, 1, 3, 3));
    return fields;
  }());
  add("32-entry-map.gif", [&] {
    test::GifFields fields = plain;
    fields.globalMap.resize(32, MakeColor(10, 20, 30));
    return fields;
  }());
  add("joined-blocks.gif", [&] {
    // Two blocks with their own maps and no delay between them make one picture.
    test::GifFields fields = plain;
    fields.globalMap.clear();
    // The frames hold rows 0 to 2 and 3 to 5, so they cover the screen exactly without
    // overlapping.
    fields.frames = {Frame(0, 0, kWidth, 3), Frame(0, 3, kWidth, kHeight - 3)};
    fields.frames[0].localMap = {kWhite, kBlack, MakeColor(9, 99, 199), MakeColor(200, 100, 0)};
    fields.frames[0].delay = 0;
    fields.frames[1].localMap = {kBlack, kWhite, MakeColor(0, 200, 0), MakeColor(0, 0, 200)};
    return fields;
  }());
  add("clipped-frame.gif", [&] {
    test::GifFields fields = plain;
    // The frame would reach x = 11 and y = 9 on a screen of 8 x 6, so only its first 3 columns and
    // 2 rows are visible.
    fields.frames = {Frame(5, 4, 6, 5)};
    return fields;
  }());
  return seeds;
}

std::vector<std::pair<std::string, std::string>> JpegSeeds() {
  Raster picture(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      picture.Set(x, y, MakeColor(std::uint8_t(x * 16), std::uint8_t(y * 16), std::uint8_t(128)));
  // Neither 17 nor 9 is a multiple of 8, so the last blocks across and down are only partly filled
  // by the picture.
  Raster odd(17, 9);
  odd.Fill(MakeColor(40, 90, 200));
  using test::JpegKind;
  return {
      {"baseline.jpg", test::EncodeTestJpeg(picture, JpegKind::Baseline)},
      {"progressive.jpg", test::EncodeTestJpeg(picture, JpegKind::Progressive)},
      {"grey.jpg", test::EncodeTestJpeg(picture, JpegKind::Grey)},
      {"adobe-cmyk.jpg", test::EncodeTestJpeg(picture, JpegKind::AdobeCmyk)},
      {"plain-cmyk.jpg", test::EncodeTestJpeg(picture, JpegKind::PlainCmyk)},
      {"ycck.jpg", test::EncodeTestJpeg(picture, JpegKind::Ycck)},
      {"odd-size.jpg", test::EncodeTestJpeg(odd, JpegKind::Baseline)},
      {"one-pixel.jpg", test::EncodeTestJpeg(Raster(1, 1), JpegKind::Progressive)},
  };
}

// Adds to a folder that may already exist: a seed of the same name is replaced and other files are
// left alone. It stops at the first file that cannot be written.
bool WriteSeeds(const fs::path& folder,
                const std::vector<std::pair<std::string, std::string>>& seeds) {
  fs::create_directories(folder);
  for (const auto& [name, bytes] : seeds) {
    if (!WriteFileAtomically((folder / name).string(), bytes)) {
      std::cerr << "cannot write " << (folder / name).string() << '\n';
      return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace kanvista

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kanvista-make-corpus CORPUS-FOLDER\n";
    return 2;
  }
  const std::filesystem::path top = argv[1];
  using namespace kanvista;
  // The folders are written in turn, and a failure keeps the later ones from being made. The exit
  // code is then 1, while 2 means wrong arguments.
  return WriteSeeds(top / "bmp", BmpSeeds()) && WriteSeeds(top / "gif", GifSeeds()) &&
                 WriteSeeds(top / "jpeg", JpegSeeds())
             ? 0
             : 1;
}
