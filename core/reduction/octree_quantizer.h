#pragma once

#include <cstdint>
#include <vector>

#include "core/base/color.h"
#include "core/reduction/color_histogram.h"

namespace kanvista {

// At most `maxColors` (>= 1) colours for a histogram by octree quantisation. The histogram
// colours are the leaves of an octree that splits the cube on one bit of each channel per
// level, top bit first, down to the histogram's bins. Sibling leaves are merged into their parent,
// the cheapest merge first (the growth of the summed squared error, Ward's criterion), until no
// more than `maxColors` leaves are left; each leaf gives the rounded mean of its pixels.
// When `leafOf` is given it receives each histogram colour's leaf, as an index into the result.
std::vector<ColorValue> OctreePalette(const ColorHistogram& histogram, int maxColors,
                                      std::vector<std::uint16_t>* leafOf = nullptr);

}  // namespace kanvista
