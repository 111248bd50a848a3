#include "core/reduction/nearest_color.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>

#include "support/case_name.h"

namespace kanvista {

void PrintTo(NearestColorFinder::Instructions instructions, std::ostream* os) {
  *os << (instructions == NearestColorFinder::Instructions::Baseline ? "baseline" : "best");
}

namespace {

struct PaletteCase {
  const char* behaviour;
  int size;
  // Channel values are drawn from 0..255 in steps of `step`; coarse steps give many entries
  // at equal distances, and repeated entries, so ties get decided.
  int step;
  friend void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.behaviour; }
};

using Instructions = NearestColorFinder::Instructions;

// MapToNearest gives every pixel of `picture` the entry that comparing every one gives.
void ExpectMappedAsTheSearch(const Raster& picture, const std::vector<ColorValue>& palette,
                             NearestColorFinder& finder) {
  std::vector<std::uint8_t> indexes;
  MapToNearest(picture, finder, indexes);
  ASSERT_EQ(indexes.size(), picture.PixelCount());
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const ColorValue color = picture.At(x, y);
      ASSERT_EQ(indexes[std::size_t(y * picture.width + x)],
                NearestColorBySearch(palette, RedOf(color), GreenOf(color), BlueOf(color)))
          << "pixel " << x << "," << y;
    }
}

// Each case with the instructions of every x86-64 and with the best the CPU has (AVX2 here).
class NearestColorTest : public testing::TestWithParam<std::tuple<PaletteCase, Instructions>> {
 protected:
  static const PaletteCase& Case() { return std::get<0>(GetParam()); }
  static NearestColorFinder Finder(std::vector<ColorValue> palette) {
    return NearestColorFinder(std::move(palette), std::get<1>(GetParam()));
  }
};

std::string CaseAndInstructions(
    const testing::TestParamInfo<std::tuple<PaletteCase, Instructions>>& info) {
  const testing::TestParamInfo<PaletteCase> row(std::get<0>(info.param), info.index);
  return test::BehaviourName()(row) +
         (std::get<1>(info.param) == Instructions::Baseline ? "Baseline" : "Best");
}

const auto kInstructions = testing::Values(Instructions::Baseline, Instructions::Best);

TEST_P(NearestColorTest, AgreesWithTheFullSearch) {
  const PaletteCase& c = Case();
  std::mt19937 random(unsigned(c.size * 31 + c.step));
  const auto channel = [&] {
    return std::uint8_t(std::min(255, int(random() % 256) / c.step * c.step));
  };
  for (int round = 0; round < 4; ++round) {
    std::vector<ColorValue> palette;
    for (int i = 0; i < c.size; ++i) palette.push_back(MakeColor(channel(), channel(), channel()));
    NearestColorFinder finder = Finder(palette);
    const auto check = [&](int r, int g, int b) {
      ASSERT_EQ(finder.Find(r, g, b), NearestColorBySearch(palette, r, g, b))
          << "round " << round << " colour " << r << "," << g << "," << b;
    };
    for (int i = 0; i < 3000; ++i)
      check(int(random() % 256), int(random() % 256), int(random() % 256));
    // Midpoints between entries are where ties fall.
    for (std::size_t i = 0; i + 1 < palette.size() && i < 200; ++i) {
      const ColorValue a = palette[i], b = palette[i + 1];
      check((RedOf(a) + RedOf(b)) / 2, (GreenOf(a) + GreenOf(b)) / 2, (BlueOf(a) + BlueOf(b)) / 2);
    }
    for (int corner = 0; corner < 8; ++corner)
      check(corner & 4 ? 255 : 0, corner & 2 ? 255 : 0, corner & 1 ? 255 : 0);
    // The same finder serves another palette after a reset.
    std::shuffle(palette.begin(), palette.end(), random);
    finder.Reset(palette);
    for (int i = 0; i < 1000; ++i)
      check(int(random() % 256), int(random() % 256), int(random() % 256));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, NearestColorTest,
    testing::Combine(testing::Values(PaletteCase{"one entry", 1, 1},
                                     PaletteCase{"two entries", 2, 1},
                                     PaletteCase{"eight entries", 8, 1},
                                     PaletteCase{"nine entries", 9, 1},
                                     PaletteCase{"thirty two entries", 32, 1},
                                     PaletteCase{"256 entries", 256, 1},
                                     PaletteCase{"256 entries on a coarse grid", 256, 64},
                                     PaletteCase{"40 entries on a coarse grid", 40, 85},
                                     PaletteCase{"256 entries crowded", 256, 1}),
                     kInstructions),
    CaseAndInstructions);

TEST(NearestColorTest, TheGreyRampAgreesWithTheFullSearch) {
  std::vector<ColorValue> greys;
  for (int v = 0; v < 256; ++v)
    greys.push_back(MakeColor(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)));
  NearestColorFinder finder(greys);
  for (int r = 0; r < 256; r += 3)
    for (int g = 0; g < 256; g += 5)
      for (int b = 0; b < 256; b += 7)
        ASSERT_EQ(finder.Find(r, g, b), NearestColorBySearch(greys, r, g, b));
  // One grey out of place is an ordinary palette again.
  greys[10] = MakeColor(10, 10, 11);
  finder.Reset(greys);
  EXPECT_EQ(finder.Find(10, 10, 11), NearestColorBySearch(greys, 10, 10, 11));
  EXPECT_EQ(finder.Find(10, 10, 10), NearestColorBySearch(greys, 10, 10, 10));
}

// A finder that keeps only the entries nearest somewhere in a cell errs, if at all, at the
// cell's edges, where the planes halfway between entries leave it. Every colour on the faces
// of the 8-unit cells (each channel 8k or 8k + 7), against the full search.
TEST_P(NearestColorTest, AgreesWithTheFullSearchOnEveryCellFace) {
  const PaletteCase& c = Case();
  std::mt19937 random(unsigned(c.size * 17 + c.step));
  const auto channel = [&] {
    return std::uint8_t(std::min(255, int(random() % 256) / c.step * c.step));
  };
  std::vector<ColorValue> palette;
  for (int i = 0; i < c.size; ++i) palette.push_back(MakeColor(channel(), channel(), channel()));
  NearestColorFinder finder = Finder(palette);
  // A large palette costs a long full search; every other cell along one channel will do.
  const int blueStep = c.size > 64 ? 16 : 8;
  for (int r = 0; r < 256; r += 8)
    for (const int dr : {0, 7})
      for (int g = 0; g < 256; g += 8)
        for (const int dg : {0, 7})
          for (int b = (r / 8 + g / 8) % 2 * 8 % blueStep; b < 256; b += blueStep)
            for (const int db : {0, 7})
              ASSERT_EQ(finder.Find(r + dr, g + dg, b + db),
                        NearestColorBySearch(palette, r + dr, g + dg, b + db))
                  << "colour " << r + dr << "," << g + dg << "," << b + db;
}

TEST(NearestColorTest, TiesGoToTheLowestIndex) {
  const std::vector<ColorValue> palette = {MakeColor(10, 0, 0), MakeColor(0, 0, 0),
                                           MakeColor(0, 0, 0), MakeColor(10, 0, 0)};
  for (const Instructions instructions : {Instructions::Baseline, Instructions::Best}) {
    NearestColorFinder finder(palette, instructions);
    EXPECT_EQ(finder.Find(5, 0, 0), 0);
    EXPECT_EQ(finder.Find(4, 0, 0), 1);
    EXPECT_EQ(finder.Find(6, 0, 0), 0);
  }
}

TEST(NearestColorTest, CrowdedPaletteFarFromTheQueriesStaysExact) {
  // All entries within a few units of each other: every far cell lists nearly all of them.
  std::vector<ColorValue> palette;
  for (int i = 0; i < 256; ++i)
    palette.push_back(MakeColor(std::uint8_t(120 + i % 4), std::uint8_t(120 + i / 4 % 4),
                                std::uint8_t(120 + i / 16 % 4)));
  for (const Instructions instructions : {Instructions::Baseline, Instructions::Best}) {
    NearestColorFinder finder(palette, instructions);
    for (int r = 0; r < 256; r += 5)
      for (int g = 0; g < 256; g += 17)
        for (int b = 0; b < 256; b += 23)
          ASSERT_EQ(finder.Find(r, g, b), NearestColorBySearch(palette, r, g, b));
  }
}

TEST(MapToNearestTest, MapsEveryPixelAsTheFullSearch) {
  std::mt19937 random(11);
  std::vector<ColorValue> palette;
  for (int i = 0; i < 50; ++i) palette.push_back(random() & 0xFFFFFF);
  Raster picture(70, 30);
  for (std::uint8_t& byte : picture.rgb) byte = std::uint8_t(random() % 256);
  // Runs of one colour and colours that come back take the shortcuts.
  for (int x = 0; x < 20; ++x) picture.Set(x, 3, picture.At(0, 0));
  NearestColorFinder finder(palette);
  ExpectMappedAsTheSearch(picture, palette, finder);
}

// Both entries lie farther from these colours than a 16-bit sum of squares reaches (255^2 on
// two channels), and the second is nearer by a few units.
TEST(MapToNearestTest, EntriesBeyondSixteenBitSumsStayExact) {
  const std::vector<ColorValue> palette = {MakeColor(0, 0, 0), MakeColor(0, 8, 0)};
  Raster picture(24, 2);
  for (int x = 0; x < picture.width; ++x) {
    picture.Set(x, 0, MakeColor(255, std::uint8_t(5 + x % 3), 255));
    picture.Set(x, 1, MakeColor(std::uint8_t(250 + x % 6), 2, 255));
  }
  for (const Instructions instructions : {Instructions::Baseline, Instructions::Best}) {
    NearestColorFinder finder(palette, instructions);
    std::vector<std::uint8_t> indexes;
    MapToNearest(picture, finder, indexes);
    for (int x = 0; x < picture.width; ++x) {
      EXPECT_EQ(indexes[std::size_t(x)], 1) << "pixel " << x << ",0";
      EXPECT_EQ(indexes[std::size_t(picture.width + x)], 0) << "pixel " << x << ",1";
    }
  }
}

struct MapCase {
  const char* behaviour;
  int width, height;
  int paletteSize;
  // Palette channels are low + 0..spread - 1 in steps of `step`: coarse steps make ties and
  // repeated entries, a small spread lists of more than eight entries.
  int low, spread, step;
  friend void PrintTo(const MapCase& c, std::ostream* os) { *os << c.behaviour; }
};

class MapToNearestRowsTest : public testing::TestWithParam<std::tuple<MapCase, Instructions>> {};

// Rows go eight pixels at a time, the rest one by one, and the answers of colours met before
// come from a cache; every pixel against the full search.
TEST_P(MapToNearestRowsTest, AgreesWithTheFullSearch) {
  const auto& [c, instructions] = GetParam();
  std::mt19937 random(unsigned(c.width * 7 + c.paletteSize * 13 + c.step));
  std::vector<ColorValue> palette;
  for (int i = 0; i < c.paletteSize; ++i) {
    const auto channel = [&] {
      return std::uint8_t(c.low + int(random() % unsigned(c.spread)) / c.step * c.step);
    };
    palette.push_back(MakeColor(channel(), channel(), channel()));
  }
  Raster picture(c.width, c.height);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      ColorValue color = random() & 0xFFFFFF;
      const unsigned kind = random() % 4;
      if (kind == 1 && x > 0) color = picture.At(x - 1, y);
      if (kind == 2 && y > 0) color = picture.At(int(random() % unsigned(c.width)), y - 1);
      if (kind == 3) {
        // Halfway between two entries, where ties fall.
        const ColorValue a = palette[random() % palette.size()],
                         b = palette[random() % palette.size()];
        color = MakeColor(std::uint8_t((RedOf(a) + RedOf(b)) / 2),
                          std::uint8_t((GreenOf(a) + GreenOf(b)) / 2),
                          std::uint8_t((BlueOf(a) + BlueOf(b)) / 2));
      }
      picture.Set(x, y, color);
    }
  NearestColorFinder finder(palette, instructions);
  ExpectMappedAsTheSearch(picture, palette, finder);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, MapToNearestRowsTest,
    testing::Combine(
        testing::Values(MapCase{"rows narrower than eight pixels", 5, 9, 32, 0, 256, 1},
                        MapCase{"rows of eight pixels and a tail", 19, 9, 32, 0, 256, 1},
                        MapCase{"one entry", 64, 9, 1, 0, 256, 1},
                        MapCase{"nine entries, one past a group", 64, 9, 9, 0, 256, 1},
                        MapCase{"256 entries with ties", 70, 30, 256, 0, 256, 51},
                        MapCase{"256 entries crowded into long lists", 70, 30, 256, 100, 12, 1},
                        MapCase{"17 entries crowded, one past two groups", 70, 30, 17, 100, 12, 1},
                        MapCase{"entries farther than 16-bit sums of squares reach", 70, 30, 8, 0,
                                8, 1}),
        kInstructions),
    [](const testing::TestParamInfo<std::tuple<MapCase, Instructions>>& info) {
      const testing::TestParamInfo<MapCase> row(std::get<0>(info.param), info.index);
      return test::BehaviourName()(row) +
             (std::get<1>(info.param) == Instructions::Baseline ? "Baseline" : "Best");
    });

}  // namespace
}  // namespace kanvista
