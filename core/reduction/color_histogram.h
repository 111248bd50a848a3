#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/color.h"
#include "core/base/raster.h"

namespace kanvista {

// One colour of a picture's histogram: the mean of the pixels that fell into one bin and
// how many they were.
struct HistogramColor {
  float red = 0;
  float green = 0;
  float blue = 0;
  std::uint32_t count = 0;
};

// A picture's colours grouped into bins of the top `bits` bits of each channel.
struct ColorHistogram {
  int bits = 0;
  std::vector<HistogramColor> colors;
};

// The distinct colours of `picture` in order of first appearance when there are at most
// `limit` of them (limit <= 256); nothing once there are more.
std::optional<std::vector<ColorValue>> DistinctColors(const Raster& picture, int limit);

// Which code bins the pixels at five to seven bits: the fastest this processor runs, or the
// one every processor runs. The histograms are the same either way.
enum class PixelPass { Fastest, Portable };

// The histogram of `picture` at `bits` (1..8) bits a channel. Pictures hold at most 2^24
// pixels, which keeps every sum within 32 bits.
ColorHistogram BuildHistogram(const Raster& picture, int bits, PixelPass pass = PixelPass::Fastest);

// A picture's histogram in fine bins and in the larger bins of fewer bits, from one pass
// over its pixels; `coarseOf` holds each fine colour's place among the larger bins.
struct NestedHistograms {
  ColorHistogram fine;
  ColorHistogram coarse;
  std::vector<std::uint32_t> coarseOf;
};

// The histograms of `picture` at `fineBits` (5..7) and `coarseBits` (fewer) bits a channel.
// The same bins, order and counts as BuildHistogram followed by CoarserHistogram; the coarse
// means come from the pixels' sums, so they may differ from those in their last bits.
NestedHistograms BuildNestedHistograms(const Raster& picture, int fineBits, int coarseBits,
                                       PixelPass pass = PixelPass::Fastest);

// `histogram` in the larger bins of `bits` bits a channel (fewer than its own): each colour
// goes to the bin of its mean, which lies in the bin it came from. When `binOf` is given it
// receives each colour's place among the larger bins.
ColorHistogram CoarserHistogram(const ColorHistogram& histogram, int bits,
                                std::vector<std::uint32_t>* binOf = nullptr);

}  // namespace kanvista
