#pragma once

#include <vector>

#include <cstddef>

#include "core/base/color.h"
#include "core/base/raster.h"
#include "core/reduction/color_histogram.h"

namespace kanvista {

// At most `maxColors` (>= 1) colours for a histogram that is to be dithered, by an octree that
// is pruned from its thin ends. The histogram colours fill an octree of `levels` levels below
// its root (1..8); each node sums, over its pixels, their distance from the centre of its
// cube. Rounds of pruning merge every node whose sum is at most a rising threshold, with all
// below it, into its parent, until no more than `maxColors` nodes hold pixels; each of those
// gives the rounded mean of its pixels. Fewer colours come back only when a round merges
// several nodes of the same sum at once, or the histogram holds fewer.
//
// Merging by the summed distance keeps the colours most pixels have finely split and lets
// the few pixels of outlying colours go to a coarser node: dithering reaches the colours
// between the entries, and its noise is least where entries stand close in the colours of
// the large areas.
std::vector<ColorValue> PrunedOctreePalette(const ColorHistogram& histogram, int maxColors,
                                            int levels);

// The levels of that octree for a palette of `colors`: log4(colors) + 1, at least 2. Four
// times the colours take one level more; fewer levels than the undithered octree's merge the
// thin colours sooner (measured on photographs, blurred error).
int PrunedOctreeLevelsFor(int colors);

// Moves the entries [first, last) of `palette` a tenth of the way toward the mean light they
// were asked for in a Floyd-Steinberg trial over every fourth pixel of every fourth row of
// `picture`. Dithering reaches a colour only from entries around it; an entry at the mean of
// its pixels stands inside its colours, and the wanted light, which carries the error,
// draws it toward the edges that the mixtures must reach. Entries no pixel took stay.
void NudgeTowardDiffusedTargets(const Raster& picture, std::vector<ColorValue>& palette,
                                std::size_t first, std::size_t last);

}  // namespace kanvista
