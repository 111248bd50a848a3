#pragma once

// The shared pieces of the k-means rounds: the points, the neighbourhoods they are searched
// in, and the searches eight lanes at a time where the processor has AVX2. Included by the
// k-means files alone, so that the searches inline into their rounds.

#include <cstddef>
#include <cstdint>
#include <limits>

#include "core/reduction/color_histogram.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kanvista::kmeans_lanes {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));

// Each round compares a point with its own entry and that entry's nearest others, this many
// in all: the nearest entry of a point is near the one it had, and for up to this many
// entries the comparison is complete.
constexpr std::size_t kGroups = 4;
constexpr std::size_t kCandidates = 4 * kGroups;

// The histogram's colours are the points of k-means, each weighing its pixel count as a
// float.
using Point = HistogramColor;

inline float SquaredDistance(float r1, float g1, float b1, float r2, float g2, float b2) {
  return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

// The end of a search over every entry: the nearest of the lanes' nearest (of equal
// distances the lowest index), then entries [from, k) one by one.
inline std::uint16_t NearestOfLanesAndRest(const float* distances, const std::int32_t* indexes,
                                           int lanes, const float* reds, const float* greens,
                                           const float* blues, std::size_t from, std::size_t k,
                                           float red, float green, float blue) {
  float bestDistance = std::numeric_limits<float>::infinity();
  std::int32_t nearest = 0;
  for (int lane = 0; lane < lanes; ++lane)
    if (distances[lane] < bestDistance ||
        (distances[lane] == bestDistance && indexes[lane] < nearest)) {
      bestDistance = distances[lane];
      nearest = indexes[lane];
    }
  for (std::size_t c = from; c < k; ++c) {
    const float d = SquaredDistance(red, green, blue, reds[c], greens[c], blues[c]);
    if (d < bestDistance) {
      bestDistance = d;
      nearest = std::int32_t(c);
    }
  }
  return std::uint16_t(nearest);
}

// An entry and its nearest others, by channel in groups of four.
struct Neighbourhood {
  Float4 red[kGroups], green[kGroups], blue[kGroups];
  Int4 index[kGroups];
};

#if defined(__x86_64__)
// The searches of the k-means rounds eight lanes at a time where the processor has AVX2: the
// same float operations in the same order (without FMA, which would round differently), so
// the same answers.

// The keys of a neighbourhood to (red, green, blue), as KMeans::NearestKey makes them, the
// least of each pair of slots eight apart.
__attribute__((target("avx2"))) inline __m256 LaneKeysByEights(const Neighbourhood& n, float red,
                                                               float green, float blue) {
  static_assert(kGroups == 4, "two halves of eight slots");
  const __m256i distanceBits = _mm256_set1_epi32(~0x1FF);
  const __m256 r = _mm256_set1_ps(red), g = _mm256_set1_ps(green), b = _mm256_set1_ps(blue);
  __m256 best = _mm256_set1_ps(std::numeric_limits<float>::infinity());
  for (std::size_t half = 0; half < 2; ++half) {
    const __m256 dr = _mm256_sub_ps(r, _mm256_loadu_ps(&n.red[2 * half][0]));
    const __m256 dg = _mm256_sub_ps(g, _mm256_loadu_ps(&n.green[2 * half][0]));
    const __m256 db = _mm256_sub_ps(b, _mm256_loadu_ps(&n.blue[2 * half][0]));
    const __m256 d = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dr, dr), _mm256_mul_ps(dg, dg)),
                                   _mm256_mul_ps(db, db));
    const __m256i index =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&n.index[2 * half][0]));
    const __m256i key =
        _mm256_or_si256(_mm256_and_si256(_mm256_castps_si256(d), distanceBits), index);
    best = _mm256_min_ps(best, _mm256_castsi256_ps(key));
  }
  return best;
}

// The nearest of a neighbourhood to (red, green, blue) as KMeans::NearestKey keys it.
__attribute__((target("avx2"))) inline std::int32_t NearestKeyByEights(const Neighbourhood& n,
                                                                       float red, float green,
                                                                       float blue) {
  const __m256 best = LaneKeysByEights(n, red, green, blue);
  __m128 lowest = _mm_min_ps(_mm256_castps256_ps128(best), _mm256_extractf128_ps(best, 1));
  lowest = _mm_min_ps(lowest, _mm_shuffle_ps(lowest, lowest, _MM_SHUFFLE(1, 0, 3, 2)));
  lowest = _mm_min_ps(lowest, _mm_shuffle_ps(lowest, lowest, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtsi128_si32(_mm_castps_si128(lowest));
}

// The least lane of each of eight vectors, in their order: the minima taken across them as
// in a transposition, three steps for eight vectors where one vector took three.
__attribute__((target("avx2"))) inline __m256 LeastLanesByEights(const __m256* v) {
  __m256 pairs[4];
  for (int q = 0; q < 4; ++q)
    pairs[q] = _mm256_min_ps(_mm256_unpacklo_ps(v[2 * q], v[2 * q + 1]),
                             _mm256_unpackhi_ps(v[2 * q], v[2 * q + 1]));
  __m256 quads[2];
  for (int h = 0; h < 2; ++h)
    quads[h] =
        _mm256_min_ps(_mm256_shuffle_ps(pairs[2 * h], pairs[2 * h + 1], _MM_SHUFFLE(1, 0, 1, 0)),
                      _mm256_shuffle_ps(pairs[2 * h], pairs[2 * h + 1], _MM_SHUFFLE(3, 2, 3, 2)));
  return _mm256_min_ps(_mm256_permute2f128_ps(quads[0], quads[1], 0x20),
                       _mm256_permute2f128_ps(quads[0], quads[1], 0x31));
}

// Each point's nearest entry among its entry's neighbourhood.
__attribute__((target("avx2"))) inline void ReassignByEights(const Neighbourhood* neighbourhoods,
                                                             const Point* points, std::size_t count,
                                                             std::uint16_t* owners) {
  // Eight points at a time, whose keys are folded together.
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256 keys[8];
    for (std::size_t j = 0; j < 8; ++j) {
      const Point& p = points[i + j];
      keys[j] = LaneKeysByEights(neighbourhoods[owners[i + j]], p.red, p.green, p.blue);
    }
    const __m256i nearest =
        _mm256_and_si256(_mm256_castps_si256(LeastLanesByEights(keys)), _mm256_set1_epi32(0x1FF));
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(owners + i),
        _mm_packus_epi32(_mm256_castsi256_si128(nearest), _mm256_extracti128_si256(nearest, 1)));
  }
  for (; i < count; ++i) {
    const Point& p = points[i];
    owners[i] = std::uint16_t(
        NearestKeyByEights(neighbourhoods[owners[i]], p.red, p.green, p.blue) & 0x1FF);
  }
}

// Adds each point's weight times (red, green, blue, 1) to the four doubles of its entry at
// sums + 4 x entry: the products and sums of four scalar lanes in one.
__attribute__((target("avx2"))) inline void SumByFours(const Point* points,
                                                       const std::uint16_t* owners,
                                                       std::size_t count, double* sums) {
  static_assert(sizeof(Point) == 4 * sizeof(float), "a point loads as four floats");
  const __m128 one = _mm_set_ss(1.0f);
  for (std::size_t i = 0; i < count; ++i) {
    const __m128 channels = _mm_loadu_ps(&points[i].red);
    const __m256d weight = _mm256_set1_pd(double(float(points[i].count)));
    // red, green, blue and 1 in the lanes
    const __m128 spread = _mm_blend_ps(channels, _mm_shuffle_ps(one, one, 0), 0x8);
    double* sum = sums + 4 * std::size_t(owners[i]);
    _mm256_storeu_pd(
        sum, _mm256_add_pd(_mm256_loadu_pd(sum), _mm256_mul_pd(weight, _mm256_cvtps_pd(spread))));
  }
}

// As KMeans::NearestOfAll: lane by lane the first of the nearest, then the lowest index of
// the lanes' nearest.
__attribute__((target("avx2"))) inline std::uint16_t NearestOfAllByEights(const float* reds,
                                                                          const float* greens,
                                                                          const float* blues,
                                                                          std::size_t k, float red,
                                                                          float green, float blue) {
  const __m256 r = _mm256_set1_ps(red), g = _mm256_set1_ps(green), b = _mm256_set1_ps(blue);
  __m256 best = _mm256_set1_ps(std::numeric_limits<float>::infinity());
  __m256i bestIndex = _mm256_setzero_si256();
  __m256i index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i step = _mm256_set1_epi32(8);
  std::size_t c = 0;
  for (; c + 8 <= k; c += 8, index = _mm256_add_epi32(index, step)) {
    const __m256 dr = _mm256_sub_ps(r, _mm256_loadu_ps(reds + c));
    const __m256 dg = _mm256_sub_ps(g, _mm256_loadu_ps(greens + c));
    const __m256 db = _mm256_sub_ps(b, _mm256_loadu_ps(blues + c));
    const __m256 d = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dr, dr), _mm256_mul_ps(dg, dg)),
                                   _mm256_mul_ps(db, db));
    const __m256 nearer = _mm256_cmp_ps(d, best, _CMP_LT_OQ);
    best = _mm256_blendv_ps(best, d, nearer);
    bestIndex = _mm256_castps_si256(
        _mm256_blendv_ps(_mm256_castsi256_ps(bestIndex), _mm256_castsi256_ps(index), nearer));
  }
  alignas(32) float distances[8];
  alignas(32) std::int32_t indexes[8];
  _mm256_store_ps(distances, best);
  _mm256_store_si256(reinterpret_cast<__m256i*>(indexes), bestIndex);
  return NearestOfLanesAndRest(distances, indexes, 8, reds, greens, blues, c, k, red, green, blue);
}

// The squared distances of entry `a` to every entry, as SquaredDistance takes them.
__attribute__((target("avx2"))) inline void DistancesByEights(const float* reds,
                                                              const float* greens,
                                                              const float* blues, std::size_t k,
                                                              std::size_t a, float* distances) {
  const __m256 r = _mm256_set1_ps(reds[a]), g = _mm256_set1_ps(greens[a]),
               b = _mm256_set1_ps(blues[a]);
  std::size_t c = 0;
  for (; c + 8 <= k; c += 8) {
    const __m256 dr = _mm256_sub_ps(r, _mm256_loadu_ps(reds + c));
    const __m256 dg = _mm256_sub_ps(g, _mm256_loadu_ps(greens + c));
    const __m256 db = _mm256_sub_ps(b, _mm256_loadu_ps(blues + c));
    _mm256_storeu_ps(distances + c,
                     _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dr, dr), _mm256_mul_ps(dg, dg)),
                                   _mm256_mul_ps(db, db)));
  }
  for (; c < k; ++c)
    distances[c] = SquaredDistance(reds[a], greens[a], blues[a], reds[c], greens[c], blues[c]);
}

inline bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
#endif

}  // namespace kanvista::kmeans_lanes
