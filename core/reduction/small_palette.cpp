#include "core/reduction/small_palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "core/base/srgb_transfer.h"

namespace kanvista {
namespace {

// Median rounds on the first palette, and after each exchange of an entry; places tried for
// the new entry of an exchange (the colours of largest weighted error); exchanges at most,
// the search stopping at the first that does not lower the error. More of each lowered the
// error of the tuning photographs by under 0.1 % at 8 and 16 colours.
constexpr int kFirstRounds = 4;
constexpr int kExchangeRounds = 3;
constexpr std::size_t kExchangePlaces = 4;
constexpr int kMaxExchanges = 4;

// A colour closer than this to its entry (CIE76 units) weighs as if it stood this far in the
// median's rounds, which would otherwise divide by zero.
constexpr float kNearestWeighed = 0.5f;

struct Lab {
  float l, a, b;
};

// sRGB (IEC 61966-2-1) channel values to linear light.
const std::array<float, 256>& LinearOfChannel() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> linear{};
    for (int v = 0; v < 256; ++v) {
      linear[std::size_t(v)] = float(SrgbToLinear(v / 255.0));
    }
    return linear;
  }();
  return table;
}

// CIELAB of an sRGB colour, D65 white.
Lab LabOf(int red, int green, int blue) {
  const std::array<float, 256>& linear = LinearOfChannel();
  const float r = linear[std::size_t(red)], g = linear[std::size_t(green)],
              b = linear[std::size_t(blue)];
  const float x = (0.4124564f * r + 0.3575761f * g + 0.1804375f * b) / 0.95047f;
  const float y = 0.2126729f * r + 0.7151522f * g + 0.0721750f * b;
  const float z = (0.0193339f * r + 0.1191920f * g + 0.9503041f * b) / 1.08883f;
  const auto f = [](float t) {
    constexpr float e = 216.0f / 24389.0f;
    return t > e ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f;
  };
  const float fx = f(x), fy = f(y), fz = f(z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

Lab LabOf(ColorValue color) { return LabOf(RedOf(color), GreenOf(color), BlueOf(color)); }

// The sRGB colour of a CIELAB one, each channel clamped to the cube.
ColorValue ColorOfLab(const Lab& lab) {
  const float fy = (lab.l + 16) / 116, fx = fy + lab.a / 500, fz = fy - lab.b / 200;
  const auto inverse = [](float f) {
    constexpr float d = 6.0f / 29.0f;
    return f > d ? f * f * f : 3 * d * d * (f - 4.0f / 29.0f);
  };
  const float x = inverse(fx) * 0.95047f, y = inverse(fy), z = inverse(fz) * 1.08883f;
  const auto channel = [](float linear) {
    const float c = std::clamp(linear, 0.0f, 1.0f);
    const float encoded = c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
    return std::uint8_t(std::clamp(std::lround(255 * encoded), 0L, 255L));
  };
  return MakeColor(channel(3.2404542f * x - 1.5371385f * y - 0.4985314f * z),
                   channel(-0.9692660f * x + 1.8760108f * y + 0.0415560f * z),
                   channel(0.0556434f * x - 0.2040259f * y + 1.0572252f * z));
}

// Half up, as the other stages round a histogram mean.
float RoundChannel(float value) { return std::floor(std::clamp(value, 0.0f, 255.0f) + 0.5f); }

using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));

Float4 SquareRoot(Float4 v) {
#if defined(__SSE__)
  return Float4(_mm_sqrt_ps(__m128(v)));
#else
  for (int lane = 0; lane < 4; ++lane) v[lane] = std::sqrt(v[lane]);
  return v;
#endif
}

// The histogram's colours four at a time, by channel, and the search's state for each.
struct Colors4 {
  Float4 red, green, blue;  // rounded, as the finder takes them
  Float4 l, a, b, weight;   // padding colours weigh nothing
  Int4 owner, second;       // nearest and next nearest entry
  Float4 distance;          // CIE76 to the nearest entry
};

// A squared distance of whole channels (below 2^18) and an entry's index (below 16) in one
// float: such a distance leaves the lowest five bits of its mantissa clear, and non-negative
// floats order like their bits, so the least key is the nearest entry of the lowest index.
constexpr std::int32_t kIndexMask = 15;
static_assert(kSmallPaletteLimit <= kIndexMask + 1);

Float4 Keyed(Float4 distance, std::int32_t index) {
  Int4 bits;
  std::memcpy(&bits, &distance, sizeof bits);
  bits |= index;
  std::memcpy(&distance, &bits, sizeof distance);
  return distance;
}

Float4 Min(Float4 a, Float4 b) {
#if defined(__SSE__)
  return Float4(_mm_min_ps(__m128(a), __m128(b)));
#else
  return a < b ? a : b;
#endif
}

class PerceivedSearch {
 public:
  explicit PerceivedSearch(const ColorHistogram& histogram) {
    const std::size_t n = histogram.colors.size();
    colors_.resize((n + 3) / 4);
    for (Colors4& group : colors_) group = Colors4{};
    for (std::size_t i = 0; i < n; ++i) {
      const HistogramColor& c = histogram.colors[i];
      Colors4& group = colors_[i / 4];
      const std::size_t lane = i % 4;
      group.red[lane] = RoundChannel(c.red);
      group.green[lane] = RoundChannel(c.green);
      group.blue[lane] = RoundChannel(c.blue);
      group.weight[lane] = float(c.count);
      const Lab lab = LabOf(int(group.red[lane]), int(group.green[lane]), int(group.blue[lane]));
      group.l[lane] = lab.l;
      group.a[lane] = lab.a;
      group.b[lane] = lab.b;
    }
  }

  // Median rounds from `palette`, which becomes the best palette seen; its error.
  double Polish(std::vector<ColorValue>& palette, int rounds) {
    double bestCost = Assign(palette);
    std::vector<ColorValue> best = palette;
    for (int round = 0; round < rounds; ++round) {
      if (!MoveToMedians(palette)) break;
      const double cost = Assign(palette);
      if (cost < bestCost) {
        bestCost = cost;
        best = palette;
      }
    }
    palette = std::move(best);
    return bestCost;
  }

  // Moves the entry whose loss costs least to the colour that gains most, and keeps the
  // result when its rounds lower the error below `cost`.
  bool Exchange(std::vector<ColorValue>& palette, double& cost) {
    const std::size_t k = palette.size();
    if (palette != assigned_) Assign(palette);
    AssignSecond(palette);
    std::vector<double> loss(k, 0);
    for (const Colors4& group : colors_) {
      Float4 l, a, b;
      Gather(group.second, l, a, b);
      const Float4 extra = group.weight * (Distance(group, l, a, b) - group.distance);
      for (int lane = 0; lane < 4; ++lane) loss[std::size_t(group.owner[lane])] += extra[lane];
    }
    const std::size_t drop = std::size_t(std::min_element(loss.begin(), loss.end()) - loss.begin());

    const std::size_t n = colors_.size() * 4;
    std::vector<std::pair<float, std::size_t>> errors(n);
    for (std::size_t i = 0; i < n; ++i) {
      const Colors4& group = colors_[i / 4];
      errors[i] = {group.weight[i % 4] * group.distance[i % 4], i};
    }
    const std::size_t places = std::min(kExchangePlaces, n);
    std::partial_sort(errors.begin(), errors.begin() + std::ptrdiff_t(places), errors.end(),
                      std::greater<>());
    double bestGain = 0;
    std::size_t place = n;
    for (std::size_t p = 0; p < places; ++p) {
      const Colors4& at = colors_[errors[p].second / 4];
      const std::size_t lane = errors[p].second % 4;
      const Float4 l = Float4{} + at.l[lane], a = Float4{} + at.a[lane], b = Float4{} + at.b[lane];
      Float4 gain{};
      for (const Colors4& group : colors_) {
        const Float4 closer = group.distance - Distance(group, l, a, b);
        gain += group.weight * (closer > 0 ? closer : Float4{});
      }
      const double total = double(gain[0]) + gain[1] + gain[2] + gain[3];
      if (total > bestGain) {
        bestGain = total;
        place = errors[p].second;
      }
    }
    if (place == n) return false;
    std::vector<ColorValue> trial = palette;
    const Colors4& at = colors_[place / 4];
    const std::size_t lane = place % 4;
    trial[drop] = MakeColor(std::uint8_t(at.red[lane]), std::uint8_t(at.green[lane]),
                            std::uint8_t(at.blue[lane]));
    const double trialCost = Polish(trial, kExchangeRounds);
    if (!(trialCost < cost)) return false;
    cost = trialCost;
    palette = std::move(trial);
    return true;
  }

 private:
  void LoadEntries(const std::vector<ColorValue>& palette) {
    const std::size_t k = palette.size();
    entries_.resize(k);
    rgb_.resize(k);
    for (std::size_t c = 0; c < k; ++c) {
      entries_[c] = LabOf(palette[c]);
      rgb_[c] = {Float4{} + float(RedOf(palette[c])), Float4{} + float(GreenOf(palette[c])),
                 Float4{} + float(BlueOf(palette[c]))};
    }
  }

  void Gather(Int4 index, Float4& l, Float4& a, Float4& b) const {
    for (int lane = 0; lane < 4; ++lane) {
      const Lab& e = entries_[std::size_t(index[lane])];
      l[lane] = e.l;
      a[lane] = e.a;
      b[lane] = e.b;
    }
  }

  static Float4 Distance(const Colors4& group, Float4 l, Float4 a, Float4 b) {
    const Float4 dl = group.l - l, da = group.a - a, db = group.b - b;
    return SquareRoot(dl * dl + da * da + db * db);
  }

  // Each colour's nearest entry by RGB distance, of equal ones the lowest index (the
  // squared distances of whole channels are exact in a float); the distances in CIELAB to
  // it, their sum weighted by the counts, and the sums of the next median round.
  double Assign(const std::vector<ColorValue>& palette) {
    const std::size_t k = palette.size();
    assigned_ = palette;
    LoadEntries(palette);
    sums_.assign(k, {});
    Float4 cost{};
    for (Colors4& group : colors_) {
      Float4 best = Float4{} + std::numeric_limits<float>::infinity();
      for (std::size_t c = 0; c < k; ++c) {
        const Float4 dr = group.red - rgb_[c].red, dg = group.green - rgb_[c].green,
                     db = group.blue - rgb_[c].blue;
        best = Min(best, Keyed(dr * dr + dg * dg + db * db, std::int32_t(c)));
      }
      Int4 bits;
      std::memcpy(&bits, &best, sizeof bits);
      const Int4 owner = bits & kIndexMask;
      group.owner = owner;
      Float4 l, a, b;
      Gather(owner, l, a, b);
      group.distance = Distance(group, l, a, b);
      cost += group.weight * group.distance;
      // Weiszfeld's weights: count over distance.
      const Float4 pull =
          group.weight /
          (group.distance > kNearestWeighed ? group.distance : Float4{} + kNearestWeighed);
      for (int lane = 0; lane < 4; ++lane) {
        std::array<double, 4>& sum = sums_[std::size_t(owner[lane])];
        const double w = pull[lane];
        sum[0] += w * group.l[lane];
        sum[1] += w * group.a[lane];
        sum[2] += w * group.b[lane];
        sum[3] += w;
      }
    }
    return double(cost[0]) + cost[1] + cost[2] + cost[3];
  }

  // The next nearest entry of each colour after Assign.
  void AssignSecond(const std::vector<ColorValue>& palette) {
    const std::size_t k = palette.size();
    for (Colors4& group : colors_) {
      // Farther than any two colours of the cube, and still a key.
      const Float4 far = Float4{} + float(1 << 20);
      Float4 best = Float4{} + std::numeric_limits<float>::infinity();
      for (std::size_t c = 0; c < k; ++c) {
        const Float4 dr = group.red - rgb_[c].red, dg = group.green - rgb_[c].green,
                     db = group.blue - rgb_[c].blue;
        const Float4 d = group.owner == std::int32_t(c) ? far : dr * dr + dg * dg + db * db;
        best = Min(best, Keyed(d, std::int32_t(c)));
      }
      Int4 bits;
      std::memcpy(&bits, &best, sizeof bits);
      group.second = bits & kIndexMask;
    }
  }

  // One Weiszfeld round for each entry's colours in CIELAB, from the sums of the last
  // Assign; false when no entry moved.
  bool MoveToMedians(std::vector<ColorValue>& palette) const {
    bool moved = false;
    for (std::size_t c = 0; c < palette.size(); ++c) {
      const std::array<double, 4>& sum = sums_[c];
      if (sum[3] == 0) continue;  // no colour chose it: it keeps its place
      const ColorValue median =
          ColorOfLab({float(sum[0] / sum[3]), float(sum[1] / sum[3]), float(sum[2] / sum[3])});
      moved = moved || median != palette[c];
      palette[c] = median;
    }
    return moved;
  }

  std::vector<Colors4> colors_;
  std::vector<ColorValue> assigned_;  // the palette of the last Assign
  struct Entry4 {
    Float4 red, green, blue;
  };
  std::vector<Lab> entries_;
  std::vector<Entry4> rgb_;  // each entry's channels in every lane
  std::vector<std::array<double, 4>> sums_;
};

}  // namespace

std::vector<ColorValue> RefineSmallPalette(const ColorHistogram& histogram,
                                           std::vector<ColorValue> palette) {
  if (palette.empty() || palette.size() > std::size_t(kSmallPaletteLimit) ||
      histogram.colors.empty())
    return palette;
  PerceivedSearch search(histogram);
  double cost = search.Polish(palette, kFirstRounds);
  if (palette.size() > 1)
    for (int exchange = 0; exchange < kMaxExchanges; ++exchange)
      if (!search.Exchange(palette, cost)) break;
  return palette;
}

}  // namespace kanvista
