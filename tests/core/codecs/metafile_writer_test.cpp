/*
 * Encodes recorded pictures as WMF and EMF and checks the bytes: header fields at fixed offsets,
 * and the records found by walking the file. Most of the drawings come from Chart, which repeats a
 * few pens, brushes and symbols over many cells so that reuse of objects can be counted. Other
 * tests cover text encoding, the coarser unit WMF takes when coordinates outgrow 16 bits, and the
 * choice of format by file name. The last test reads both formats back with ReadMetafile and
 * compares the result with what was drawn.
 */
#include "core/codecs/metafile_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "core/codecs/metafile_reader.h"
#include "core/codecs/metafile_records.h"
#include "support/case_name.h"

namespace kanvista {
namespace {

using test::EmfRecords;
using test::U16At;
using test::U32At;
using test::WmfRecords;

// WMF functions and EMF record types are separate numberings, so each constant is compared only
// with records from its own format's walker.
constexpr std::uint16_t kWmfCreateBrush = 0x02FC;
constexpr std::uint16_t kWmfCreatePen = 0x02FA;
constexpr std::uint16_t kWmfCreateFont = 0x02FB;
constexpr std::uint16_t kWmfTextOut = 0x0521;
constexpr std::uint16_t kWmfRectangle = 0x041B;
constexpr std::uint32_t kEmfCreateBrush = 39;
constexpr std::uint32_t kEmfExtTextOutW = 84;

// The symbol is drawn in its own 50 x 50 space, and Chart stretches it to the size of a cell.
// Symbols differ in text and ink but share one font height, which the count of created fonts
// relies on.
std::shared_ptr<const VectorPicture> Digit(const char* text, ColorValue ink) {
  auto symbol = std::make_shared<VectorPicture>();
  PictureRecorder recorder(*symbol, {50, 50});
  PictureFont font;
  font.height = -40;
  font.color = ink;
  recorder.SetFont(font);
  recorder.Text({14, 2}, text, 0);
  return symbol;
}

// A chart of cells x cells squares of `cell` units in four colours, each with a stretched digit.
VectorPicture Chart(int cells, int cell) {
  const std::shared_ptr<const VectorPicture> digits[] = {Digit("1", kBlack), Digit("2", kWhite),
                                                         Digit("3", kBlack), Digit("4", kWhite)};
  const ColorValue colors[] = {MakeColor(250, 250, 0), MakeColor(0, 0, 120), MakeColor(0, 200, 200),
                               MakeColor(90, 0, 0)};
  VectorPicture chart;
  PictureRecorder recorder(chart, {cells * cell, cells * cell});
  for (int y = 0; y < cells; ++y) {
    for (int x = 0; x < cells; ++x) {
      // One step right adds 3 and one step down adds 1, modulo 4, so neighbouring cells always
      // differ in colour. The first row runs 0, 3, 2, 1, and even a chart of 3 x 3 cells uses all
      // four.
      const int c = (x * 3 + y) % 4;
      recorder.SetBrush({colors[c], false});
      recorder.SetPen({kBlack, 1, PenStyle::Solid});
      const PictureRect box{x * cell, y * cell, (x + 1) * cell, (y + 1) * cell};
      recorder.Rectangle(box);
      recorder.StretchPicture(digits[c], box);
    }
  }
  return chart;
}

std::size_t Count(const std::vector<test::MetafileRecord>& records, std::uint32_t type) {
  return std::size_t(
      std::count_if(records.begin(), records.end(), [&](const auto& r) { return r.type == type; }));
}

TEST(WmfWriterTest, PlaceableHeaderHas96UnitsAnInchTheExtentAndItsChecksum) {
  const VectorPicture chart = Chart(10, 20);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(EncodeWmf(chart, bytes));
  EXPECT_EQ(U32At(bytes, 0), 0x9AC6CDD7u);
  EXPECT_EQ(std::int16_t(U16At(bytes, 6)), 0);
  EXPECT_EQ(std::int16_t(U16At(bytes, 8)), 0);
  EXPECT_EQ(std::int16_t(U16At(bytes, 10)), 200);
  EXPECT_EQ(std::int16_t(U16At(bytes, 12)), 200);
  EXPECT_EQ(U16At(bytes, 14), 96);
  std::uint16_t checksum = 0;
  // XOR of the ten words in bytes 0 to 19, which is everything in the placeable header before the
  // checksum itself.
  for (int i = 0; i < 10; ++i) checksum ^= U16At(bytes, std::size_t(i) * 2);
  EXPECT_EQ(U16At(bytes, 20), checksum);
  // The standard header's size in words covers everything after the placeable header.
  EXPECT_EQ(U32At(bytes, 22 + 6) * 2, bytes.size() - 22);
  // The walker stops at the first record with a bad size, so finding the end record last also
  // shows that it got through the file.
  EXPECT_EQ(WmfRecords(bytes).back().type, 0u);  // the end record
}

// Each of the 900 cells sets its brush, pen and font anew, yet only distinct ones may be created:
// 4 brushes, 1 pen and 1 font, plus a brush and a pen for the frame box, 8 objects in all. Black
// and white digits share one font because a WMF font record holds no colour.
TEST(WmfWriterTest, PensBrushesAndFontsAreCreatedOnceAndSelectedAgain) {
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(EncodeWmf(Chart(30, 20), bytes));
  const auto records = WmfRecords(bytes);
  // One more rectangle, pen and brush: the invisible box over the frame.
  EXPECT_EQ(Count(records, kWmfRectangle), 1u + 900u);
  EXPECT_EQ(Count(records, kWmfTextOut), 900u);
  EXPECT_EQ(Count(records, kWmfCreateBrush), 1u + 4u);
  EXPECT_EQ(Count(records, kWmfCreatePen), 1u + 1u);
  EXPECT_EQ(Count(records, kWmfCreateFont), 1u);
  // The header's object count covers them.
  EXPECT_EQ(U16At(bytes, 22 + 10), 8u);
}

// The text is 9 characters but 17 bytes in UTF-8, so a stored count of 9 shows it was converted. Ё
// is worth including because its code, A8, lies apart from the run of the other letters.
TEST(WmfWriterTest, CyrillicTextIsWindows1251InARussianFont) {
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {400, 100});
    PictureFont font;
    font.height = 30;
    recorder.SetFont(font);
    recorder.Text({5, 5}, "Мулине Ёж", 0);
  }
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(EncodeWmf(picture, bytes));
  const auto records = WmfRecords(bytes);
  auto font = std::find_if(records.begin(), records.end(),
                           [](const auto& r) { return r.type == kWmfCreateFont; });
  ASSERT_NE(font, records.end());
  // The charset follows five 16-bit fields and three one-byte flags: 10 + 3 = 13.
  EXPECT_EQ(bytes[font->at + 13], 204);  // RUSSIAN_CHARSET
  auto text = std::find_if(records.begin(), records.end(),
                           [](const auto& r) { return r.type == kWmfTextOut; });
  ASSERT_NE(text, records.end());
  ASSERT_EQ(U16At(bytes, text->at), 9u);
  const std::string stored(bytes.begin() + std::ptrdiff_t(text->at) + 2,
                           bytes.begin() + std::ptrdiff_t(text->at) + 11);
  EXPECT_EQ(stored, "\xCC\xF3\xEB\xE8\xED\xE5 \xA8\xE6");
}

struct UnitCase {
  const char* behaviour;
  std::int32_t width;
  std::int32_t farthest;  // a coordinate drawn beyond the extent, e.g. a row number
  int factor;             // 96 / the units per inch written; 0 when it cannot be written
};

class WmfUnitTest : public testing::TestWithParam<UnitCase> {};

// WMF coordinates are signed 16-bit, so a larger drawing is divided by a whole factor and the
// header's units per inch drop to match. A width of 75590 needs a factor of 3: the box becomes
// 25197 at 32 units per inch, which is the same size in inches to within half a unit.
TEST_P(WmfUnitTest, CoordinatesThatWouldWrapAreWrittenInACoarserUnit) {
  const UnitCase& c = GetParam();
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {c.width, 100});
    recorder.Rectangle({0, 0, c.width, 100});
    recorder.MoveTo({c.farthest, 50});
    recorder.LineTo({c.width - 1, 50});
  }
  std::vector<std::uint8_t> bytes;
  // Must return before the divisions by the factor below.
  if (c.factor == 0) {
    EXPECT_FALSE(EncodeWmf(picture, bytes));
    return;
  }
  ASSERT_TRUE(EncodeWmf(picture, bytes));
  EXPECT_EQ(U16At(bytes, 14), 96 / c.factor);
  const auto box = std::int16_t(U16At(bytes, 10));
  EXPECT_NEAR(box, double(c.width) / c.factor, 0.5);
  // The drawing keeps its size: the box in inches is the extent at 96 units per inch.
  EXPECT_NEAR(double(box) / U16At(bytes, 14), c.width / 96.0, 0.5 / U16At(bytes, 14) + 1e-9);
  const auto records = WmfRecords(bytes);
  auto rectangle = std::find_if(records.begin(), records.end(),
                                [](const auto& r) { return r.type == kWmfRectangle; });
  ASSERT_NE(rectangle, records.end());
  // Both WMF records store y before x, so the x value is the second word of the parameters, here
  // and in the move below.
  EXPECT_EQ(std::int16_t(U16At(bytes, rectangle->at + 2)), box);  // its right edge, not wrapped
  auto move =
      std::find_if(records.begin(), records.end(), [](const auto& r) { return r.type == 0x0214; });
  ASSERT_NE(move, records.end());
  EXPECT_NEAR(std::int16_t(U16At(bytes, move->at + 2)), double(c.farthest) / c.factor, 0.5);
}

// 32767 is the largest coordinate that fits. For the number far left, -40000 is below -32768
// although the width fits, so halves are needed. The last case adds 200 because at one unit an
// inch that is two whole units too many, which rounding cannot hide. The nonzero factors all
// divide 96 exactly, as the test's integer division requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, WmfUnitTest,
    testing::Values(UnitCase{"fits as it is", 32767, 0, 1},
                    UnitCase{"one past takes halves", 32768, 0, 2},
                    UnitCase{"an 800 cell chart at 1200 dpi takes thirds", 75590, 0, 3},
                    UnitCase{"a number far left counts too", 30000, -40000, 2},
                    UnitCase{"up to an inch a unit", 96 * 32767, 0, 96},
                    UnitCase{"beyond that nothing is written", 96 * 32767 + 200, 0, 0}),
    test::BehaviourName{});

// The chart is 120 units wide, so the inclusive bounds end at 119 and the frame at 120 * 2540 / 96
// - 1 = 3174. The record count includes the header, which is itself the first record.
TEST(EmfWriterTest, HeaderFrameIsTheExtentAt96UnitsAnInch) {
  const VectorPicture chart = Chart(12, 10);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(EncodeEmf(chart, bytes));
  EXPECT_EQ(U32At(bytes, 0), 1u);
  EXPECT_EQ(U32At(bytes, 40), 0x464D4520u);
  EXPECT_EQ(U32At(bytes, 8 + 8), 119u);                   // bounds, inclusive
  EXPECT_EQ(U32At(bytes, 24 + 8), 120u * 2540 / 96 - 1);  // frame in 0.01 mm, inclusive
  EXPECT_EQ(U32At(bytes, 48), bytes.size());
  EXPECT_EQ(U32At(bytes, 52), EmfRecords(bytes).size());
  const auto records = EmfRecords(bytes);
  EXPECT_EQ(Count(records, kEmfCreateBrush), 4u);
  EXPECT_EQ(records.back().type, 14u);
}

TEST(EmfWriterTest, TextIsUtf16) {
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {400, 100});
    recorder.Text({5, 5}, "Гамма", 0);
  }
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(EncodeEmf(picture, bytes));
  const auto records = EmfRecords(bytes);
  auto text = std::find_if(records.begin(), records.end(),
                           [](const auto& r) { return r.type == kEmfExtTextOutW; });
  ASSERT_NE(text, records.end());
  ASSERT_EQ(U32At(bytes, text->at + 44), 5u);
  // The string's offset counts from the start of the record, which is what `at` holds for EMF; for
  // WMF it points past the record's header.
  const std::size_t string = text->at + U32At(bytes, text->at + 48);
  EXPECT_EQ(U16At(bytes, string), 0x0413u);      // Г
  // The fifth letter, four UTF-16 units of two bytes further on.
  EXPECT_EQ(U16At(bytes, string + 8), 0x0430u);  // а
}

struct NameCase {
  const char* behaviour;
  const char* name;
  bool wmf;
};

class MetafileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(MetafileNameTest, TheNameChoosesTheFormat) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto folder =
      std::filesystem::temp_directory_path() / ("kanvista-metafile-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / GetParam().name).string();
  ASSERT_TRUE(SaveMetafile(Chart(3, 10), path));
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // The signature check below reads bytes 40 to 43.
  ASSERT_GE(bytes.size(), 44u);
  EXPECT_EQ(U32At(bytes, 0) == 0x9AC6CDD7u, GetParam().wmf);
  EXPECT_EQ(U32At(bytes, 40) == 0x464D4520u, !GetParam().wmf);
  std::filesystem::remove_all(folder);
}

// Only the ending counts, in any case of letters, and a name that does not end in .wmf gives an
// EMF.
INSTANTIATE_TEST_SUITE_P(Cases, MetafileNameTest,
                         testing::Values(NameCase{"lower case wmf", "a.wmf", true},
                                         NameCase{"upper case wmf", "A.WMF", true},
                                         NameCase{"mixed case wmf", "a.WmF", true},
                                         NameCase{"emf", "a.emf", false},
                                         NameCase{"any other name", "a.pic", false},
                                         NameCase{"wmf inside the name only", "a.wmf.x", false}),
                         test::BehaviourName{});

TEST(MetafileRoundTripTest, OurOwnFilesReadBackIntoTheSameDrawing) {
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {200, 100});
    recorder.SetPen({MakeColor(10, 20, 30), 3, PenStyle::Solid});
    recorder.SetBrush({MakeColor(200, 100, 0), false});
    recorder.Rectangle({10, 10, 90, 60});
    recorder.Ellipse({100, 10, 190, 90});
    PictureFont font;
    font.height = -20;
    font.color = MakeColor(0, 0, 255);
    recorder.SetFont(font);
    recorder.Text({20, 70}, "Нитка", 0);
  }
  for (const bool wmf : {true, false}) {
    SCOPED_TRACE(wmf ? "wmf" : "emf");
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(wmf ? EncodeWmf(picture, bytes) : EncodeEmf(picture, bytes));
    MetafileReadError error;
    const auto back = ReadMetafile(bytes, error);
    ASSERT_TRUE(back) << int(error);
    EXPECT_EQ(back->Extent(), (PictureSize{200, 100}));
    // Only shapes are collected, since other ops may stand between them. Exactly two must come
    // back, so the invisible frame box of a WMF must not turn into a shape of the drawing.
    std::vector<PictureRect> boxes;
    for (const auto& op : back->Ops())
      if (op.kind == VectorPicture::OpKind::Rectangle || op.kind == VectorPicture::OpKind::Ellipse)
        boxes.push_back({op.a, op.b, op.c, op.d});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], (PictureRect{10, 10, 90, 60}));
    EXPECT_EQ(boxes[1], (PictureRect{100, 10, 190, 90}));
    ASSERT_EQ(back->Texts().size(), 1u);
    EXPECT_EQ(back->Texts()[0], "Нитка");
    ASSERT_FALSE(back->Fonts().empty());
    EXPECT_EQ(back->Fonts().back().height, -20);
    // Neither format keeps a colour in its font record, so the reader has to join the text colour
    // to the font again.
    EXPECT_EQ(back->Fonts().back().color, MakeColor(0, 0, 255));
  }
}

}  // namespace
}  // namespace kanvista
