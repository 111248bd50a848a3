/*
 * Reduces made pictures to indexed ones and checks the palette, the indexes and the colours that
 * come out. Most tests go through Reduce, which takes three list indexes (palette, colour count,
 * dither) and hands back a picture that ToRaster turns into plain pixels for comparison. Others
 * call ReduceWithOptions with typed options, RefineSmallPalette with a hand-made histogram, or
 * CountColorsUsed with hand-made indexes. Palette quality is judged by two measures kept here:
 * squared RGB distance to the nearest entry, and a CIE76 error weighted by pixel count. The
 * pictures come from fixed seeds or plain formulas, so a failure can be repeated.
 */
#include "core/reduction/color_reduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/reduction/reduction_palettes.h"
#include "core/reduction/reduction_pictures.h"
#include "core/reduction/small_palette.h"
#include "support/case_name.h"

namespace kanvista {
namespace {

using test::ColorsOf;
using test::PictureOf;
using test::RichPicture;

// Uses EXPECT because a fatal ASSERT cannot stand in a function that returns a value. After a
// refused reduction the caller still gets a result, with whatever ReducePicture left in it.
IndexedPicture Reduce(const Raster& source, ReductionChoices choices) {
  IndexedPicture result;
  EXPECT_EQ(ReducePicture(source, choices, result), ReductionStatus::Ok);
  return result;
}

// Every index names an entry, and the picture keeps its size.
void ExpectWellFormed(const IndexedPicture& result, const Raster& source) {
  // The ASSERTs below end only this helper, so a calling test goes on to its own checks after a
  // failure here.
  EXPECT_EQ(result.width, source.width);
  EXPECT_EQ(result.height, source.height);
  ASSERT_EQ(result.indexes.size(), source.PixelCount());
  for (const std::uint8_t index : result.indexes) ASSERT_LT(index, result.palette.size());
}

// One row of the size table: the palette and count are list indexes as ReductionChoices takes
// them, while entries is a real number of colours.
struct SizeCase {
  const char* behaviour;
  int palette;
  int colors;           // for the optimised palette; the fixed ones are tried with every count
  std::size_t entries;  // palette size for a picture richer than any palette
  friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.behaviour; }
};

class PaletteSizeTest : public testing::TestWithParam<SizeCase> {};

// Checks the size of the palette and also the colours that reach the pixels, which may be fewer
// than the entries but never more.
TEST_P(PaletteSizeTest, HoldsForEveryDither) {
  const SizeCase& c = GetParam();
  const Raster rich = RichPicture(40, 40);
  // True for every choice but the optimised one, so "optimised for windows" counts as fixed too:
  // its size must stay 256 whatever colour count is passed.
  const bool fixedSize = c.palette != kOptimisedPaletteChoice;
  for (int colors = 0; colors < kColorCountChoices; ++colors) {
    // The optimised size depends on the count, so only the count of this case is tried. Without
    // the skip, the row for 8 entries would also be held against palettes of up to 256.
    if (!fixedSize && colors != c.colors) continue;
    for (int dither = 0; dither < kDitherChoices; ++dither) {
      const IndexedPicture result = Reduce(rich, {c.palette, colors, dither});
      ExpectWellFormed(result, rich);
      EXPECT_EQ(result.palette.size(), c.entries) << "colours " << colors << " dither " << dither;
      EXPECT_LE(ColorsOf(ToRaster(result)).size(), c.entries);
      // Compares the count taken from the indexes with the distinct colours found in the raster,
      // so an unused entry or a repeated colour must not be counted by either.
      EXPECT_EQ(std::size_t(CountColorsUsed(result)), ColorsOf(ToRaster(result)).size());
    }
  }
  // One colour more than the palette holds, spread over few bins: still no more than asked.
  if (!fixedSize) {
    // The pair (i % 7, i / 7) differs for every i, so the colours are distinct while staying close
    // together. For 8 entries, i runs from 0 to 8: seven reds from 100 to 106 with green 0, then
    // reds 100 and 101 with green 1, nine colours in all.
    std::vector<ColorValue> crowd;
    for (std::size_t i = 0; i <= c.entries; ++i)
      crowd.push_back(MakeColor(std::uint8_t(100 + i % 7), std::uint8_t(i / 7), 50));
    const Raster crowded = PictureOf(crowd, 40, 40);
    for (int dither = 0; dither < kDitherChoices; ++dither)
      EXPECT_LE(ColorsOf(ToRaster(Reduce(crowded, {c.palette, c.colors, dither}))).size(),
                c.entries);
  }
}

// Each row gives the name, palette index, count index and expected entries. For the optimised
// palette the count index doubles the size at each step, from 8 at index 0 to 256 at index 5; for
// the others the count column is not read.
INSTANTIATE_TEST_SUITE_P(
    Choices, PaletteSizeTest,
    testing::Values(SizeCase{"windows system has 20", 0, 0, 20},
                    SizeCase{"windows grey has 4", 1, 0, 4},
                    SizeCase{"optimised for windows has 256", 2, 0, 256},
                    SizeCase{"monochrome has 2", 3, 0, 2}, SizeCase{"greyscale has 256", 4, 0, 256},
                    SizeCase{"web has 216", 5, 0, 216}, SizeCase{"optimised 8", 6, 0, 8},
                    SizeCase{"optimised 16", 6, 1, 16}, SizeCase{"optimised 32", 6, 2, 32},
                    SizeCase{"optimised 64", 6, 3, 64}, SizeCase{"optimised 128", 6, 4, 128},
                    SizeCase{"optimised 256", 6, 5, 256}),
    test::BehaviourName());

// Dither index 6 is no dithering. The comparison is of whole vectors, so the order of the entries
// is held as well as their colours.
TEST(FixedPaletteTest, ResultsCarryTheFixedPalettes) {
  const Raster rich = RichPicture(16, 16);
  EXPECT_EQ(Reduce(rich, {0, 2, 6}).palette, WindowsSystemPalette());
  EXPECT_EQ(Reduce(rich, {1, 2, 6}).palette, WindowsGreyPalette());
  EXPECT_EQ(Reduce(rich, {3, 2, 6}).palette, MonochromePalette());
  EXPECT_EQ(Reduce(rich, {4, 2, 6}).palette, GreyscalePalette());
  EXPECT_EQ(Reduce(rich, {5, 2, 6}).palette, WebPalette());
}

// The one-colour picture checks that the system colours are there even when the picture needs
// almost no entries of its own.
TEST(FixedPaletteTest, OptimisedForWindowsKeepsTheSystemColoursAtBothEnds) {
  const std::vector<ColorValue> system = WindowsSystemPalette();
  for (const Raster& picture : {RichPicture(), PictureOf({MakeColor(1, 2, 3)}, 3, 3)}) {
    const std::vector<ColorValue> palette = Reduce(picture, {2, 0, 6}).palette;
    // Must be fatal: the ranges below step ten entries in from either end and would leave a
    // shorter palette.
    ASSERT_GE(palette.size(), 20u);
    EXPECT_EQ(std::vector<ColorValue>(palette.begin(), palette.begin() + 10),
              std::vector<ColorValue>(system.begin(), system.begin() + 10));
    // Counted back from the end, because only 20 entries are certain and the second half of the
    // system colours has to come last at any size.
    EXPECT_EQ(std::vector<ColorValue>(palette.end() - 10, palette.end()),
              std::vector<ColorValue>(system.begin() + 10, system.end()));
  }
}

// Equality of the sets demands that both colours appear, so an all-black or all-white result fails
// too. 16777215 is 0xFFFFFF, white.
TEST(FixedPaletteTest, MonochromeGivesOnlyBlackAndWhite) {
  for (int dither = 0; dither < kDitherChoices; ++dither) {
    const std::set<ColorValue> colors = ColorsOf(ToRaster(Reduce(RichPicture(), {3, 5, dither})));
    EXPECT_EQ(colors, (std::set<ColorValue>{0, 16777215})) << "dither " << dither;
  }
}

// The six levels 0, 51, 102, 153, 204 and 255 in three channels make the 216 web colours. The test
// reads raw channel bytes, so a single stray channel is enough to fail it.
TEST(FixedPaletteTest, WebGivesOnlyMultiplesOf51) {
  for (int dither = 0; dither < kDitherChoices; ++dither) {
    const Raster result = ToRaster(Reduce(RichPicture(), {5, 0, dither}));
    for (const std::uint8_t channel : result.rgb) ASSERT_EQ(channel % 51, 0) << "dither " << dither;
  }
}

// A picture whose colours all fit in the chosen palette, so the reduction has to return it
// unchanged.
struct ExactCase {
  const char* behaviour;
  std::vector<ColorValue> colors;
  int palette;
  int colorsChoice;
  friend void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.behaviour; }
};

// Gives exactly `count` different colours, since the set drops repeats and the loop draws again
// until it is full. The set hands them back sorted, so they are shuffled to keep the tests from
// depending on ascending order.
std::vector<ColorValue> Distinct(std::size_t count, unsigned seed) {
  std::set<ColorValue> chosen;
  std::mt19937 random(seed);
  while (chosen.size() < count) chosen.insert(random() & 0xFFFFFF);
  std::vector<ColorValue> colors(chosen.begin(), chosen.end());
  std::shuffle(colors.begin(), colors.end(), random);
  return colors;
}

class ExactTest : public testing::TestWithParam<ExactCase> {};

TEST_P(ExactTest, KeepsThePictureForEveryDither) {
  const ExactCase& c = GetParam();
  // 23 x 17 is 391 pixels, more than the 256 colours of the largest cases, which leaves room for
  // each colour to appear.
  const Raster source = PictureOf(c.colors, 23, 17);
  for (int dither = 0; dither < kDitherChoices; ++dither) {
    const IndexedPicture result = Reduce(source, {c.palette, c.colorsChoice, dither});
    ExpectWellFormed(result, source);
    // Holds for the dithers as well: where every pixel matches its entry exactly, there is no
    // error to pass on to its neighbours.
    EXPECT_EQ(ToRaster(result), source) << "dither " << dither;
  }
}

// The close pair, reds 250 and 249, falls into one bin of four units (248 to 251), so averaging by
// such bins would merge the two. The 236 colours are the most that fit beside the 20 system ones
// in 256 entries.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ExactTest,
    testing::Values(ExactCase{"single colour", {MakeColor(12, 200, 7)}, 6, 0},
                    ExactCase{"two colours", {MakeColor(250, 3, 3), MakeColor(249, 3, 3)}, 6, 0},
                    ExactCase{"eight colours at eight", Distinct(8, 1), 6, 0},
                    ExactCase{"256 colours at 256", Distinct(256, 2), 6, 5},
                    ExactCase{"236 colours beside the system ones", Distinct(236, 3), 2, 0},
                    ExactCase{"system colours", WindowsSystemPalette(), 0, 2},
                    ExactCase{"greys of the grey palette", WindowsGreyPalette(), 1, 2},
                    ExactCase{"black and white", {kWhite, kBlack}, 3, 2},
                    ExactCase{"greys", GreyscalePalette(), 4, 2},
                    ExactCase{"web colours", WebPalette(), 5, 2}),
    test::BehaviourName());

// Eight clusters with noise of a few units, in columns eight pixels wide.
Raster ClusteredPicture(const std::vector<ColorValue>& centres) {
  // A fixed seed gives the same noise on every call, so all dithers of a test see the same
  // picture.
  std::mt19937 random(3);
  std::uniform_int_distribution<int> noise(-6, 6);
  Raster picture(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // x / 8 runs from 0 to 7, so `centres` must hold at least eight colours.
      const ColorValue c = centres[std::size_t(x / 8)];
      // The sum is cut to a byte without clamping, so centre channels must lie between 6 and 249.
      // At 3, a noise of -6 would wrap to 253 and throw the pixel out of its cluster.
      const auto jitter = [&](std::uint8_t v) { return std::uint8_t(v + noise(random)); };
      picture.Set(x, y, MakeColor(jitter(RedOf(c)), jitter(GreenOf(c)), jitter(BlueOf(c))));
    }
  return picture;
}

// The squared distance from `color` to the nearest entry of `palette`.
int NearestSquaredDistance(const std::vector<ColorValue>& palette, ColorValue color) {
  // An empty palette returns this start value, which no real distance reaches: the largest is 3 *
  // 255 * 255 = 195075, well within an int.
  int nearest = INT32_MAX;
  for (const ColorValue entry : palette) {
    const int dr = RedOf(entry) - RedOf(color), dg = GreenOf(entry) - GreenOf(color),
              db = BlueOf(entry) - BlueOf(color);
    nearest = std::min(nearest, dr * dr + dg * dg + db * db);
  }
  return nearest;
}

TEST(OptimisedPaletteTest, FindsWellSeparatedClusters) {
  // Each cluster gets an entry near its centre.
  const std::vector<ColorValue> centres = {MakeColor(30, 30, 30),   MakeColor(220, 30, 30),
                                           MakeColor(30, 220, 30),  MakeColor(30, 30, 220),
                                           MakeColor(220, 220, 30), MakeColor(220, 30, 220),
                                           MakeColor(30, 220, 220), MakeColor(200, 200, 200)};
  // Eight entries for eight clusters, undithered. The limit of 27 below allows three units off in
  // all three channels at once, or about five units in a single one.
  const std::vector<ColorValue> palette = Reduce(ClusteredPicture(centres), {6, 0, 6}).palette;
  for (const ColorValue centre : centres)
    EXPECT_LE(NearestSquaredDistance(palette, centre), 3 * 3 * 3) << ColorToHex(centre);
}

TEST(OptimisedPaletteTest, FewDitheredEntriesStandAtTheCentresOfTheirColours) {
  // The middle cluster falls into every octant of the others; an entry made of its own
  // octant alone is pulled toward the middle, and the middle gets no entry of its own.
  const std::vector<ColorValue> centres = {MakeColor(64, 64, 64),   MakeColor(192, 64, 64),
                                           MakeColor(64, 192, 64),  MakeColor(64, 64, 192),
                                           MakeColor(192, 192, 64), MakeColor(192, 64, 192),
                                           MakeColor(64, 192, 192), MakeColor(128, 128, 128)};
  // Seven centres are corners of a cube with sides at 64 and 192, and the eighth is its middle at
  // 128. Noise of up to six units puts the middle's channels between 122 and 134, on both sides of
  // 128, which is how its pixels reach every octant.
  const Raster picture = ClusteredPicture(centres);
  // No dithering is the last choice, so stopping before it runs the dithering kernels alone.
  for (int dither = 0; dither < kNoDitherChoice; ++dither) {
    const std::vector<ColorValue> palette = Reduce(picture, {6, 0, dither}).palette;
    ASSERT_EQ(palette.size(), 8u);
    for (const ColorValue centre : centres)
      EXPECT_LE(NearestSquaredDistance(palette, centre), 3 * 3 * 3)
          << ColorToHex(centre) << " dither " << dither;
  }
}

TEST(OptimisedPaletteTest, ADitheredPaletteOfColoursCloserThanItsBinsIsFull) {
  // 17 reds four units apart fill 17 four-unit bins but only 9 eight-unit ones.
  std::vector<ColorValue> reds;
  // The reds run from 60 to 124. In eight-unit bins 60 is alone in bin 7, then 64 and 68 share bin
  // 8, and so on up to 120 and 124 in bin 15, which makes nine bins. A palette built from those
  // could not fill 16 entries.
  for (int i = 0; i < 17; ++i) reds.push_back(MakeColor(std::uint8_t(60 + 4 * i), 0, 0));
  const Raster picture = PictureOf(reds, 34, 34);
  for (int dither = 0; dither < kNoDitherChoice; ++dither)
    EXPECT_EQ(Reduce(picture, {6, 1, dither}).palette.size(), 16u) << "dither " << dither;
}

// `colors` is one less than `reds`, so the palette cannot simply take over every colour and has to
// merge a pair while still filling up.
struct FullCase {
  const char* behaviour;
  int colors;
  int reds;  // four units apart: twice as many as eight-unit bins hold
  friend void PrintTo(const FullCase& c, std::ostream* os) { *os << c.behaviour; }
};

class SmallFullTest : public testing::TestWithParam<FullCase> {};

TEST_P(SmallFullTest, AnUnditheredPaletteOfColoursCloserThanItsBinsIsFull) {
  const FullCase& c = GetParam();
  std::vector<ColorValue> reds;
  for (int i = 0; i < c.reds; ++i) reds.push_back(MakeColor(std::uint8_t(60 + 4 * i), 0, 0));
  // Palette kind and dither keep their defaults; only the count is set, as a real number and not a
  // list index.
  ReductionOptions options;
  options.colorCount = c.colors;
  IndexedPicture result;
  ASSERT_EQ(ReduceWithOptions(PictureOf(reds, 34, 34), options, result), ReductionStatus::Ok);
  EXPECT_EQ(result.palette.size(), std::size_t(c.colors));
  // The size alone would also pass with repeated or unused entries; this check needs each entry to
  // have its own colour and to be used by some pixel.
  EXPECT_EQ(CountColorsUsed(result), c.colors);
}

INSTANTIATE_TEST_SUITE_P(Counts, SmallFullTest,
                         testing::Values(FullCase{"8 of 9 reds", 8, 9},
                                         FullCase{"16 of 17 reds", 16, 17}),
                         test::BehaviourName());

TEST(OptimisedPaletteTest, FewUnditheredEntriesServeALargeAreaBeforeTinyFarColours) {
  // A sky of blues over most of the picture and four spots of far colours, six pixels
  // each: an entry on the duller spots saves less perceived error than another shade of
  // the sky.
  Raster picture(64, 64);
  // The blues change with y only: red 10 to 73, green 50 to 113, blue 110 to 173. That is 64
  // shades of 64 pixels each before the spots are drawn.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      picture.Set(x, y,
                  MakeColor(std::uint8_t(10 + y), std::uint8_t(50 + y), std::uint8_t(110 + y)));
  const ColorValue spots[] = {MakeColor(210, 200, 20), MakeColor(180, 30, 10),
                              MakeColor(10, 160, 100), MakeColor(90, 50, 130)};
  // The spots lie on row 20 and start at x = 8, 20, 32 and 44, so they never overlap. Together
  // they cover 24 of 4096 pixels.
  for (int s = 0; s < 4; ++s)
    for (int i = 0; i < 6; ++i) picture.Set(8 + 12 * s + i, 20, spots[s]);
  const std::vector<ColorValue> palette = Reduce(picture, {6, 0, 6}).palette;
  int sky = 0;
  // The bounds are the range of the sky widened by one or two units for rounding. Each spot falls
  // outside: the first two and the last by their red, the third by its green of 160.
  for (const ColorValue entry : palette)
    sky +=
        RedOf(entry) <= 74 && GreenOf(entry) >= 48 && GreenOf(entry) <= 114 && BlueOf(entry) >= 108;
  EXPECT_GE(sky, 6);  // k-means alone left the sky 4
}

// CIE76 between sRGB colours (D65 white), as photographs' reductions are judged.
double PerceivedDistance(ColorValue p, ColorValue q) {
  // Goes from sRGB bytes to linear light, then XYZ, then Lab. The sRGB curve has to be undone
  // first, as the matrix is defined for linear values.
  const auto lab = [](ColorValue c) {
    const auto linear = [](int v) {
      const double u = v / 255.0;
      return u <= 0.04045 ? u / 12.92 : std::pow((u + 0.055) / 1.055, 2.4);
    };
    const double r = linear(RedOf(c)), g = linear(GreenOf(c)), b = linear(BlueOf(c));
    const auto f = [](double t) {
      // Below the threshold a straight line replaces the cube root, whose slope grows without
      // bound near zero and would exaggerate differences between dark colours.
      return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    // X and Z are divided by those of the white point so that white gives fx = fy = fz and a and b
    // of zero. Y needs no division, as it is 1 for white.
    const double fx = f((0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047);
    const double fy = f(0.2126729 * r + 0.7151522 * g + 0.0721750 * b);
    const double fz = f((0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883);
    return std::array<double, 3>{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
  };
  const std::array<double, 3> a = lab(p), b = lab(q);
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// Each histogram colour takes its nearest entry by RGB distance, lowest index on ties.
double PerceivedError(const ColorHistogram& histogram, const std::vector<ColorValue>& palette) {
  // The sum is weighted by pixel count, so a small error over many pixels can outweigh a large one
  // over few. The palette must not be empty, since its first entry is the starting candidate.
  double sum = 0;
  for (const HistogramColor& c : histogram.colors) {
    // The casts cut off fractions, which loses nothing here because the cases use whole channels.
    const ColorValue color =
        MakeColor(std::uint8_t(c.red), std::uint8_t(c.green), std::uint8_t(c.blue));
    ColorValue nearest = palette[0];
    // The strict comparison keeps the earlier entry on a tie. A palette of one entry turns the
    // nearest-distance helper into the distance between two colours.
    for (const ColorValue entry : palette)
      if (NearestSquaredDistance({entry}, color) < NearestSquaredDistance({nearest}, color))
        nearest = entry;
    sum += c.count * PerceivedDistance(color, nearest);
  }
  return sum;
}

// In `colors` each row is red, green, blue and then the pixel count. `start` is the palette handed
// to the refinement, and `expected` may be listed in any order.
struct SmallCase {
  const char* behaviour;
  std::vector<HistogramColor> colors;  // whole channels
  std::vector<ColorValue> start;
  std::vector<ColorValue> expected;  // entries the result holds, within two units a channel
  friend void PrintTo(const SmallCase& c, std::ostream* os) { *os << c.behaviour; }
};

class SmallPaletteTest : public testing::TestWithParam<SmallCase> {};

TEST_P(SmallPaletteTest, LowersThePerceivedErrorAndNeverRaisesIt) {
  const SmallCase& c = GetParam();
  ColorHistogram histogram{5, c.colors};
  const std::vector<ColorValue> result = RefineSmallPalette(histogram, c.start);
  ASSERT_EQ(result.size(), c.start.size());
  // The error is measured by this file's own formula and not by a figure from the refinement, with
  // a little worsening counted as failure too.
  EXPECT_LE(PerceivedError(histogram, result), PerceivedError(histogram, c.start));
  for (const ColorValue entry : c.expected)
    EXPECT_LE(NearestSquaredDistance(result, entry), 3 * 2 * 2) << ColorToHex(entry);
  // A second run on the same input must give the same palette, entry for entry.
  EXPECT_EQ(RefineSmallPalette(histogram, c.start), result);
}

const ColorValue kFar[] = {MakeColor(20, 20, 20), MakeColor(230, 40, 40), MakeColor(40, 200, 60),
                           MakeColor(50, 60, 220)};

// For the median case the counts 1, 5 and 3 make nine pixels, and the fifth in order is 120; the
// mean is 1360 / 9, about 151, which is where the entry starts. In the last case one entry at 120
// serves 100 pixels, each 20 units off, while the other serves a single red pixel. Moving that
// second entry makes both greys exact at the price of one badly matched pixel.
INSTANTIATE_TEST_SUITE_P(
    Starts, SmallPaletteTest,
    testing::Values(
        SmallCase{"a palette of every colour stays",
                  {{20, 20, 20, 9}, {230, 40, 40, 1}, {40, 200, 60, 3}},
                  {MakeColor(40, 200, 60), MakeColor(20, 20, 20), MakeColor(230, 40, 40)},
                  {MakeColor(40, 200, 60), MakeColor(20, 20, 20), MakeColor(230, 40, 40)}},
        SmallCase{"copies of one entry move to the colours without one",
                  {{20, 20, 20, 5}, {230, 40, 40, 4}, {40, 200, 60, 3}, {50, 60, 220, 2}},
                  {kFar[0], kFar[0], kFar[0], kFar[0]},
                  {kFar[0], kFar[1], kFar[2], kFar[3]}},
        SmallCase{"one entry goes to the median, not the mean",
                  {{40, 40, 40, 1}, {120, 120, 120, 5}, {240, 240, 240, 3}},
                  {MakeColor(151, 151, 151)},
                  {MakeColor(120, 120, 120)}},
        SmallCase{"a lone far colour yields its entry to a crowded spread",
                  {{100, 100, 100, 50}, {140, 140, 140, 50}, {250, 0, 0, 1}},
                  {MakeColor(120, 120, 120), MakeColor(250, 0, 0)},
                  {MakeColor(100, 100, 100), MakeColor(140, 140, 140)}}),
    test::BehaviourName());

TEST(SmallPaletteTest, LeavesAnEmptyOrLargePaletteAsItIs) {
  const ColorHistogram histogram{5, {{40, 40, 40, 1}, {200, 200, 200, 1}}};
  EXPECT_TRUE(RefineSmallPalette(histogram, {}).empty());
  // One entry over the limit, all copies of a single colour, while the histogram also holds 200,
  // 200, 200. A refinement that did run would have reason to move a copy there, so an unchanged
  // palette shows that it was skipped.
  std::vector<ColorValue> large(kSmallPaletteLimit + 1, MakeColor(40, 40, 40));
  EXPECT_EQ(RefineSmallPalette(histogram, large), large);
}

struct BadCase {
  const char* behaviour;
  ReductionChoices choices;
  ReductionStatus status;
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.behaviour; }
};

class BadChoiceTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadChoiceTest, IsRefusedAndLeavesTheResult) {
  IndexedPicture result;
  // A marker: a refused call must neither clear nor fill the caller's result, so this one white
  // entry has to survive.
  result.palette = {kWhite};
  EXPECT_EQ(ReducePicture(RichPicture(4, 4), GetParam().choices, result), GetParam().status);
  EXPECT_EQ(result.palette, std::vector<ColorValue>{kWhite});
}

// Each row has one index just outside its range and the other two valid, so the status can come
// only from that one. The valid ranges are 0 to 6 for the palette, 0 to 5 for the count and 0 to 6
// for the dither.
INSTANTIATE_TEST_SUITE_P(
    Choices, BadChoiceTest,
    testing::Values(BadCase{"palette below range", {-1, 2, 6}, ReductionStatus::BadPaletteChoice},
                    BadCase{"palette above range", {7, 2, 6}, ReductionStatus::BadPaletteChoice},
                    BadCase{"count below range", {6, -1, 6}, ReductionStatus::BadColorCountChoice},
                    BadCase{"count above range", {6, 6, 6}, ReductionStatus::BadColorCountChoice},
                    BadCase{"dither below range", {6, 2, -1}, ReductionStatus::BadDitherChoice},
                    BadCase{"dither above range", {6, 2, 7}, ReductionStatus::BadDitherChoice}),
    test::BehaviourName());

TEST(BadPictureTest, EmptyOrTornPicturesAreRefused) {
  IndexedPicture result;
  EXPECT_EQ(ReducePicture(Raster(), {}, result), ReductionStatus::NoPicture);
  EXPECT_EQ(ReducePicture(Raster(0, 5), {}, result), ReductionStatus::NoPicture);
  Raster torn(4, 4);
  // Ten bytes cannot give even one byte to each of the 16 pixels, so the size claimed by width and
  // height no longer matches the data.
  torn.rgb.resize(10);
  EXPECT_EQ(ReducePicture(torn, {}, result), ReductionStatus::NoPicture);
  // The same result went through all three calls, so none of them may have written indexes before
  // refusing.
  EXPECT_TRUE(result.indexes.empty());
}

TEST(ReductionOptionsTest, TheListIndexesMapToTypedOptionsThroughOneTable) {
  ReductionOptions options;
  ASSERT_EQ(OptionsOfChoices({6, 5, 6}, options), ReductionStatus::Ok);
  EXPECT_EQ(options, (ReductionOptions{PaletteKind::Optimised, 256, std::nullopt}));
  ASSERT_EQ(OptionsOfChoices({3, 0, 1}, options), ReductionStatus::Ok);
  EXPECT_EQ(options.palette, PaletteKind::Monochrome);
  EXPECT_EQ(options.dither, DitherKernel::Stucki);
  // The count index is checked even for a fixed palette, which has no use for it.
  EXPECT_EQ(OptionsOfChoices({0, 6, 0}, options), ReductionStatus::BadColorCountChoice);
}

// These are real colour counts, so the status is BadColorCount and not the BadColorCountChoice of
// a bad list index. 257 is one more than a byte index can name.
TEST(ReductionOptionsTest, AColourCountOutsideOneTo256IsRefused) {
  Raster picture(2, 1);
  picture.Set(1, 0, kWhite);
  IndexedPicture result;
  EXPECT_EQ(ReduceWithOptions(picture, {PaletteKind::Optimised, 0, std::nullopt}, result),
            ReductionStatus::BadColorCount);
  EXPECT_EQ(ReduceWithOptions(picture, {PaletteKind::Optimised, 257, std::nullopt}, result),
            ReductionStatus::BadColorCount);
  ASSERT_EQ(ReduceWithOptions(picture, {PaletteKind::Optimised, 2, std::nullopt}, result),
            ReductionStatus::Ok);
  // The picture has a white pixel and one that was never set, and two entries are enough to keep
  // them apart.
  EXPECT_EQ(CountColorsUsed(result), 2);
}

// The count stops reading once every entry has shown; an entry first used by the very last
// pixel, one never used and one repeating another's colour must still count right.
TEST(CountColorsUsedTest, CountsEveryEntryUpToTheLastPixelAndEachColourOnce) {
  IndexedPicture picture;
  picture.width = 3000;
  picture.height = 3;
  picture.palette = {kWhite, MakeColor(1, 2, 3), MakeColor(9, 9, 9), kWhite};
  picture.indexes.assign(9000, 0);
  // Entry 3 lands on pixels 0, 7, 14 and so on up to 8995, so the last four pixels stay on entry 0
  // and the changes below do not remove any use of entry 3.
  for (std::size_t i = 0; i < picture.indexes.size(); i += 7) picture.indexes[i] = 3;
  EXPECT_EQ(CountColorsUsed(picture), 1);  // entries 0 and 3 are the same white
  picture.indexes.back() = 1;
  EXPECT_EQ(CountColorsUsed(picture), 2);  // entry 2 never shows
  // The next to last pixel. Now all four entries are used, and they give three colours because
  // entries 0 and 3 share one.
  picture.indexes[8998] = 2;
  EXPECT_EQ(CountColorsUsed(picture), 3);
}

}  // namespace
}  // namespace kanvista
