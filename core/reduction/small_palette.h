#pragma once

#include <vector>

#include "core/base/color.h"
#include "core/reduction/color_histogram.h"

namespace kanvista {

// Moves the entries of a small palette (at most kSmallPaletteLimit) toward the least mean
// perceived error, CIE76 in CIELAB, of the histogram's colours when each takes its nearest
// entry by plain RGB distance, as pixels do when the picture is mapped. Entries move to the
// medians of their colours in CIELAB, and the least useful entry is tried in the place of
// the colours of largest error, as long as that lowers the error. The result is never worse
// than `palette` by that measure on the histogram; the same input gives the same result.
constexpr int kSmallPaletteLimit = 16;
std::vector<ColorValue> RefineSmallPalette(const ColorHistogram& histogram,
                                           std::vector<ColorValue> palette);

}  // namespace kanvista
