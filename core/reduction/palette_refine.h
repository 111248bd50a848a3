#pragma once

#include <cstdint>
#include <vector>

#include "core/base/color.h"
#include "core/reduction/color_histogram.h"

namespace kanvista {

// A palette in three runs: entries that stay as they are, entries the refinement may move,
// and entries that stay again.
struct PaletteRuns {
  std::vector<ColorValue> front;
  std::vector<ColorValue> movable;
  std::vector<ColorValue> back;
};

// Improves the movable entries for the histogram. First the free places up to
// `movableLimit` are seeded with the histogram colours of the largest error (pixels x
// squared distance to their nearest entry); then rounds of k-means (at most `maxPasses`)
// move each movable entry to the mean of the histogram colours nearest to it, until no
// entry moves. The palette never grows past front + movableLimit + back entries.
//
// `owners`, when it holds an entry (an index into the joined palette) for each histogram
// colour, is a guess at each colour's nearest entry that makes finding it cheaper (an octree
// leaf, or the entry of the coarser bin the colour lies in); the result is the same. When
// given, `owners` receives the entry each colour had in the last round's means.
void RefinePalette(const ColorHistogram& histogram, PaletteRuns& palette, int movableLimit,
                   int maxPasses, std::vector<std::uint16_t>* owners = nullptr);

// front, movable and back in one palette.
std::vector<ColorValue> JoinRuns(const PaletteRuns& palette);

}  // namespace kanvista
