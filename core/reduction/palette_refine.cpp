#include "core/reduction/palette_refine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "core/reduction/kmeans_lanes.h"
#include "core/reduction/kmeans_neighbourhoods.h"
#include "core/reduction/nearest_color.h"

#if defined(__SSE__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace kanvista {
namespace {

using namespace kmeans_lanes;

// Up to this many seeds, points are compared with the seeds alone.
constexpr std::size_t kSeedsComparedAlone = 32;

// Squared distances below this are whole numbers of at most 15 bits, which keep their value
// when a key takes the lowest nine bits of the float.
constexpr float kExactKeyLimit = 32768.0f;

// k-means stops once no entry moves farther than this, in channel units.
constexpr float kSettled = 0.05f;

float WeightOf(const Point& p) { return float(p.count); }

// Half up, as lround for these non-negative values: a float below 256 plus a half is exact
// in a double, so truncating it rounds; without the library call on every point of a round.
std::uint8_t RoundChannel(float value) {
  return std::uint8_t(double(std::clamp(value, 0.0f, 255.0f)) + 0.5);
}

ColorValue RoundedColor(float red, float green, float blue) {
  return MakeColor(RoundChannel(red), RoundChannel(green), RoundChannel(blue));
}

class KMeans {
 public:
  // `guesses`, when it holds an entry a colour, is a guess at each colour's nearest.
  KMeans(const ColorHistogram& histogram, PaletteRuns& palette,
         const std::vector<std::uint16_t>* guesses)
      : palette_(palette), finder_(JoinRuns(palette)), points_(histogram.colors) {
    const std::size_t k = finder_.Palette().size();
    if (guesses && guesses->size() == points_.size() &&
        std::all_of(guesses->begin(), guesses->end(), [k](std::uint16_t g) { return g < k; })) {
      owner_ = *guesses;
      AssignFromGuesses();
    } else {
      owner_.resize(points_.size());
      AssignExactly();
    }
  }

  const std::vector<std::uint16_t>& Owners() const { return owner_; }

  // Adds up to `places` movable entries at the points of the largest weighted error.
  void Seed(std::size_t places) {
    const std::vector<ColorValue>& joined = finder_.Palette();
    std::vector<std::pair<float, std::size_t>> errors;
    errors.reserve(points_.size());
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const Point& p = points_[i];
      const ColorValue own = joined[owner_[i]];
      // A point that rounds to its entry gains nothing from a second one.
      if (RoundedColor(p.red, p.green, p.blue) == own) continue;
      errors.emplace_back(WeightOf(p) * SquaredDistance(p.red, p.green, p.blue, RedOf(own),
                                                        GreenOf(own), BlueOf(own)),
                          i);
    }
    places = std::min(places, errors.size());
    std::partial_sort(errors.begin(), errors.begin() + std::ptrdiff_t(places), errors.end(),
                      std::greater<>());
    const std::size_t firstNew = palette_.front.size() + palette_.movable.size();
    for (std::size_t k = 0; k < places; ++k) {
      const Point& p = points_[errors[k].second];
      palette_.movable.push_back(RoundedColor(p.red, p.green, p.blue));
    }
    if (places > kSeedsComparedAlone) {
      finder_.Reset(JoinRuns(palette_));
      AssignExactly();
    } else {
      ReassignToSeeds(firstNew, places);
    }
  }

  void Run(int maxPasses) {
    LoadEntries();
    const std::size_t begin = palette_.front.size();
    const std::size_t end = begin + palette_.movable.size();
    // The last round's means are the palette: the points are not assigned to them again.
    for (int pass = 0; pass < maxPasses; ++pass) {
      if (!MoveToMeans(begin, end) || pass + 1 == maxPasses) break;
      Reassign();
    }
    for (std::size_t c = begin; c < end; ++c)
      palette_.movable[c - begin] = RoundedColor(red_[c], green_[c], blue_[c]);
  }

 private:
  struct Sum {
    double red = 0, green = 0, blue = 0, count = 0;
  };
  static_assert(sizeof(Sum) == 4 * sizeof(double), "the lanes of SumByFours");

  void LoadEntries() {
    const std::vector<ColorValue> joined = JoinRuns(palette_);
    const std::size_t k = joined.size();
    red_.resize(k);
    green_.resize(k);
    blue_.resize(k);
    for (std::size_t c = 0; c < k; ++c) {
      red_[c] = RedOf(joined[c]);
      green_[c] = GreenOf(joined[c]);
      blue_[c] = BlueOf(joined[c]);
    }
  }

  // AssignExactly's answers from a guess near each: the nearest of the guess's neighbourhood
  // is the nearest of all when it is closer to the point than any entry outside can be (those
  // lie at least the neighbourhood's radius from the guess, so at least the radius less the
  // guess's distance from the point). The rest, and distances too large for the key to hold
  // exactly, ask the finder. With the channels rounded, as the finder takes them, every
  // squared distance is an integer that a float holds exactly.
  void AssignFromGuesses() {
    LoadEntries();
    neighbourhoods_.Build(red_, green_, blue_);
    const std::size_t k = red_.size();
    std::vector<float> radius(k, std::numeric_limits<float>::infinity());
    if (k > kCandidates)
      for (std::size_t a = 0; a < k; ++a) {
        const Neighbourhood& n = neighbourhoods_[a];
        const std::uint32_t last = std::uint32_t(n.index[kGroups - 1][3]);
        radius[a] = std::sqrt(
            SquaredDistance(red_[a], green_[a], blue_[a], red_[last], green_[last], blue_[last]));
      }
    // The nearest lies no farther than the guess, so a point within half the radius of its
    // guess (less the margin, and a little more for the float rounding) passes the test below
    // without its square roots.
    std::vector<float> sure(k);
    for (std::size_t a = 0; a < k; ++a) {
      const float half = std::max(radius[a] - 0.01f, 0.0f) / 2;
      sure[a] = half * half * (1.0f - 1.0f / 1024);
    }
#if defined(__x86_64__)
    static const bool byEights = HasAvx2();
    if (byEights) {
      AssignFromGuessesByEights(radius, sure);
      return;
    }
#endif
    AssignPointsFromGuesses<false>(radius, sure);
  }

#if defined(__x86_64__)
  __attribute__((target("avx2"))) void AssignFromGuessesByEights(const std::vector<float>& radius,
                                                                 const std::vector<float>& sure) {
    AssignPointsFromGuesses<true>(radius, sure);
  }
#endif

  template <bool kByEights>
  __attribute__((always_inline)) inline void AssignPointsFromGuesses(
      const std::vector<float>& radius, const std::vector<float>& sure) {
    const std::size_t k = red_.size();
    // The channels are rounded a block of points ahead of their searches: each point's
    // chain of conversions held back the searches of the points after it.
    constexpr std::size_t kBlock = 256;
    float rounded[kBlock][4];
    // With AVX2 the first searches of a block too, eight at a time as Reassign takes them.
    [[maybe_unused]] std::int32_t firstKeys[kBlock];
    for (std::size_t i = 0; i < points_.size(); ++i) {
      if (i % kBlock == 0) {
        const std::size_t count = std::min(kBlock, points_.size() - i);
        RoundChannels(i, count, rounded);
#if defined(__x86_64__)
        if constexpr (kByEights) FirstKeysByEights(owner_.data() + i, rounded, count, firstKeys);
#endif
      }
      const float red = rounded[i % kBlock][0], green = rounded[i % kBlock][1],
                  blue = rounded[i % kBlock][2];
      // A second try from the nearest of the first neighbourhood, which stands closer.
      std::uint32_t guess = owner_[i];
      bool found = false;
      for (int attempt = 0; attempt < 2 && !found; ++attempt) {
        std::int32_t key;
#if defined(__x86_64__)
        if constexpr (kByEights)
          key = attempt == 0 ? firstKeys[i % kBlock]
                             : NearestKeyByEights(neighbourhoods_[guess], red, green, blue);
        else
#endif
          key = NearestKey(neighbourhoods_[guess], red, green, blue);
        const std::uint32_t nearest = std::uint32_t(key & 0x1FF);
        float best;
        const std::int32_t bestBits = key & ~0x1FF;
        std::memcpy(&best, &bestBits, sizeof best);
        const float fromGuess =
            SquaredDistance(red, green, blue, red_[guess], green_[guess], blue_[guess]);
        // A margin for the rounding of the square roots.
        found = best < kExactKeyLimit &&
                (fromGuess < sure[guess] ||
                 std::sqrt(best) + std::sqrt(fromGuess) + 0.01f < radius[guess]);
        if (found) owner_[i] = std::uint16_t(nearest);
        if (nearest == guess) break;
        guess = nearest;
      }
      if (found) continue;
#if defined(__x86_64__)
      if constexpr (kByEights) {
        owner_[i] =
            NearestOfAllByEights(red_.data(), green_.data(), blue_.data(), k, red, green, blue);
        continue;
      }
#endif
      owner_[i] = NearestOfAll(red, green, blue);
    }
  }

#if defined(__x86_64__)
  // The nearest keys of the neighbourhoods of `guesses` to the rounded colours.
  __attribute__((target("avx2"))) void FirstKeysByEights(const std::uint16_t* guesses,
                                                         const float (*rounded)[4],
                                                         std::size_t count, std::int32_t* keys) {
    std::size_t j = 0;
    for (; j + 8 <= count; j += 8) {
      __m256 lanes[8];
      for (std::size_t q = 0; q < 8; ++q)
        lanes[q] = LaneKeysByEights(neighbourhoods_[guesses[j + q]], rounded[j + q][0],
                                    rounded[j + q][1], rounded[j + q][2]);
      _mm256_storeu_ps(reinterpret_cast<float*>(keys + j), LeastLanesByEights(lanes));
    }
    for (; j < count; ++j)
      keys[j] = NearestKeyByEights(neighbourhoods_[guesses[j]], rounded[j][0], rounded[j][1],
                                   rounded[j][2]);
  }
#endif

  // The channels of points [first, first + count) as RoundChannel rounds them, as floats.
  void RoundChannels(std::size_t first, std::size_t count, float (*rounded)[4]) const {
#if defined(__SSE2__)
    // Four lanes clamped as std::clamp does for these finite values, then widened, given a
    // half and truncated in doubles as RoundChannel does; the fourth lane holds the count.
    const __m128 low = _mm_setzero_ps(), high = _mm_set1_ps(255.0f);
    const __m128 channels = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128d half = _mm_set1_pd(0.5);
    for (std::size_t i = 0; i < count; ++i) {
      const __m128 v = _mm_min_ps(
          _mm_max_ps(_mm_and_ps(_mm_loadu_ps(&points_[first + i].red), channels), low), high);
      const __m128i redGreen = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(v), half));
      const __m128i blue = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), half));
      _mm_storeu_ps(rounded[i], _mm_cvtepi32_ps(_mm_unpacklo_epi64(redGreen, blue)));
    }
#else
    for (std::size_t i = 0; i < count; ++i) {
      const Point& p = points_[first + i];
      rounded[i][0] = RoundChannel(p.red);
      rounded[i][1] = RoundChannel(p.green);
      rounded[i][2] = RoundChannel(p.blue);
    }
#endif
  }

  // The nearest entry by comparing every one, of equal distances the lowest index, as the
  // finder answers for whole channels: their squared distances are exact in a float. For the
  // few points a neighbourhood cannot answer, where the finder listed a cell for each.
  std::uint16_t NearestOfAll(float red, float green, float blue) const {
    const std::size_t k = red_.size();
    Float4 best = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                   std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    Int4 bestIndex = {0, 0, 0, 0};
    Int4 index = {0, 1, 2, 3};
    std::size_t c = 0;
    for (; c + 4 <= k; c += 4, index += 4) {
      Float4 r, g, b;
      std::memcpy(&r, &red_[c], sizeof r);
      std::memcpy(&g, &green_[c], sizeof g);
      std::memcpy(&b, &blue_[c], sizeof b);
      const Float4 dr = red - r, dg = green - g, db = blue - b;
      const Float4 d = dr * dr + dg * dg + db * db;
      const Int4 nearer = d < best;
      best = nearer ? d : best;
      bestIndex = nearer ? index : bestIndex;
    }
    float distances[4];
    std::int32_t indexes[4];
    std::memcpy(distances, &best, sizeof distances);
    std::memcpy(indexes, &bestIndex, sizeof indexes);
    return NearestOfLanesAndRest(distances, indexes, 4, red_.data(), green_.data(), blue_.data(), c,
                                 k, red, green, blue);
  }

  void AssignExactly() {
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const Point& p = points_[i];
      owner_[i] = std::uint16_t(
          finder_.Find(RoundChannel(p.red), RoundChannel(p.green), RoundChannel(p.blue)));
    }
  }

  // Each point's exact nearest entry once `count` new ones sit at `firstNew`, before the
  // back run: its old entry was the nearest of the others (of equal distances the lowest
  // index), so it is enough to set the new ones beside it, where listing the whole palette
  // again cost as much as the first assignment.
  void ReassignToSeeds(std::size_t firstNew, std::size_t count) {
    const std::vector<ColorValue> joined = JoinRuns(palette_);
    const auto distance = [](int red, int green, int blue, ColorValue entry) {
      const int dr = red - RedOf(entry), dg = green - GreenOf(entry), db = blue - BlueOf(entry);
      return dr * dr + dg * dg + db * db;
    };
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const Point& p = points_[i];
      const int red = RoundChannel(p.red), green = RoundChannel(p.green),
                blue = RoundChannel(p.blue);
      std::size_t best = owner_[i] < firstNew ? owner_[i] : owner_[i] + count;
      int bestDistance = distance(red, green, blue, joined[best]);
      for (std::size_t c = firstNew; c < firstNew + count; ++c) {
        const int d = distance(red, green, blue, joined[c]);
        if (d < bestDistance || (d == bestDistance && c < best)) {
          best = c;
          bestDistance = d;
        }
      }
      owner_[i] = std::uint16_t(best);
    }
  }

  // Moves the movable entries to the means of their points; false once none moved far.
  bool MoveToMeans(std::size_t begin, std::size_t end) {
    sums_.assign(red_.size(), Sum{});
    // A float times a float is exact in a double: taken each round, the products cost less
    // than reading them back from a table of four doubles a point.
#if defined(__x86_64__)
    static const bool byEights = HasAvx2();
    if (byEights) {
      SumByFours(points_.data(), owner_.data(), points_.size(), &sums_[0].red);
    } else {
      // The same products and sums, two lanes at a time.
      for (std::size_t i = 0; i < points_.size(); ++i) {
        const Point& p = points_[i];
        const __m128d weight = _mm_set1_pd(double(WeightOf(p)));
        double* sum = &sums_[owner_[i]].red;
        _mm_storeu_pd(
            sum, _mm_add_pd(_mm_loadu_pd(sum), _mm_mul_pd(weight, _mm_set_pd(p.green, p.red))));
        _mm_storeu_pd(sum + 2, _mm_add_pd(_mm_loadu_pd(sum + 2),
                                          _mm_mul_pd(weight, _mm_set_pd(1.0, p.blue))));
      }
    }
#else
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const Point& p = points_[i];
      const double weight = WeightOf(p);
      Sum& sum = sums_[owner_[i]];
      sum.red += weight * p.red;
      sum.green += weight * p.green;
      sum.blue += weight * p.blue;
      sum.count += weight;
    }
#endif
    const std::vector<Sum>& sums = sums_;
    float farthest = 0;
    for (std::size_t c = begin; c < end; ++c) {
      const Sum& sum = sums[c];
      if (sum.count == 0) continue;  // no point chose it: it keeps its place
      const float red = float(sum.red / sum.count), green = float(sum.green / sum.count),
                  blue = float(sum.blue / sum.count);
      farthest =
          std::max(farthest, SquaredDistance(red, green, blue, red_[c], green_[c], blue_[c]));
      red_[c] = red;
      green_[c] = green;
      blue_[c] = blue;
    }
    return farthest >= kSettled * kSettled;
  }

  // The keys of group `g` of a neighbourhood to (red, green, blue): the squared distance and
  // the index in one word. A non-negative float orders like its bits, whose lowest nine give
  // way to the index.
  static Int4 GroupKeys(const Neighbourhood& n, std::size_t g, float red, float green, float blue) {
    const Float4 dr = red - n.red[g], dg = green - n.green[g], db = blue - n.blue[g];
    const Float4 d = dr * dr + dg * dg + db * db;
    Int4 bits;
    std::memcpy(&bits, &d, sizeof bits);
    return (bits & ~0x1FF) | n.index[g];
  }

  // The nearest of a neighbourhood to (red, green, blue) as a key.
  static std::int32_t NearestKey(const Neighbourhood& n, float red, float green, float blue) {
#if defined(__SSE__)
    // The keys are non-negative floats still (the exponent is untouched), so one float
    // minimum orders them as integers would, where SSE2 has no integer one.
    __m128 best = _mm_set1_ps(std::numeric_limits<float>::infinity());
    for (std::size_t g = 0; g < kGroups; ++g) {
      const Int4 key = GroupKeys(n, g, red, green, blue);
      __m128 keyed;
      std::memcpy(&keyed, &key, sizeof keyed);
      best = _mm_min_ps(best, keyed);
    }
    best = _mm_min_ps(best, _mm_shuffle_ps(best, best, _MM_SHUFFLE(1, 0, 3, 2)));
    best = _mm_min_ps(best, _mm_shuffle_ps(best, best, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(_mm_castps_si128(best));
#else
    Int4 best = {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
    for (std::size_t g = 0; g < kGroups; ++g) {
      const Int4 key = GroupKeys(n, g, red, green, blue);
      best = best < key ? best : key;
    }
    return std::min(std::min(best[0], best[1]), std::min(best[2], best[3]));
#endif
  }

  // Each point takes the nearest of its entry's neighbourhood.
  void Reassign() {
    neighbourhoods_.Build(red_, green_, blue_);
#if defined(__x86_64__)
    static const bool byEights = HasAvx2();
    if (byEights) {
      ReassignByEights(neighbourhoods_.data(), points_.data(), points_.size(), owner_.data());
      return;
    }
#endif
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const Point& p = points_[i];
      owner_[i] =
          std::uint16_t(NearestKey(neighbourhoods_[owner_[i]], p.red, p.green, p.blue) & 0x1FF);
    }
  }

  PaletteRuns& palette_;
  NearestColorFinder finder_;
  const std::vector<Point>& points_;
  std::vector<std::uint16_t> owner_;
  std::vector<float> red_, green_, blue_;  // every entry, movable ones as they move
  std::vector<Sum> sums_;
  NeighbourhoodTable neighbourhoods_;
};

}  // namespace

std::vector<ColorValue> JoinRuns(const PaletteRuns& palette) {
  std::vector<ColorValue> joined;
  joined.reserve(palette.front.size() + palette.movable.size() + palette.back.size());
  joined.insert(joined.end(), palette.front.begin(), palette.front.end());
  joined.insert(joined.end(), palette.movable.begin(), palette.movable.end());
  joined.insert(joined.end(), palette.back.begin(), palette.back.end());
  return joined;
}

void RefinePalette(const ColorHistogram& histogram, PaletteRuns& palette, int movableLimit,
                   int maxPasses, std::vector<std::uint16_t>* owners) {
  if (palette.movable.size() > std::size_t(movableLimit)) {
    palette.movable.resize(std::size_t(movableLimit));
    if (owners) owners->clear();  // they may name an entry that is gone
  }
  if (histogram.colors.empty() || JoinRuns(palette).empty()) return;
  KMeans kmeans(histogram, palette, owners);
  if (palette.movable.size() < std::size_t(movableLimit))
    kmeans.Seed(std::size_t(movableLimit) - palette.movable.size());
  kmeans.Run(maxPasses);
  if (owners) *owners = kmeans.Owners();
}

}  // namespace kanvista
