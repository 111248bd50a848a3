#include "core/reduction/color_reduction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <optional>

#include "core/reduction/color_histogram.h"
#include "core/reduction/dither_palette.h"
#include "core/reduction/error_diffusion.h"
#include "core/reduction/nearest_color.h"
#include "core/reduction/octree_quantizer.h"
#include "core/reduction/palette_refine.h"
#include "core/reduction/reduction_palettes.h"
#include "core/reduction/small_palette.h"

namespace kanvista {
namespace {

// k-means rounds after the octree, at most: without dithering every pixel takes its nearest
// entry, and the entries are best at the centres of their colours.
constexpr int kRefinePasses = 10;

// Histogram precision: eight-unit bins serve 8 colours and four-unit bins up to 64;
// larger palettes space their entries closely enough that two-unit bins still lower the
// error of the nearest colours. Dithering mixes entries anyway and keeps the faster bins.
// Without dithering, small palettes search on eight-unit bins up to 16 colours: four-unit
// ones lowered the error of the tuning photographs at 16 colours by 0.13 % in a fifth more
// time.
int HistogramBitsFor(int colors, bool dithered) {
  if (!dithered && colors <= kSmallPaletteLimit) return 5;
  return colors <= 8 ? 5 : colors <= 64 || dithered ? 6 : 7;
}

// Finer bins hold several times the colours of bins twice their size: the octree and most
// k-means rounds work on the larger bins and a few more rounds on the fine ones (at 256
// colours the same error on photographs in about half the point visits; at 32 colours
// without dithering eight-unit bins first keep the error below ImageMagick's on every
// tuning photograph in about two thirds of the time).
constexpr int kFineRefinePasses = 4;
int CoarseRefineBitsFor(int colors) { return colors <= 64 ? 5 : 6; }

// Dithering mixes neighbouring entries, and the noise it leaves after the eye's blur is least
// where entries stand close in the colours of large smooth areas (a sky, sand). Weighting
// each histogram colour by count^1.25 gives those areas a larger share of the entries
// (blurred error, tuning photographs). Sums stay within 32 bits: count^1.25 <= count x
// (2^24)^0.25 for pictures of 2^24 pixels.
void WeightForDithering(ColorHistogram& histogram) {
  for (HistogramColor& color : histogram.colors) {
    const double count = color.count;
    color.count = std::uint32_t(std::lround(count * std::sqrt(std::sqrt(count))));
  }
}

// k-means rounds after the pruned octree of a dithered palette. Up to 16 entries stand so
// far apart that each dot's error is the noise left after the eye's blur, and entries at the
// centres of their colours shorten it for every kernel; with more entries the mixtures
// reach the picture's colours anyway, and moving entries inward leaves the outer colours
// to wider mixtures (blurred error at or below ImageMagick's, six kernels on the tuning
// photographs: 81 of 84 rows at 8 colours in place of 64, 58 of 84 at 16 in place of 37;
// fewer at 32, 64 and 256). The rounds run on eight-unit bins: at 16 colours a lower
// blurred error than on four-unit ones, for half the added instructions.
constexpr int kDitheredRefineColors = 16;
constexpr int kDitheredRefinePasses = 10;
constexpr int kDitheredRefineBits = 5;
int DitheredRefinePassesFor(int colors) {
  return colors <= kDitheredRefineColors ? kDitheredRefinePasses : 0;
}

// The optimised for Windows palette keeps the 20 system colours at both ends, as the
// Windows default palette does, and fills the 236 places between.
constexpr std::size_t kSystemColorsAtFront = 10;
constexpr int kWindowsOptimisedColors = 236;

// The picture's own colours between `front` and `back`, at most `limit` of them.
std::vector<ColorValue> OptimisedPalette(const Raster& source, std::vector<ColorValue> front,
                                         std::vector<ColorValue> back, int limit, bool dithered) {
  PaletteRuns runs{std::move(front), {}, std::move(back)};
  if (std::optional<std::vector<ColorValue>> exact = DistinctColors(source, limit)) {
    runs.movable = std::move(*exact);
  } else {
    const int bits = HistogramBitsFor(limit, dithered);
    if (dithered) {
      ColorHistogram histogram = BuildHistogram(source, bits);
      // Dithering mixes entries; k-means would pull many inward toward the crowded colours
      // and away from the ends the mixtures must reach (blurred error, tuning photographs:
      // at or below ImageMagick's on 40 of 42 rows with Floyd-Steinberg, 31 with k-means).
      WeightForDithering(histogram);
      runs.movable = PrunedOctreePalette(histogram, limit, PrunedOctreeLevelsFor(limit));
      // Larger palettes, which k-means would pull inward, move a little outward instead, to
      // where a trial dither wanted their colours (blurred error at or below ImageMagick's on
      // every tuning photograph at 32 and 256 colours, 40 of 42 rows before).
      if (limit > kDitheredRefineColors) {
        std::vector<ColorValue> joined = JoinRuns(runs);
        NudgeTowardDiffusedTargets(source, joined, runs.front.size(),
                                   runs.front.size() + runs.movable.size());
        std::copy_n(joined.begin() + std::ptrdiff_t(runs.front.size()), runs.movable.size(),
                    runs.movable.begin());
      }
      // Few entries move to the centres of their colours, and the palette is filled up to
      // the count asked for when a round merged more than it needed; colours closer than the
      // coarse bins may leave places that only the fine bins fill.
      const int passes = DitheredRefinePassesFor(limit);
      const bool coarse = passes > 0 && histogram.bits > kDitheredRefineBits;
      if (coarse)
        RefinePalette(CoarserHistogram(histogram, kDitheredRefineBits), runs, limit, passes);
      if (runs.movable.size() < std::size_t(limit) || (passes > 0 && !coarse))
        RefinePalette(histogram, runs, limit, coarse ? 0 : passes);
      return JoinRuns(runs);
    }
    // Each colour's octree leaf, and then each fine bin's coarse bin's entry, is a guess at its
    // nearest entry that spares most of the search for it.
    std::vector<std::uint16_t> owners;
    const auto startFromLeaves = [&](const ColorHistogram& bins) {
      runs.movable = OctreePalette(bins, limit, &owners);
      for (std::uint16_t& owner : owners) owner = std::uint16_t(owner + runs.front.size());
    };
    const int coarseBits = CoarseRefineBitsFor(limit);
    if (bits > coarseBits) {
      // Both histograms from one pass: folding the fine one afterwards cost another walk
      // over its colours and the coarse table's cache misses (3-4 ms at 256 colours).
      const NestedHistograms nested = BuildNestedHistograms(source, bits, coarseBits);
      const ColorHistogram& histogram = nested.fine;
      const ColorHistogram& coarse = nested.coarse;
      const std::vector<std::uint32_t>& coarseOf = nested.coarseOf;
      startFromLeaves(coarse);
      RefinePalette(coarse, runs, limit, kRefinePasses, &owners);
      std::vector<std::uint16_t> fineOwners;
      if (!owners.empty()) {
        fineOwners.resize(histogram.colors.size());
        for (std::size_t i = 0; i < fineOwners.size(); ++i) fineOwners[i] = owners[coarseOf[i]];
      }
      RefinePalette(histogram, runs, limit, kFineRefinePasses, &fineOwners);
    } else {
      const ColorHistogram histogram = BuildHistogram(source, bits);
      startFromLeaves(histogram);
      RefinePalette(histogram, runs, limit, kRefinePasses, &owners);
      // The error that counts is the perceived one, and k-means' squared RGB distances spend
      // entries on small far colours: a kite against the sky took four of 8 entries.
      if (limit <= kSmallPaletteLimit && runs.front.empty() && runs.back.empty()) {
        if (runs.movable.size() == std::size_t(limit)) {
          runs.movable = RefineSmallPalette(histogram, std::move(runs.movable));
        } else {
          // Colours closer than the bins may leave places that only finer bins fill.
          const ColorHistogram finer = BuildHistogram(source, bits + 1);
          RefinePalette(finer, runs, limit, kRefinePasses);
          runs.movable = RefineSmallPalette(finer, std::move(runs.movable));
        }
      }
    }
  }
  return JoinRuns(runs);
}

std::vector<ColorValue> PaletteOf(const Raster& source, const ReductionOptions& options) {
  const bool dithered = options.dither.has_value();
  switch (options.palette) {
    case PaletteKind::WindowsSystem:
      return WindowsSystemPalette();
    case PaletteKind::WindowsGrey:
      return WindowsGreyPalette();
    case PaletteKind::WindowsOptimised: {
      std::vector<ColorValue> system = WindowsSystemPalette();
      std::vector<ColorValue> back(system.begin() + kSystemColorsAtFront, system.end());
      system.resize(kSystemColorsAtFront);
      return OptimisedPalette(source, std::move(system), std::move(back), kWindowsOptimisedColors,
                              dithered);
    }
    case PaletteKind::Monochrome:
      return MonochromePalette();
    case PaletteKind::Greyscale:
      return GreyscalePalette();
    case PaletteKind::Web:
      return WebPalette();
    case PaletteKind::Optimised:
      break;
  }
  return OptimisedPalette(source, {}, {}, options.colorCount, dithered);
}

// The dialog's lists in their item order.
constexpr PaletteKind kPaletteOfChoice[kPaletteChoices] = {
    PaletteKind::WindowsSystem, PaletteKind::WindowsGrey, PaletteKind::WindowsOptimised,
    PaletteKind::Monochrome,    PaletteKind::Greyscale,   PaletteKind::Web,
    PaletteKind::Optimised};
constexpr DitherKernel kKernelOfChoice[kDitherChoices - 1] = {
    DitherKernel::FloydSteinberg,    DitherKernel::Stucki,        DitherKernel::Sierra,
    DitherKernel::JarvisJudiceNinke, DitherKernel::StevensonArce, DitherKernel::Burkes};

}  // namespace

ReductionStatus OptionsOfChoices(const ReductionChoices& choices, ReductionOptions& options) {
  if (choices.palette < 0 || choices.palette >= kPaletteChoices)
    return ReductionStatus::BadPaletteChoice;
  if (choices.colors < 0 || choices.colors >= kColorCountChoices)
    return ReductionStatus::BadColorCountChoice;
  if (choices.dither < 0 || choices.dither >= kDitherChoices)
    return ReductionStatus::BadDitherChoice;
  options.palette = kPaletteOfChoice[choices.palette];
  options.colorCount = ColorCountOfChoice(choices.colors);
  options.dither.reset();
  if (choices.dither != kNoDitherChoice) options.dither = kKernelOfChoice[choices.dither];
  return ReductionStatus::Ok;
}

ReductionStatus ReducePicture(const Raster& source, const ReductionChoices& choices,
                              IndexedPicture& result) {
  ReductionOptions options;
  const ReductionStatus status = OptionsOfChoices(choices, options);
  if (status != ReductionStatus::Ok) return status;
  return ReduceWithOptions(source, options, result);
}

ReductionStatus ReduceWithOptions(const Raster& source, const ReductionOptions& options,
                                  IndexedPicture& result) {
  if (options.colorCount < 1 || options.colorCount > 256) return ReductionStatus::BadColorCount;
  if (source.Empty() || source.rgb.size() != source.PixelCount() * 3)
    return ReductionStatus::NoPicture;
  if (source.PixelCount() > kMaxReductionPixels) return ReductionStatus::PictureTooLarge;

  try {
    IndexedPicture reduced;
    reduced.width = source.width;
    reduced.height = source.height;
    NearestColorFinder finder(PaletteOf(source, options));
    if (!options.dither)
      MapToNearest(source, finder, reduced.indexes);
    else
      DiffuseErrors(source, finder, *options.dither, reduced.indexes);
    reduced.palette = finder.Palette();
    result = std::move(reduced);
  } catch (const std::bad_alloc&) {
    return ReductionStatus::OutOfMemory;
  }
  return ReductionStatus::Ok;
}

const char* ReductionStatusText(ReductionStatus status) {
  switch (status) {
    case ReductionStatus::Ok:
      return "ok";
    case ReductionStatus::BadPaletteChoice:
      return "palette choice out of range (0..6)";
    case ReductionStatus::BadColorCountChoice:
      return "colour count choice out of range (0..5)";
    case ReductionStatus::BadDitherChoice:
      return "dither choice out of range (0..6)";
    case ReductionStatus::BadColorCount:
      return "colour count out of range (1..256)";
    case ReductionStatus::NoPicture:
      return "no picture";
    case ReductionStatus::PictureTooLarge:
      return "picture too large";
    case ReductionStatus::OutOfMemory:
      return "out of memory";
  }
  return "";
}

Raster ToRaster(const IndexedPicture& picture) {
  Raster raster(picture.width, picture.height);
  std::uint8_t* out = raster.rgb.data();
  for (const std::uint8_t index : picture.indexes) {
    const ColorValue color = picture.palette[index];
    *out++ = RedOf(color);
    *out++ = GreenOf(color);
    *out++ = BlueOf(color);
  }
  return raster;
}

int CountColors(const Raster& picture) {
  std::vector<ColorValue> colors;
  colors.reserve(picture.PixelCount());
  for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
    colors.push_back(MakeColor(picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]));
  std::sort(colors.begin(), colors.end());
  return int(std::unique(colors.begin(), colors.end()) - colors.begin());
}

}  // namespace kanvista

namespace kanvista {

int CountColorsUsed(const IndexedPicture& picture) {
  // A byte an index, not a packed bit: a pixel is then one plain store. Most reductions use
  // every entry within the first rows, and the rest need not be read once all have shown.
  std::array<bool, 256> used{};
  const std::size_t entries = std::min(picture.palette.size(), used.size());
  constexpr std::size_t kStretch = 4096;
  const std::uint8_t* const indexes = picture.indexes.data();
  const std::size_t count = picture.indexes.size();
  std::size_t seen = 0;
  for (std::size_t start = 0; start < count && seen < entries; start += kStretch) {
    const std::size_t end = std::min(count, start + kStretch);
    for (std::size_t i = start; i < end; ++i) used[indexes[i]] = true;
    seen = std::size_t(std::count(used.begin(), used.begin() + std::ptrdiff_t(entries), true));
  }
  std::vector<ColorValue> colors;
  for (std::size_t i = 0; i < entries; ++i)
    if (used[i]) colors.push_back(picture.palette[i]);
  std::sort(colors.begin(), colors.end());
  return int(std::unique(colors.begin(), colors.end()) - colors.begin());
}

}  // namespace kanvista
