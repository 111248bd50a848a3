#include "core/reduction/error_diffusion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "core/base/srgb_transfer.h"

namespace kanvista {
namespace {

// One share of the error: `dx` pixels ahead in the scan direction, `dy` rows down.
struct Tap {
  int dx, dy, weight;
};

// The kernels as published; each set of weights sums to its divisor.
struct FloydSteinberg {
  static constexpr int kRows = 2, kDivisor = 16;
  static constexpr std::array<Tap, 4> kTaps = {{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}};
};
struct Stucki {
  static constexpr int kRows = 3, kDivisor = 42;
  static constexpr std::array<Tap, 12> kTaps = {{{1, 0, 8},
                                                 {2, 0, 4},
                                                 {-2, 1, 2},
                                                 {-1, 1, 4},
                                                 {0, 1, 8},
                                                 {1, 1, 4},
                                                 {2, 1, 2},
                                                 {-2, 2, 1},
                                                 {-1, 2, 2},
                                                 {0, 2, 4},
                                                 {1, 2, 2},
                                                 {2, 2, 1}}};
};
struct Sierra {
  static constexpr int kRows = 3, kDivisor = 32;
  static constexpr std::array<Tap, 10> kTaps = {{{1, 0, 5},
                                                 {2, 0, 3},
                                                 {-2, 1, 2},
                                                 {-1, 1, 4},
                                                 {0, 1, 5},
                                                 {1, 1, 4},
                                                 {2, 1, 2},
                                                 {-1, 2, 2},
                                                 {0, 2, 3},
                                                 {1, 2, 2}}};
};
struct JarvisJudiceNinke {
  static constexpr int kRows = 3, kDivisor = 48;
  static constexpr std::array<Tap, 12> kTaps = {{{1, 0, 7},
                                                 {2, 0, 5},
                                                 {-2, 1, 3},
                                                 {-1, 1, 5},
                                                 {0, 1, 7},
                                                 {1, 1, 5},
                                                 {2, 1, 3},
                                                 {-2, 2, 1},
                                                 {-1, 2, 3},
                                                 {0, 2, 5},
                                                 {1, 2, 3},
                                                 {2, 2, 1}}};
};
struct StevensonArce {
  static constexpr int kRows = 4, kDivisor = 200;
  static constexpr std::array<Tap, 12> kTaps = {{{2, 0, 32},
                                                 {-3, 1, 12},
                                                 {-1, 1, 26},
                                                 {1, 1, 30},
                                                 {3, 1, 16},
                                                 {-2, 2, 12},
                                                 {0, 2, 26},
                                                 {2, 2, 12},
                                                 {-3, 3, 5},
                                                 {-1, 3, 12},
                                                 {1, 3, 12},
                                                 {3, 3, 5}}};
};
struct Burkes {
  static constexpr int kRows = 2, kDivisor = 32;
  static constexpr std::array<Tap, 7> kTaps = {
      {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}};
};

// Widest reach of any kernel to either side: error that lands there is dropped.
constexpr int kMargin = 3;

// The error is spread in linear light, where dots of colour mix as the eye sees them from
// a distance; the choice of the nearest entry stays in the picture's own sRGB values.
// Linear light is held in 14 bits.
constexpr int kLinearTop = 16383;

struct LightTables {
  std::array<std::int32_t, 256> linear;           // sRGB value -> linear light
  std::array<std::uint8_t, kLinearTop + 1> srgb;  // linear light -> nearest sRGB value
};

const LightTables& Light() {
  static const LightTables tables = [] {
    LightTables t{};
    for (int v = 0; v < 256; ++v)
      t.linear[std::size_t(v)] = std::int32_t(std::lround(SrgbToLinear(v / 255.0) * kLinearTop));
    for (int v = 0; v <= kLinearTop; ++v)
      t.srgb[std::size_t(v)] = std::uint8_t(
          std::lround(std::clamp(LinearToSrgb(double(v) / kLinearTop), 0.0, 1.0) * 255));
    // An sRGB value goes there and back unchanged, so a colour already in the palette stays.
    for (int v = 0; v < 256; ++v) t.srgb[std::size_t(t.linear[std::size_t(v)])] = std::uint8_t(v);
    return t;
  }();
  return tables;
}

// Fifteen sixteenths of each error is passed on. Letting a little go calms the dot noise of
// colours the palette reaches only by wide mixtures and ends the streaks of colours it
// cannot reach. The price: a tone nearer an entry than about a thirtieth of the step to the
// next one gets no dots of it (with black and white only, greys below 30 stay black and
// those above 245 white), and tones between two far entries lean a little to the nearer.
constexpr int kKeptSixteenths = 15;

constexpr int kOvershoot = kLinearTop / 4;

// The three channels of one pixel side by side, the fourth lane unused: one add spreads a
// tap's share of all three.
using Channels = std::int32_t __attribute__((vector_size(16)));

// A pixel's error is spread as whole multiples, its taps' weights, and the sum a pixel
// receives is scaled once, by the kept share over the kernel's divisor in units of 2^-16:
// the targets have no packed 32-bit multiply, and multiples by small constants are a shift and
// an add. An error is below 2^15 and a divisor's weights sum to it, so the scaled sum stays
// below 15 x 2^31 / 16.
constexpr int kScaleBits = 16;
template <class Kernel>
constexpr int kScale = (kKeptSixteenths * (1 << kScaleBits) + 8 * Kernel::kDivisor) /
                       (16 * Kernel::kDivisor);

// The in-row taps reach at most this far ahead. Their sums travel in registers, so that the
// one dependency from pixel to pixel does not pass through memory.
constexpr int kAhead = 2;

// Linear light to sRGB over the whole room the wanted light may take, from -kOvershoot:
// light beyond the cube shows as the cube's end, and the look-up needs no clamp of its own.
const std::uint8_t* RoomySrgb() {
  static const std::array<std::uint8_t, kLinearTop + 1 + 2 * kOvershoot> table = [] {
    const LightTables& light = Light();
    std::array<std::uint8_t, kLinearTop + 1 + 2 * kOvershoot> t{};
    for (std::size_t v = 0; v < t.size(); ++v)
      t[v] = light.srgb[std::size_t(std::clamp(int(v) - kOvershoot, 0, kLinearTop))];
    return t;
  }();
  return table.data() + kOvershoot;
}

template <class Kernel, std::size_t T>
void SpreadTap(Channels error, const std::array<Channels*, Kernel::kRows>& rows,
               std::array<Channels, kAhead>& ahead, int x, int step) {
  constexpr Tap tap = Kernel::kTaps[T];
  static_assert(tap.dy > 0 || (tap.dx >= 1 && tap.dx <= kAhead));
  if constexpr (tap.dy == 0)
    ahead[std::size_t(tap.dx - 1)] += error * tap.weight;
  else
    rows[std::size_t(tap.dy)][x + tap.dx * step] += error * tap.weight;
}

template <class Kernel, std::size_t... T>
void Spread(Channels error, const std::array<Channels*, Kernel::kRows>& rows,
            std::array<Channels, kAhead>& ahead, int x, int step, std::index_sequence<T...>) {
  (SpreadTap<Kernel, T>(error, rows, ahead, x, step), ...);
}

// With kTally, `targets` receives each entry's DiffusedTarget sums in units of kLinearTop.
template <class Kernel, bool kTally = false>
void Diffuse(const Raster& picture, NearestColorFinder& finder, std::vector<std::uint8_t>& indexes,
             std::vector<DiffusedTarget>* targets = nullptr) {
  const LightTables& light = Light();
  const std::uint8_t* srgb = RoomySrgb();
  const int width = picture.width;
  const std::size_t stride = std::size_t(width + 2 * kMargin);
  // Ring of the weighted error sums in linear light, per channel, of the current row and the
  // rows below it that the kernel reaches; the current row's own sums travel in `ahead`.
  std::vector<Channels> errors(stride * Kernel::kRows, Channels{0, 0, 0, 0});
  std::vector<Channels> paletteLight;
  for (const ColorValue color : finder.Palette())
    paletteLight.push_back(Channels{light.linear[RedOf(color)], light.linear[GreenOf(color)],
                                    light.linear[BlueOf(color)], 0});
  indexes.resize(picture.PixelCount());
  // Diffused colours repeat less than a photograph's own: 2^14 answers (64 KiB) were shorter
  // than 2^12 on photographs, and 2^16 (256 KiB) no shorter than 2^14.
  constexpr int kCacheBits = 14;
  std::vector<std::uint32_t> cache(std::size_t(1) << kCacheBits, 0);
  // With AVX2 a short list answers sooner than the cache: its compare has no branch on the
  // list's length to miss (a 32-colour Floyd-Steinberg reduction took a quarter less time).
  const bool direct = finder.UsesAvx2() && !finder.IsGreyRamp();
  const Channels half = {1 << (kScaleBits - 1), 1 << (kScaleBits - 1), 1 << (kScaleBits - 1), 0};
  const Channels zero = {0, 0, 0, 0};
  const Channels low = {-kOvershoot, -kOvershoot, -kOvershoot, 0};
  const Channels high = {kLinearTop + kOvershoot, kLinearTop + kOvershoot, kLinearTop + kOvershoot,
                         0};

  for (int y = 0; y < picture.height; ++y) {
    std::array<Channels*, Kernel::kRows> rows;
    for (int r = 0; r < Kernel::kRows; ++r)
      rows[std::size_t(r)] =
          errors.data() + std::size_t((y + r) % Kernel::kRows) * stride + kMargin;
    const bool forward = y % 2 == 0;
    const int step = forward ? 1 : -1;
    const std::uint8_t* source = picture.Row(y);
    std::uint8_t* out = indexes.data() + std::size_t(y) * std::size_t(width);
    std::array<Channels, kAhead> ahead;
    ahead.fill(zero);
    int x = forward ? 0 : width - 1;
    for (int n = 0; n < width; ++n, x += step) {
      Channels& here = rows[0][x];
      const std::uint8_t* p = source + x * 3;
      const Channels carried = ((here + ahead[0]) * kScale<Kernel> + half) >> kScaleBits;
      here = zero;
      ahead[0] = ahead[1];
      ahead[1] = zero;
      // The wanted light may leave the cube by a quarter of its depth. Clamping it at the
      // cube drops the error of every dot beside a bright one and lightens dark areas; more
      // room spreads dots of far colours around edges and at the ends of the palette
      // (measured on photographs, blurred error), and a colour the palette cannot reach must
      // not pile up error without end.
      Channels wanted =
          Channels{light.linear[p[0]], light.linear[p[1]], light.linear[p[2]], 0} + carried;
      wanted = wanted < low ? low : wanted;
      wanted = wanted > high ? high : wanted;
      const int shown[3] = {srgb[wanted[0]], srgb[wanted[1]], srgb[wanted[2]]};
      int index;
      if (direct) {
        index = finder.FindDiffusedAvx2(shown[0], shown[1], shown[2]);
      } else {
        // Answers for recent colours by a hash of the colour, as in MapToNearest: colour + 1
        // << 8 | index.
        const std::uint32_t color =
            MakeColor(std::uint8_t(shown[0]), std::uint8_t(shown[1]), std::uint8_t(shown[2])) + 1;
        std::uint32_t& known = cache[(color * 2654435761u) >> (32 - kCacheBits)];
        if ((known >> 8) != color)
          known = (color << 8) | std::uint32_t(finder.Find(shown[0], shown[1], shown[2]));
        index = int(known & 0xFF);
      }
      out[x] = std::uint8_t(index);
      if constexpr (kTally) {
        DiffusedTarget& target = (*targets)[std::size_t(index)];
        target.red += wanted[0];
        target.green += wanted[1];
        target.blue += wanted[2];
        ++target.pixels;
      }
      const Channels error = wanted - paletteLight[std::size_t(index)];
      Spread<Kernel>(error, rows, ahead, x, step, std::make_index_sequence<Kernel::kTaps.size()>());
    }
    // The row just finished becomes the farthest row of the next one. Its pixels were
    // cleared as they were read; what fell into its margins falls off the picture's sides.
    std::fill(rows[0] - kMargin, rows[0], zero);
    std::fill(rows[0] + width, rows[0] + width + kMargin, zero);
  }
}

}  // namespace

void DiffuseErrors(const Raster& picture, NearestColorFinder& finder, DitherKernel kernel,
                   std::vector<std::uint8_t>& indexes) {
  switch (kernel) {
    case DitherKernel::FloydSteinberg:
      return Diffuse<FloydSteinberg>(picture, finder, indexes);
    case DitherKernel::Stucki:
      return Diffuse<Stucki>(picture, finder, indexes);
    case DitherKernel::Sierra:
      return Diffuse<Sierra>(picture, finder, indexes);
    case DitherKernel::JarvisJudiceNinke:
      return Diffuse<JarvisJudiceNinke>(picture, finder, indexes);
    case DitherKernel::StevensonArce:
      return Diffuse<StevensonArce>(picture, finder, indexes);
    case DitherKernel::Burkes:
      return Diffuse<Burkes>(picture, finder, indexes);
  }
}

std::vector<DiffusedTarget> DiffusedTargets(const Raster& picture, NearestColorFinder& finder) {
  std::vector<DiffusedTarget> targets(finder.Palette().size());
  std::vector<std::uint8_t> indexes;
  Diffuse<FloydSteinberg, true>(picture, finder, indexes, &targets);
  for (DiffusedTarget& target : targets) {
    target.red /= kLinearTop;
    target.green /= kLinearTop;
    target.blue /= kLinearTop;
  }
  return targets;
}

}  // namespace kanvista
