/*
 * Checks the set of palette symbols, kept as a black and a white picture for each index. Each test
 * makes its own Symbols folder, fills it or leaves it empty, loads the set from it and looks at
 * the recorded drawing operations or the pointers, not at pixels. An index without a usable file
 * gets a generated picture of its number; the numbers start at 1 while the arrays count from 0.
 */
#include "views/symbol_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/codecs/metafile_writer.h"
#include "gui/qt_text_measurer.h"
#include "support/case_name.h"

namespace kanvista {
namespace {

namespace fs = std::filesystem;

// A program folder of the test's own, with a Symbols folder holding what the test puts there.
class SymbolFolder {
 public:
  // The process id keeps test processes running side by side apart. Within one process the tests
  // run in turn, and the destructor removes the folder before the next test makes it again.
  SymbolFolder() {
    folder_ = fs::temp_directory_path() / ("kanvista-symbols-" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "Symbols");
  }
  ~SymbolFolder() { fs::remove_all(folder_); }
  std::string ProgramFolder() const { return folder_.string() + "/"; }
  std::string SymbolPath(const std::string& name) const {
    return (folder_ / "Symbols" / name).string();
  }

 private:
  fs::path folder_;
};

struct TextOp {
  std::string text;
  PicturePoint at;
  PictureFont font;
  std::uint8_t flags = 0;
};

// The one text a generated symbol draws.
TextOp OnlyText(const VectorPicture& picture) {
  TextOp found;
  int texts = 0;
  const PictureFont* font = nullptr;
  // A text uses the font set before it, so the latest font is carried along. Any count other than
  // one fails the test but still returns what was found; with no text at all the fields keep their
  // defaults.
  for (const auto& op : picture.Ops()) {
    if (op.kind == VectorPicture::OpKind::SetFont) font = &picture.Fonts()[op.index];
    if (op.kind == VectorPicture::OpKind::Text) {
      ++texts;
      found.text = picture.Texts()[op.index];
      found.at = {op.a, op.b};
      found.flags = std::uint8_t(op.c);
      if (font) found.font = *font;
    }
  }
  EXPECT_EQ(texts, 1);
  return found;
}

// The index counts from 0 and the digits show it plus 1. The em height is positive here and
// negated in the check; it drops from 40 to 27 once the number has three digits.
struct GeneratedCase {
  const char* behaviour;
  int paleteIndex;
  const char* digits;
  std::int32_t emHeight;
};

class GeneratedSymbolTest : public testing::TestWithParam<GeneratedCase> {};

TEST_P(GeneratedSymbolTest, ShowsTheNumberCentredInTheSizeOfItsRange) {
  const GeneratedCase& c = GetParam();
  SymbolFolder folder;
  QtTextMeasurer measurer;
  SymbolSet symbols;
  LoadSymbolSet(symbols, folder.ProgramFolder(), measurer);
  for (const bool white : {false, true}) {
    const auto& picture = white ? symbols.SymbolsWhite[std::size_t(c.paleteIndex)]
                                : symbols.SymbolsBlack[std::size_t(c.paleteIndex)];
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Extent(), (PictureSize{50, 50}));
    const TextOp text = OnlyText(*picture);
    EXPECT_EQ(text.text, c.digits);
    EXPECT_EQ(text.font.name, "Arial");
    EXPECT_EQ(text.font.height, -c.emHeight);
    EXPECT_EQ(text.font.weight, kFontWeightNormal);
    EXPECT_EQ(text.font.style, 0);
    EXPECT_EQ(text.font.color, white ? kWhite : kBlack);
    EXPECT_EQ(text.flags & kTextOpaque, 0) << "the background stays transparent";
    // Measured with the measurer given to the loader, so the expected corner holds whatever font
    // the machine supplies for the name. The division drops a half pixel: a width of 23 would give
    // (50 - 23) / 2 = 13.
    const PictureSize size = measurer.MeasureText(text.font, c.digits);
    EXPECT_EQ(text.at, (PicturePoint{(50 - size.width) / 2, (50 - size.height) / 2}));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GeneratedSymbolTest,
                         testing::Values(GeneratedCase{"first index shows 1", 0, "1", 40},
                                         GeneratedCase{"index 9 shows 10", 9, "10", 40},
                                         GeneratedCase{"index 98 shows 99 large", 98, "99", 40},
                                         GeneratedCase{"index 99 shows 100 smaller", 99, "100", 27},
                                         GeneratedCase{"last index shows 256", 255, "256", 27}),
                         test::BehaviourName{});

TEST(SymbolSetTest, ASymbolFileReplacesOnlyItsOwnPicture) {
  SymbolFolder folder;
  VectorPicture drawing;
  {
    PictureRecorder recorder(drawing, {50, 50});
    recorder.Ellipse({5, 5, 45, 45});
  }
  // The name holds the number in three digits and B for black, so 007B belongs to SymbolsBlack[6].
  // Its white twin and both neighbours must stay generated.
  ASSERT_TRUE(SaveMetafile(drawing, folder.SymbolPath("007B.wmf")));
  QtTextMeasurer measurer;
  SymbolSet symbols;
  LoadSymbolSet(symbols, folder.ProgramFolder(), measurer);

  const auto& black7 = *symbols.SymbolsBlack[6];
  ASSERT_FALSE(black7.Ops().empty());
  EXPECT_TRUE(black7.Texts().empty());
  EXPECT_EQ(black7.Ops().back().kind, VectorPicture::OpKind::Ellipse);
  EXPECT_EQ(OnlyText(*symbols.SymbolsWhite[6]).text, "7");
  EXPECT_EQ(OnlyText(*symbols.SymbolsWhite[6]).font.color, kWhite);
  EXPECT_EQ(OnlyText(*symbols.SymbolsBlack[5]).text, "6");
  EXPECT_EQ(OnlyText(*symbols.SymbolsBlack[7]).text, "8");
}

TEST(SymbolSetTest, ASymbolFileThatCannotBeReadFallsBackToTheGeneratedPicture) {
  SymbolFolder folder;
  {
    // The block closes the stream, which writes the buffered text out before the loader reads the
    // file.
    std::ofstream broken(folder.SymbolPath("012W.wmf"), std::ios::binary);
    broken << "not a metafile at all";
  }
  QtTextMeasurer measurer;
  SymbolSet symbols;
  LoadSymbolSet(symbols, folder.ProgramFolder(), measurer);
  EXPECT_EQ(OnlyText(*symbols.SymbolsWhite[11]).text, "12");
  EXPECT_EQ(OnlyText(*symbols.SymbolsWhite[11]).font.color, kWhite);
}

TEST(SymbolSetTest, AnEnhancedMetafileUnderAWmfNameIsReadToo) {
  SymbolFolder folder;
  VectorPicture drawing;
  {
    PictureRecorder recorder(drawing, {50, 50});
    recorder.Rectangle({10, 10, 40, 40});
  }
  std::vector<std::uint8_t> bytes;
  // The bytes are EMF under a .wmf name, so the picture can load only if the content decides the
  // format.
  ASSERT_TRUE(EncodeEmf(drawing, bytes));
  {
    std::ofstream file(folder.SymbolPath("003B.wmf"), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  QtTextMeasurer measurer;
  SymbolSet symbols;
  LoadSymbolSet(symbols, folder.ProgramFolder(), measurer);
  EXPECT_EQ(symbols.SymbolsBlack[2]->Ops().back().kind, VectorPicture::OpKind::Rectangle);
}

TEST(SymbolSetTest, FreeingReleasesEveryPicture) {
  SymbolFolder folder;
  QtTextMeasurer measurer;
  SymbolSet symbols;
  LoadSymbolSet(symbols, folder.ProgramFolder(), measurer);
  // The weak pointer keeps nothing alive, so its expiry shows that the picture itself is gone, not
  // just that the set's own pointers were cleared.
  const std::weak_ptr<const VectorPicture> kept = symbols.SymbolsWhite[200];
  FreeSymbolSet(symbols);
  EXPECT_TRUE(kept.expired());
  for (int i = 0; i < kSymbolCount; ++i) {
    EXPECT_FALSE(symbols.SymbolsBlack[std::size_t(i)]);
    EXPECT_FALSE(symbols.SymbolsWhite[std::size_t(i)]);
  }
}

struct RuleCase {
  const char* behaviour;
  bool onOwnColour;
  int brightness;
  bool white;
};

class SymbolPictureTest : public testing::TestWithParam<RuleCase> {};

TEST_P(SymbolPictureTest, PicksTheVariantByBackgroundAndBrightness) {
  SymbolFolder folder;
  QtTextMeasurer measurer;
  SymbolSet symbols;
  LoadSymbolSet(symbols, folder.ProgramFolder(), measurer);
  const RuleCase& c = GetParam();
  const auto& picked = SymbolPicture(symbols, 41, c.onOwnColour, c.brightness);
  // Compares shared pointers, so the picked picture has to be the very object in the set, not an
  // equal copy. The cases put the limit between 49 and 50, and it counts only on the symbol's own
  // colour.
  EXPECT_EQ(picked, c.white ? symbols.SymbolsWhite[41] : symbols.SymbolsBlack[41]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SymbolPictureTest,
    testing::Values(RuleCase{"dark colour under the symbol is white", true, 49, true},
                    RuleCase{"dark colour but cells white is black", false, 49, false},
                    RuleCase{"brightness 50 is black", true, 50, false},
                    RuleCase{"black colour is white", true, 0, true},
                    RuleCase{"light colour is black", true, 100, false}),
    test::BehaviourName{});

}  // namespace
}  // namespace kanvista
