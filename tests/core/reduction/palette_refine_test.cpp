/*
 * Checks the steps that build an optimised palette: binning a picture's colours, reducing them
 * with an octree and refining the entries. The histogram feeds both the octree and the refinement,
 * and the octree's leaf of each colour can be passed on as a guess at its nearest entry. Guesses
 * may save work but must not alter the palette, so refinements with and without them start from
 * equal runs and are compared. The last tests recompute leaf means and bin counts from the
 * histogram colours.
 */
#include "core/reduction/palette_refine.h"

#include <gtest/gtest.h>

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
  // Gets the colour's position, its leaf as an index into the joined palette, and the size of that
  // palette. A plain function pointer suffices because the lambdas capture nothing.
  std::uint16_t (*guess)(std::size_t colour, std::uint16_t leaf, std::size_t entries);
};
// The last guess scatters colours over the palette and stays in range through the remainder: with
// 43 entries, colour 1 guesses 7 and colour 2 guesses 14.
const GuessCase kGuesses[] = {
    {"TheOctreeLeaf", [](std::size_t, std::uint16_t leaf, std::size_t) { return leaf; }},
    {"TheFirstEntry", [](std::size_t, std::uint16_t, std::size_t) { return std::uint16_t(0); }},
    {"AnyEntry", [](std::size_t colour, std::uint16_t,
                    std::size_t entries) { return std::uint16_t((colour * 7919) % entries); }},
};

// Has to stay in the namespace of GuessCase, where the test library finds it by argument lookup.
void PrintTo(const GuessCase& guess, std::ostream* out) { *out << guess.name; }

class RefineGuessTest : public ::testing::TestWithParam<GuessCase> {};

TEST_P(RefineGuessTest, GivesThePaletteOfTheNearestEntries) {
  const ColorHistogram histogram = BuildHistogram(test::RichPicture(), 6);
  // Past the sixteen entries a neighbourhood holds, and with fixed entries on both sides.
  for (const int limit : {8, 40, 236}) {
    // Filled by OctreePalette in the next line, one leaf per histogram colour, so it can be read
    // only after that.
    std::vector<std::uint16_t> leaves;
    // White stands on both sides, so some colours have two equally near entries and ties must fall
    // the same way with and without guesses.
    PaletteRuns plain{{kBlack, kWhite}, OctreePalette(histogram, limit, &leaves), {kWhite}};
    PaletteRuns guessed = plain;
    const std::size_t entries = JoinRuns(plain).size();
    std::vector<std::uint16_t> guesses;
    // Leaves count from the start of the movable run, while guesses index the joined palette. The
    // two front entries shift them by two: leaf 0 becomes entry 2.
    for (std::size_t i = 0; i < leaves.size(); ++i)
      guesses.push_back(GetParam().guess(i, std::uint16_t(leaves[i] + 2), entries));
    RefinePalette(histogram, plain, limit, 3);
    // The guesses are passed by pointer and read again below, where they must fit the refined
    // palette.
    RefinePalette(histogram, guessed, limit, 3, &guesses);
    EXPECT_EQ(guessed.movable, plain.movable) << limit;
    EXPECT_EQ(guessed.front, plain.front);
    EXPECT_EQ(guessed.back, plain.back);
    ASSERT_EQ(guesses.size(), histogram.colors.size());
    // Measured again after the refinement, so the check does not assume that the number of entries
    // stayed the same.
    const std::size_t after = JoinRuns(guessed).size();
    for (const std::uint16_t owner : guesses) ASSERT_LT(owner, after);
  }
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits without spaces.
INSTANTIATE_TEST_SUITE_P(Guesses, RefineGuessTest, ::testing::ValuesIn(kGuesses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RefinePaletteTest, GuessesOfTheWrongCountOrOutsideThePaletteAreLeftAside) {
  const ColorHistogram histogram = BuildHistogram(test::RichPicture(), 6);
  PaletteRuns plain{{}, OctreePalette(histogram, 32), {}};
  // Three ways to be unusable: too few guesses, an index one past a palette of 32, and the largest
  // index the type holds. The loop takes each vector by value because the refinement may write to
  // it.
  for (std::vector<std::uint16_t> guesses :
       {std::vector<std::uint16_t>(3, 0), std::vector<std::uint16_t>(histogram.colors.size(), 32),
        std::vector<std::uint16_t>(histogram.colors.size(), 65535)}) {
    PaletteRuns guessed = plain;
    PaletteRuns expected = plain;
    RefinePalette(histogram, expected, 32, 2);
    RefinePalette(histogram, guessed, 32, 2, &guesses);
    EXPECT_EQ(guessed.movable, expected.movable);
    // Holds even where three guesses went in: the vector comes back with one for each colour.
    EXPECT_EQ(guesses.size(), histogram.colors.size());
  }
}

// Adds up the colours of each leaf, weighted by their pixel counts, and compares the mean with the
// palette entry. Limit 1 forces everything into a single leaf.
TEST(OctreeQuantizerTest, EachColoursLeafIsTheMeanOfItsColours) {
  const ColorHistogram histogram = BuildHistogram(test::RichPicture(), 6);
  for (const int limit : {1, 8, 64, 256}) {
    std::vector<std::uint16_t> leaves;
    const std::vector<ColorValue> palette = OctreePalette(histogram, limit, &leaves);
    ASSERT_EQ(leaves.size(), histogram.colors.size());
    std::vector<double> count(palette.size()), red(palette.size()), green(palette.size()),
        blue(palette.size());
    for (std::size_t i = 0; i < leaves.size(); ++i) {
      // Must come before the sums, which use the leaf as an index.
      ASSERT_LT(leaves[i], palette.size());
      const HistogramColor& c = histogram.colors[i];
      count[leaves[i]] += c.count;
      red[leaves[i]] += double(c.red) * c.count;
      green[leaves[i]] += double(c.green) * c.count;
      blue[leaves[i]] += double(c.blue) * c.count;
    }
    for (std::size_t e = 0; e < palette.size(); ++e) {
      // An entry that no colour belongs to would be a wasted place, and the divisions below would
      // divide by zero.
      ASSERT_GT(count[e], 0) << limit << " " << e;
      // Rounding to a whole channel value moves a mean by up to a half, as 100.4 becomes 100; the
      // extra 1e-6 covers the error of the floating-point sums.
      EXPECT_NEAR(RedOf(palette[e]), red[e] / count[e], 0.5 + 1e-6);
      EXPECT_NEAR(GreenOf(palette[e]), green[e] / count[e], 0.5 + 1e-6);
      EXPECT_NEAR(BlueOf(palette[e]), blue[e] / count[e], 0.5 + 1e-6);
    }
  }
}

TEST(ColorHistogramTest, EachColourKnowsItsCoarserBin) {
  const ColorHistogram fine = BuildHistogram(test::RichPicture(), 7);
  std::vector<std::uint32_t> binOf;
  // Bins of 7 bits per channel are gathered into bins of 5, and binOf tells for each fine colour
  // which coarse one took it in.
  const ColorHistogram coarse = CoarserHistogram(fine, 5, &binOf);
  ASSERT_EQ(binOf.size(), fine.colors.size());
  std::vector<std::uint32_t> pixels(coarse.colors.size());
  for (std::size_t i = 0; i < fine.colors.size(); ++i) {
    ASSERT_LT(binOf[i], coarse.colors.size());
    const HistogramColor& c = fine.colors[i];
    // The means are fractions, so they are cut to whole numbers before the shift: 203.7 becomes
    // 203 and lands in bin 25, which spans 200 to 207.
    const HistogramColor& bin = coarse.colors[binOf[i]];
    // Means of one eight-unit bin share their top five bits.
    EXPECT_EQ(int(c.red) >> 3, int(bin.red) >> 3);
    EXPECT_EQ(int(c.green) >> 3, int(bin.green) >> 3);
    EXPECT_EQ(int(c.blue) >> 3, int(bin.blue) >> 3);
    pixels[binOf[i]] += c.count;
  }
  // No pixel may be lost or counted twice: the fine counts sent to a bin must add up to that bin's
  // own count.
  for (std::size_t b = 0; b < coarse.colors.size(); ++b)
    EXPECT_EQ(pixels[b], coarse.colors[b].count);
}

}  // namespace
}  // namespace kanvista
