/*
 * Feeds ReadMetafile files built in memory: two drawings it must accept, and a table of damaged
 * ones for which it must return no picture and set an error. WmfBuilder writes both WMF headers
 * first and then appends records in the order of the calls, with End closing the file. Objects
 * take handles from 0 in the order they are created, and the select records refer to those
 * numbers. The EMF cases start from a valid encoded file and alter chosen bytes.
 */
#include "core/codecs/metafile_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "core/codecs/metafile_writer.h"
#include "support/case_name.h"

namespace kanvista {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::uint16_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, std::uint16_t(v));
  Put16(b, std::uint16_t(v >> 16));
}

// A placeable WMF of a 50 x 50 box built record by record.
class WmfBuilder {
 public:
  // Writes the 22-byte placeable header and the 18-byte standard one, so records start at byte 40.
  // `objects` is the number of handles the header allows.
  explicit WmfBuilder(std::int16_t width = 50, std::int16_t height = 50,
                      std::uint16_t objects = 4) {
    Put32(bytes, 0x9AC6CDD7u);
    Put16(bytes, 0);
    for (std::int16_t v : {std::int16_t(0), std::int16_t(0), width, height})
      Put16(bytes, std::uint16_t(v));
    Put16(bytes, 96);
    Put32(bytes, 0);
    std::uint16_t checksum = 0;
    // The checksum is the XOR of the ten words before it, so those 20 bytes must be in place
    // first.
    for (std::size_t i = 0; i < 20; i += 2) checksum ^= std::uint16_t(bytes[i] | bytes[i + 1] << 8);
    Put16(bytes, checksum);
    for (int v : {1, 9, 0x0300, 0, 0, int(objects), 0, 0, 0}) Put16(bytes, std::uint16_t(v));
  }
  // A record's size counts 16-bit words and includes 3 for its own size and function fields: four
  // parameters give 7 words, or 14 bytes.
  WmfBuilder& Record(std::uint16_t function, std::initializer_list<std::uint16_t> params) {
    Put32(bytes, std::uint32_t(3 + params.size()));
    Put16(bytes, function);
    for (std::uint16_t v : params) Put16(bytes, v);
    return *this;
  }
  // The size is 3 words of record header, 9 of fixed font fields (five numbers and eight bytes)
  // and 3 for the face name, whose explicit length of 6 keeps the terminating zero.
  WmfBuilder& Font(std::int16_t height) {
    Put32(bytes, 3 + 9 + 3);
    Put16(bytes, 0x02FB);
    for (std::uint16_t v : {std::uint16_t(height), std::uint16_t(0), std::uint16_t(0),
                            std::uint16_t(0), std::uint16_t(400)})
      Put16(bytes, v);
    for (std::uint8_t v : {0, 0, 0, 204, 0, 0, 0, 0}) bytes.push_back(v);
    for (char c : std::string("Arial\0", 6)) bytes.push_back(std::uint8_t(c));
    return *this;
  }
  // Takes bytes already in Windows-1251. The count is the real length while the text is padded to
  // whole words: "1" gives count 1 and the word 0x0031.
  WmfBuilder& Text(const std::string& cp1251) {
    std::vector<std::uint16_t> params{std::uint16_t(cp1251.size())};
    std::string padded = cp1251;
    if (padded.size() % 2) padded += '\0';
    // Without the unsigned casts, a low byte such as 0xC0 would sign-extend where char is signed
    // and fill the high byte with ones.
    for (std::size_t i = 0; i < padded.size(); i += 2)
      params.push_back(std::uint16_t(std::uint8_t(padded[i]) | std::uint8_t(padded[i + 1]) << 8));
    params.push_back(10);  // y
    params.push_back(20);  // x
    Put32(bytes, std::uint32_t(3 + params.size()));
    Put16(bytes, 0x0521);
    for (std::uint16_t v : params) Put16(bytes, v);
    return *this;
  }
  Bytes End() {
    Record(0x0000, {});
    return bytes;
  }
  Bytes bytes;
};

// A window of 500 units over a box of 50 makes every length a tenth: the pen goes from 20 to 2,
// the rectangle's right edge from 300 to 30, the text position from (20, 10) to (2, 1) and the
// font height from -300 to -30. The pen holds handle 0 and the font handle 1.
TEST(MetafileReaderTest, ASymbolDrawingReadsWithItsMappingAndCyrillicText) {
  const Bytes file = WmfBuilder(50, 50)
                         .Record(0x0103, {8})                    // anisotropic
                         .Record(0x020B, {0, 0})                 // window origin
                         .Record(0x020C, {500, 500})             // window ten times the box
                         .Record(0x02FA, {0, 20, 0, 0x00FF, 0})  // red pen 20 wide
                         .Record(0x012D, {0})
                         .Record(0x041B, {400, 300, 100, 100})  // bottom, right, top, left
                         .Font(-300)
                         .Record(0x012D, {1})
                         .Record(0x0102, {1})  // transparent
                         .Text("\xC0\xE1")
                         .End();
  MetafileReadError error;
  const auto picture = ReadMetafile(file, error);
  ASSERT_TRUE(picture) << int(error);
  EXPECT_EQ(picture->Extent(), (PictureSize{50, 50}));
  // The checks in the loop run only for matching ops, so this flag catches a picture with no
  // rectangle at all.
  bool sawBox = false;
  for (const auto& op : picture->Ops()) {
    if (op.kind == VectorPicture::OpKind::Rectangle) {
      EXPECT_EQ((PictureRect{op.a, op.b, op.c, op.d}), (PictureRect{10, 10, 30, 40}));
      sawBox = true;
    }
    if (op.kind == VectorPicture::OpKind::SetPen) {
      EXPECT_EQ(op.a, std::int32_t(MakeColor(255, 0, 0)));
      EXPECT_EQ(op.b, 2);
    }
    if (op.kind == VectorPicture::OpKind::Text) {
      EXPECT_EQ(op.a, 2);
      EXPECT_EQ(op.b, 1);
      EXPECT_EQ(op.c & kTextOpaque, 0);
    }
  }
  EXPECT_TRUE(sawBox);
  ASSERT_EQ(picture->Texts().size(), 1u);
  EXPECT_EQ(picture->Texts()[0], "Аб");
  EXPECT_EQ(picture->Fonts().back().height, -30);
}

TEST(MetafileReaderTest, UnknownRecordsAreSkipped) {
  const Bytes file = WmfBuilder()
                         .Record(0x0F43, {1, 2, 3, 4, 5, 6})  // a bitmap record
                         .Record(0x0626, {7, 8})              // an escape
                         .Record(0x041B, {40, 40, 10, 10})
                         .End();
  MetafileReadError error;
  const auto picture = ReadMetafile(file, error);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Ops().back().kind, VectorPicture::OpKind::Rectangle);
}

struct BadCase {
  const char* behaviour;
  // A function, so that each file is built when its case runs and not when the cases are
  // registered; ManyRecords alone makes over 30 MB.
  std::function<Bytes()> make;
};

// The 9 bytes cut are the 6-byte end record and the last 3 of the rectangle's 14, whose stated
// size then runs past the data.
Bytes Truncated() {
  Bytes b = WmfBuilder().Record(0x041B, {40, 40, 10, 10}).End();
  b.resize(b.size() - 9);
  return b;
}
// Appends a 14-byte rectangle that claims to be `words` long. A reader advancing by a size of 0
// would never move on, and 4000 words are 8000 bytes in a file of 54.
Bytes RecordOfSize(std::uint32_t words) {
  Bytes b = WmfBuilder().bytes;
  Put32(b, words);
  Put16(b, 0x041B);
  for (int i = 0; i < 4; ++i) Put16(b, 10);
  return b;
}
Bytes ManyRecords() {
  WmfBuilder builder(50, 50, 1);
  // Twice what the reader keeps of a drawing, within the size it reads.
  for (int i = 0; i < 2200000; ++i) builder.Record(0x041B, {40, 40, 10, 10});
  return builder.End();
}
Bytes EmfWith(std::function<void(Bytes&)> change) {
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {50, 50});
    recorder.Rectangle({0, 0, 50, 50});
  }
  Bytes b;
  EncodeEmf(picture, b);
  change(b);
  return b;
}

class MetafileReaderBadInputTest : public testing::TestWithParam<BadCase> {};

TEST_P(MetafileReaderBadInputTest, FailsCleanly) {
  const Bytes file = GetParam().make();
  // Starts as None so that the last check proves the reader set an error.
  MetafileReadError error = MetafileReadError::None;
  EXPECT_FALSE(ReadMetafile(file, error));
  EXPECT_NE(error, MetafileReadError::None);
}

// For the size that is not a multiple of four, the byte changed is the low byte of the end
// record's size field: that record is the last 20 bytes, and its size goes from 20 to 21.
INSTANTIATE_TEST_SUITE_P(
    Cases, MetafileReaderBadInputTest,
    testing::Values(
        BadCase{"empty", [] { return Bytes{}; }},
        BadCase{"neither format", [] { return Bytes(200, 7); }},
        BadCase{"truncated inside a record", Truncated},
        BadCase{"record of size 0", [] { return RecordOfSize(0); }},
        BadCase{"record past the end", [] { return RecordOfSize(4000); }},
        BadCase{"object never created", [] { return WmfBuilder().Record(0x012D, {3}).End(); }},
        BadCase{"object deleted before use",
                [] {
                  return WmfBuilder()
                      .Record(0x02FC, {0, 0, 0, 0})
                      .Record(0x01F0, {0})
                      .Record(0x012D, {0})
                      .End();
                }},
        BadCase{"more objects than the header allows",
                [] {
                  return WmfBuilder(50, 50, 1)
                      .Record(0x02FC, {0, 0, 0, 0})
                      .Record(0x02FC, {0, 0, 0, 0})
                      .End();
                }},
        BadCase{"box of width 0", [] { return WmfBuilder(0, 50).End(); }},
        BadCase{"window extent of 0",
                [] {
                  return WmfBuilder().Record(0x020C, {0, 50}).End();
                }},
        BadCase{"absurd font height",
                [] { return WmfBuilder().Font(-30000).Record(0x012D, {0}).Text("1").End(); }},
        BadCase{"millions of records", ManyRecords},
        BadCase{"emf frame of 0",
                [] {
                  return EmfWith([](Bytes& b) {
                    for (std::size_t i = 24; i < 40; ++i) b[i] = 0;
                    // The frame's edges are inclusive, so left 0 and right -1 give a width of -1 -
                    // 0 + 1 = 0.
                    b[32] = 0xFF;
                    b[33] = 0xFF;
                    b[34] = 0xFF;
                    b[35] = 0xFF;
                  });
                }},
        BadCase{"emf without a reference device",
                [] {
                  return EmfWith([](Bytes& b) {
                    for (std::size_t i = 72; i < 88; ++i) b[i] = 0;
                  });
                }},
        BadCase{"emf record size not a multiple of four",
                [] { return EmfWith([](Bytes& b) { b[b.size() - 16] = 21; }); }},
        BadCase{"emf cut short", [] { return EmfWith([](Bytes& b) { b.resize(b.size() - 6); }); }},
        BadCase{"emf selecting a handle beyond its table",
                [] {
                  return EmfWith([](Bytes& b) {
                    // Replaces the 20-byte end record with a select of handle 999 followed by a
                    // new end record, so the file still ends as it should.
                    b.resize(b.size() - 20);
                    for (std::uint32_t v : {37u, 12u, 999u}) Put32(b, v);
                    for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u}) Put32(b, v);
                  });
                }}),
    test::BehaviourName{});

}  // namespace
}  // namespace kanvista
