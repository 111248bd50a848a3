#include "core/reduction/kmeans_neighbourhoods.h"

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace kanvista::kmeans_lanes {
namespace {

// A distance and an entry's index in one word that orders as the pair: a non-negative float
// orders like its bits.
std::uint64_t DistanceAndIndex(float distance, std::size_t index) {
  std::uint32_t bits;
  std::memcpy(&bits, &distance, sizeof bits);
  return std::uint64_t(bits) << 32 | index;
}

}  // namespace

// A few of the 256 entries lie within the bound, and four a mask find them without a branch
// an entry.
void NeighbourhoodTable::ListWithin(float bound) {
  const std::size_t k = distances_.size();
  std::size_t b = 0;
#if defined(__SSE__)
  const __m128 within = _mm_set1_ps(bound);
  for (; b + 4 <= k; b += 4) {
    unsigned mask = unsigned(_mm_movemask_ps(_mm_cmple_ps(_mm_loadu_ps(&distances_[b]), within)));
    for (; mask != 0; mask &= mask - 1) {
      const std::size_t c = b + std::size_t(__builtin_ctz(mask));
      others_.push_back(DistanceAndIndex(distances_[c], c));
    }
  }
#endif
  for (; b < k; ++b)
    if (distances_[b] <= bound) others_.push_back(DistanceAndIndex(distances_[b], b));
}

void NeighbourhoodTable::OrderNearest(std::size_t listed) {
  // Up to this many, an insertion sort of all of them costs less than a selection.
  constexpr std::size_t kSortedWhole = 32;
  if (others_.size() > kSortedWhole) {
    const auto last = others_.begin() + std::ptrdiff_t(listed);
    std::nth_element(others_.begin(), last, others_.end());
    std::sort(others_.begin(), last);
    return;
  }
  for (std::size_t i = 1; i < others_.size(); ++i) {
    const std::uint64_t pair = others_[i];
    std::size_t j = i;
    for (; j > 0 && others_[j - 1] > pair; --j) others_[j] = others_[j - 1];
    others_[j] = pair;
  }
}

void NeighbourhoodTable::Build(const std::vector<float>& red, const std::vector<float>& green,
                               const std::vector<float>& blue) {
  const std::size_t k = red.size();
  const std::size_t listed = std::min(k, kCandidates);
  const bool known = neighbourhoods_.size() == k;
  neighbourhoods_.resize(k);
  distances_.resize(k);
#if defined(__x86_64__)
  static const bool byEights = HasAvx2();
#endif
  for (std::size_t a = 0; a < k; ++a) {
#if defined(__x86_64__)
    if (byEights)
      DistancesByEights(red.data(), green.data(), blue.data(), k, a, distances_.data());
    else
#endif
      for (std::size_t b = 0; b < k; ++b)
        distances_[b] = SquaredDistance(red[a], green[a], blue[a], red[b], green[b], blue[b]);
    Neighbourhood& n = neighbourhoods_[a];
    // Any `listed` distinct entries bound the nearest `listed` by the farthest of them, so
    // only the entries within it are ordered (selecting among every entry cost most of a
    // round at 256 entries); the pairs are distinct, so the nearest and their order are the
    // same. The entries of the last round's neighbourhood stand close, and in the first
    // round those of the entry before: the octree lists its leaves branch by branch.
    float bound = std::numeric_limits<float>::infinity();
    const Neighbourhood* earlier = known ? &n : a > 0 ? &neighbourhoods_[a - 1] : nullptr;
    others_.clear();
    if (earlier && listed == kCandidates) {
      // Those entries first, in their order, which the moves seldom change: the ordering
      // below then has little to do.
      bound = 0;
      for (std::size_t slot = 0; slot < kCandidates; ++slot) {
        const std::size_t c = std::size_t(earlier->index[slot / 4][slot % 4]);
        bound = std::max(bound, distances_[c]);
        others_.push_back(DistanceAndIndex(distances_[c], c));
      }
      for (std::size_t slot = 0; slot < kCandidates; ++slot)
        distances_[std::size_t(earlier->index[slot / 4][slot % 4])] =
            std::numeric_limits<float>::infinity();
    }
    ListWithin(bound);
    OrderNearest(listed);
    for (std::size_t slot = 0; slot < kCandidates; ++slot) {
      const std::uint32_t c = std::uint32_t(others_[std::min(slot, listed - 1)]);
      n.red[slot / 4][slot % 4] = red[c];
      n.green[slot / 4][slot % 4] = green[c];
      n.blue[slot / 4][slot % 4] = blue[c];
      n.index[slot / 4][slot % 4] = std::int32_t(c);
    }
  }
}

}  // namespace kanvista::kmeans_lanes
