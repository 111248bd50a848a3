/*
 * Checks palette refinement, and the octree leaves and histogram bins it can start from, by
 * recomputing their results in simpler ways. The guess tests refine two copies of one palette,
 * with and without guesses, and demand equal entries. The Lloyd test runs its own k-means beside
 * RefinePalette and compares the means. The last two tests sum the colours by the leaf or bin
 * index they were handed and check the totals. Apart from one test's computed colours, the input
 * is a histogram of the same test picture.
 */
#include "core/reduction/palette_refine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>

#include "core/reduction/color_histogram.h"
#include "core/reduction/octree_quantizer.h"
#include "core/reduction/reduction_pictures.h"

namespace kanvista {
namespace {

// Guesses at each colour's nearest entry, from good to useless; the palette must come out
// the same as without them, whatever they are.
struct GuessCase {
  const char* name;
  // Gets the colour's position in the histogram, its leaf as an index into the joined palette, and
  // the joined size; the result has to be below that size to count as a usable guess.
  std::uint16_t (*guess)(std::size_t colour, std::uint16_t leaf, std::size_t entries);
};
const GuessCase kGuesses[] = {
    {"TheOctreeLeaf", [](std::size_t, std::uint16_t leaf, std::size_t) { return leaf; }},
    {"TheFirstEntry", [](std::size_t, std::uint16_t, std::size_t) { return std::uint16_t(0); }},
    {"AnyEntry", [](std::size_t colour, std::uint16_t,
                    std::size_t entries) { return std::uint16_t((colour * 7919) % entries); }},
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const GuessCase& guess, std::ostream* out) { *out << guess.name; }

class RefineGuessTest : public ::testing::TestWithParam<GuessCase> {};

TEST_P(RefineGuessTest, GivesThePaletteOfTheNearestEntries) {
  const ColorHistogram histogram = BuildHistogram(test::RichPicture(), 6);
  // Past the sixteen entries a neighbourhood holds, and with fixed entries on both sides.
  for (const int limit : {8, 40, 236}) {
    std::vector<std::uint16_t> leaves;
    // OctreePalette fills `leaves` while the runs are being built, so the leaves index the movable
    // run alone, not the joined palette.
    PaletteRuns plain{{kBlack, kWhite}, OctreePalette(histogram, limit, &leaves), {kWhite}};
    // Copied before either refinement, because RefinePalette changes the runs in place and both
    // calls need the same start.
    PaletteRuns guessed = plain;
    const std::size_t entries = JoinRuns(plain).size();
    std::vector<std::uint16_t> guesses;
    // Two fixed entries stand ahead of the movable ones in the joined palette, so leaf 0 becomes
    // guess 2.
    for (std::size_t i = 0; i < leaves.size(); ++i)
      guesses.push_back(GetParam().guess(i, std::uint16_t(leaves[i] + 2), entries));
    RefinePalette(histogram, plain, limit, 3);
    // The guesses are read and then overwritten: afterwards they hold the entry that owns each
    // colour, which the checks below rely on.
    RefinePalette(histogram, guessed, limit, 3, &guesses);
    EXPECT_EQ(guessed.movable, plain.movable) << limit;
    EXPECT_EQ(guessed.front, plain.front);
    EXPECT_EQ(guessed.back, plain.back);
    ASSERT_EQ(guesses.size(), histogram.colors.size());
    // Measured again after the refinement, since the owners must index the palette as it was
    // returned, not the one the guesses were made for.
    const std::size_t after = JoinRuns(guessed).size();
    for (const std::uint16_t owner : guesses) ASSERT_LT(owner, after);
  }
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores; hence no spaces in the table.
INSTANTIATE_TEST_SUITE_P(Guesses, RefineGuessTest, ::testing::ValuesIn(kGuesses),
                         [](const auto& info) { return std::string(info.param.name); });

// The colours are taken in blocks and in groups of eight; counts on either side of their
// edges, with palettes past the sixteen entries of a neighbourhood.
TEST(RefinePaletteTest, GuessesGiveThePaletteOfTheNearestEntriesAtAnyColourCount) {
  // 7 and 9 lie around one group of eight, 255 and 257 around 256; 520 is 65 full groups. With a
  // single colour nearly all entries are left without one.
  for (const std::size_t colours : {1, 7, 9, 255, 257, 520}) {
    ColorHistogram histogram{8, {}};
    // The odd factors run through all 256 channel values before repeating, so with 520 colours,
    // colour 256 has the channels of colour 0 but a count of 23 instead of 1. The fractions keep
    // red and green off whole values, and no count is zero.
    for (std::size_t i = 0; i < colours; ++i)
      histogram.colors.push_back({float(i * 97 % 256) + 0.25f, float(i * 61 % 256) + 0.5f,
                                  float(i * 29 % 256), std::uint32_t(1 + i * 37 % 50)});
    for (const int limit : {24, 60}) {
      PaletteRuns plain{{kBlack}, {}, {kWhite}};
      for (int e = 0; e < limit; ++e)
        plain.movable.push_back(MakeColor(std::uint8_t(e * 41 % 256), std::uint8_t(e * 83 % 256),
                                          std::uint8_t(e * 17 % 256)));
      PaletteRuns guessed = plain;
      std::vector<std::uint16_t> guesses;
      // The modulus is the joined size, one fixed entry on either side of `limit` movable ones, so
      // the guesses stay in range: for limit 24, colour 1 gets 7919 % 26 = 15.
      for (std::size_t i = 0; i < colours; ++i)
        guesses.push_back(std::uint16_t(i * 7919 % std::size_t(limit + 2)));
      RefinePalette(histogram, plain, limit, 4);
      RefinePalette(histogram, guessed, limit, 4, &guesses);
      EXPECT_EQ(guessed.movable, plain.movable) << colours << " colours, " << limit;
    }
  }
}

TEST(RefinePaletteTest, GuessesOfTheWrongCountOrOutsideThePaletteAreLeftAside) {
  const ColorHistogram histogram = BuildHistogram(test::RichPicture(), 6);
  PaletteRuns plain{{}, OctreePalette(histogram, 32), {}};
  // Too few guesses, then the index just past a full palette of 32, then the largest 16-bit value.
  // The loop copies each vector because RefinePalette writes to it.
  for (std::vector<std::uint16_t> guesses :
       {std::vector<std::uint16_t>(3, 0), std::vector<std::uint16_t>(histogram.colors.size(), 32),
        std::vector<std::uint16_t>(histogram.colors.size(), 65535)}) {
    PaletteRuns guessed = plain;
    PaletteRuns expected = plain;
    RefinePalette(histogram, expected, 32, 2);
    RefinePalette(histogram, guessed, 32, 2, &guesses);
    EXPECT_EQ(guessed.movable, expected.movable);
    // Even guesses that were not used are replaced by a full set of owners, so the vector of three
    // grows to the colour count.
    EXPECT_EQ(guesses.size(), histogram.colors.size());
  }
}

// Up to sixteen entries a colour's neighbourhood holds every entry, so the rounds are plain
// k-means: each colour to its nearest entry, each movable entry to the mean of its colours.
struct LloydCase {
  const char* name;
  std::size_t front, movable, back;
};
// The totals must not exceed sixteen, or the comparison with every entry below would no longer
// describe the rounds; 2 + 12 + 2 reaches that limit exactly.
const LloydCase kLloydCases[] = {
    {"OneEntry", 0, 1, 0},
    {"FiveEntries", 0, 5, 0},
    {"SixteenEntries", 0, 16, 0},
    {"FixedEntriesOnBothSides", 2, 12, 2},
};

void PrintTo(const LloydCase& c, std::ostream* out) { *out << c.name; }

class RefineLloydTest : public ::testing::TestWithParam<LloydCase> {};

TEST_P(RefineLloydTest, RoundsMoveEachEntryToTheMeanOfItsNearestColours) {
  const LloydCase& c = GetParam();
  const ColorHistogram histogram = BuildHistogram(test::RichPicture(), 5);
  std::vector<ColorValue> start;
  for (std::size_t e = 0; e < c.front + c.movable + c.back; ++e)
    start.push_back(MakeColor(std::uint8_t(e * 37 % 256), std::uint8_t(e * 91 % 256),
                              std::uint8_t(e * 53 % 256)));
  // Cuts one list into three adjoining runs, so index e of `start` is also the joined index; with
  // 2, 12 and 2 entries the movable ones are 2 to 13.
  PaletteRuns runs{{start.begin(), start.begin() + std::ptrdiff_t(c.front)},
                   {start.begin() + std::ptrdiff_t(c.front),
                    start.begin() + std::ptrdiff_t(c.front + c.movable)},
                   {start.begin() + std::ptrdiff_t(c.front + c.movable), start.end()}};
  constexpr int kPasses = 3;
  RefinePalette(histogram, runs, int(c.movable), kPasses);

  // The model keeps its entries as doubles and never rounds them between passes.
  std::vector<std::array<double, 3>> entries;
  for (const ColorValue e : start)
    entries.push_back({double(RedOf(e)), double(GreenOf(e)), double(BlueOf(e))});
  for (int pass = 0; pass < kPasses; ++pass) {
    // Starts at zero in each pass: three channel sums weighted by pixels, then the pixel count at
    // index 3.
    std::vector<std::array<double, 4>> sums(entries.size());
    for (const HistogramColor& color : histogram.colors) {
      // The first assignment takes whole channels, as the nearest colour finder does.
      const auto channel = [pass](float v) {
        return pass == 0 ? std::round(double(v)) : double(v);
      };
      const std::array<double, 3> at = {channel(color.red), channel(color.green),
                                        channel(color.blue)};
      // Only the distance uses the rounded channels. In the first pass a red of 100.4 is compared
      // as 100 but still adds 100.4 times its count to the sum.
      const std::array<double, 3> mean = {color.red, color.green, color.blue};
      std::size_t nearest = 0;
      double best = 1e300;
      for (std::size_t e = 0; e < entries.size(); ++e) {
        double d = 0;
        for (int ch = 0; ch < 3; ++ch) d += (at[ch] - entries[e][ch]) * (at[ch] - entries[e][ch]);
        // The strict comparison leaves a tie with the lowest index.
        if (d < best) {
          best = d;
          nearest = e;
        }
      }
      for (int ch = 0; ch < 3; ++ch) sums[nearest][ch] += mean[ch] * color.count;
      sums[nearest][3] += color.count;
    }
    // Fixed entries compete for colours but are not moved, and a movable entry that drew no
    // colours keeps its place, which also avoids dividing by zero.
    for (std::size_t e = c.front; e < c.front + c.movable; ++e)
      if (sums[e][3] > 0)
        for (int ch = 0; ch < 3; ++ch) entries[e][ch] = sums[e][ch] / sums[e][3];
  }

  EXPECT_EQ(runs.front,
            std::vector<ColorValue>(start.begin(), start.begin() + std::ptrdiff_t(c.front)));
  EXPECT_EQ(runs.back, std::vector<ColorValue>(start.end() - std::ptrdiff_t(c.back), start.end()));
  ASSERT_EQ(runs.movable.size(), c.movable);
  // Colours on the border of two entries may go either way; a channel unit covers them.
  for (std::size_t e = 0; e < c.movable; ++e) {
    const ColorValue got = runs.movable[e];
    const std::array<double, 3>& want = entries[c.front + e];
    // The wanted means have fractions while palette channels are whole, so rounding uses up part
    // of the tolerance.
    EXPECT_NEAR(RedOf(got), want[0], 1.0) << e;
    EXPECT_NEAR(GreenOf(got), want[1], 1.0) << e;
    EXPECT_NEAR(BlueOf(got), want[2], 1.0) << e;
  }
}

INSTANTIATE_TEST_SUITE_P(Palettes, RefineLloydTest, ::testing::ValuesIn(kLloydCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OctreeQuantizerTest, EachColoursLeafIsTheMeanOfItsColours) {
  const ColorHistogram histogram = BuildHistogram(test::RichPicture(), 6);
  for (const int limit : {1, 8, 64, 256}) {
    std::vector<std::uint16_t> leaves;
    const std::vector<ColorValue> palette = OctreePalette(histogram, limit, &leaves);
    ASSERT_EQ(leaves.size(), histogram.colors.size());
    std::vector<double> count(palette.size()), red(palette.size()), green(palette.size()),
        blue(palette.size());
    for (std::size_t i = 0; i < leaves.size(); ++i) {
      ASSERT_LT(leaves[i], palette.size());
      const HistogramColor& c = histogram.colors[i];
      count[leaves[i]] += c.count;
      red[leaves[i]] += double(c.red) * c.count;
      green[leaves[i]] += double(c.green) * c.count;
      blue[leaves[i]] += double(c.blue) * c.count;
    }
    for (std::size_t e = 0; e < palette.size(); ++e) {
      // An entry without colours would have no mean to compare with, so this has to hold before
      // the divisions below.
      ASSERT_GT(count[e], 0) << limit << " " << e;
      // Rounding to the nearest whole channel is off by at most 0.5, so a mean of 100.5 may give
      // 100 or 101; the small extra absorbs floating-point error in the sums.
      EXPECT_NEAR(RedOf(palette[e]), red[e] / count[e], 0.5 + 1e-6);
      EXPECT_NEAR(GreenOf(palette[e]), green[e] / count[e], 0.5 + 1e-6);
      EXPECT_NEAR(BlueOf(palette[e]), blue[e] / count[e], 0.5 + 1e-6);
    }
  }
}

TEST(ColorHistogramTest, EachColourKnowsItsCoarserBin) {
  const ColorHistogram fine = BuildHistogram(test::RichPicture(), 7);
  std::vector<std::uint32_t> binOf;
  // Seven bits make bins two units wide and five bits bins of eight, so a fine bin lies wholly
  // inside one coarse bin and needs just one index.
  const ColorHistogram coarse = CoarserHistogram(fine, 5, &binOf);
  ASSERT_EQ(binOf.size(), fine.colors.size());
  std::vector<std::uint32_t> pixels(coarse.colors.size());
  for (std::size_t i = 0; i < fine.colors.size(); ++i) {
    ASSERT_LT(binOf[i], coarse.colors.size());
    const HistogramColor& c = fine.colors[i];
    const HistogramColor& bin = coarse.colors[binOf[i]];
    // Means of one eight-unit bin share their top five bits.
    EXPECT_EQ(int(c.red) >> 3, int(bin.red) >> 3);
    EXPECT_EQ(int(c.green) >> 3, int(bin.green) >> 3);
    EXPECT_EQ(int(c.blue) >> 3, int(bin.blue) >> 3);
    pixels[binOf[i]] += c.count;
  }
  // Equal totals show that no pixel was lost or counted twice on the way to the coarser bins.
  for (std::size_t b = 0; b < coarse.colors.size(); ++b)
    EXPECT_EQ(pixels[b], coarse.colors[b].count);
}

}  // namespace
}  // namespace kanvista
