// The finder's paths for processors with AVX2: listing cells, comparing lists, and mapping a
// picture eight pixels at a time. The same answers as the paths every x86-64 runs.
#include "core/reduction/nearest_color.h"

#include <immintrin.h>

#include <array>
#include <cstdint>

namespace kanvista {
namespace {

// The lanes set in each byte, lowest first.
constexpr auto kSetLanes = [] {
  // The table starts zeroed, so the places after the last set lane stay 0. Mask 0b00100110 gives
  // {1, 2, 5, 0, 0, 0, 0, 0}: a permute by that row moves lanes 1, 2 and 5 to the front and fills
  // the rest with copies of lane 0, which the users below count out with a popcount.
  std::array<std::array<std::uint8_t, 8>, 256> lanes{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    int n = 0;
    for (std::uint8_t lane = 0; lane < 8; ++lane)
      if (mask & (1u << lane)) lanes[mask][std::size_t(n++)] = lane;
  }
  return lanes;
}();

// Candidates by channel, up to a palette's worth and eight spare lanes.
struct Staged {
  // Whole groups are read with aligned loads at multiples of eight, which need the 32-byte
  // alignment; packing and padding start at arbitrary places and so store unaligned.
  alignas(32) float red[264];
  alignas(32) float green[264];
  alignas(32) float blue[264];
  alignas(32) std::int32_t index[264];
};

// Lanes `count` to `count` + 7 of `s` as its last candidate.
__attribute__((target("avx2"), always_inline)) inline void PadAvx2(Staged& s, std::size_t count) {
  // Needs 1 <= count <= 256: it reads place count - 1 and writes up to place count + 7. A repeated
  // candidate has the same distance and index as the one it copies, so a search over whole groups
  // gives the same answer with it.
  _mm256_storeu_ps(s.red + count, _mm256_set1_ps(s.red[count - 1]));
  _mm256_storeu_ps(s.green + count, _mm256_set1_ps(s.green[count - 1]));
  _mm256_storeu_ps(s.blue + count, _mm256_set1_ps(s.blue[count - 1]));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(s.index + count),
                      _mm256_set1_epi32(s.index[count - 1]));
}

// WithinReach eight lanes at a time, the lanes kept packed into `s` in their order; returns
// how many.
template <typename Group>
__attribute__((target("avx2,popcnt"))) std::size_t GatherWithinReachAvx2(const Group* from,
                                                                         std::size_t count,
                                                                         const int low[3], int top,
                                                                         Staged& s) {
  // The box runs from low to low + top in each channel, both ends included, so a cell 8 wide comes
  // in with top = 7.
  const __m256 loR = _mm256_set1_ps(float(low[0])), loG = _mm256_set1_ps(float(low[1])),
               loB = _mm256_set1_ps(float(low[2]));
  const __m256 side = _mm256_set1_ps(float(top));
  const __m256 hiR = _mm256_add_ps(loR, side), hiG = _mm256_add_ps(loG, side),
               hiB = _mm256_add_ps(loB, side);
  const std::size_t groups = (count + 7) / 8;
  // Above 3 * 255 * 255 = 195075, the largest squared distance between two 8-bit colours, so any
  // candidate's own value replaces it.
  __m256 bound = _mm256_set1_ps(3e5f);
  for (std::size_t i = 0; i < groups; ++i) {
    const __m256 red = _mm256_load_ps(from[i].red), green = _mm256_load_ps(from[i].green),
                 blue = _mm256_load_ps(from[i].blue);
    // The distance to the farther side of the box in each channel. With sides 32 and 39, red 34
    // gives max(2, 5) = 5 and red 50 gives max(18, -11) = 18. The three squares added are the
    // farthest any colour of the box can lie from the candidate.
    const __m256 r = _mm256_max_ps(_mm256_sub_ps(red, loR), _mm256_sub_ps(hiR, red));
    const __m256 g = _mm256_max_ps(_mm256_sub_ps(green, loG), _mm256_sub_ps(hiG, green));
    const __m256 b = _mm256_max_ps(_mm256_sub_ps(blue, loB), _mm256_sub_ps(hiB, blue));
    const __m256 far =
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(r, r), _mm256_mul_ps(g, g)), _mm256_mul_ps(b, b));
    bound = _mm256_min_ps(bound, far);
  }
  // Swapping halves, then pairs, then neighbours, with a minimum after each, leaves the least of
  // the eight lanes in every lane, ready for the comparison below.
  bound = _mm256_min_ps(bound, _mm256_permute2f128_ps(bound, bound, 1));
  bound = _mm256_min_ps(bound, _mm256_permute_ps(bound, 0x4E));
  bound = _mm256_min_ps(bound, _mm256_permute_ps(bound, 0xB1));
  const __m256 zero = _mm256_setzero_ps();
  // The last group's spare lanes repeat a candidate that is listed already.
  const unsigned lastLanes = count % 8 == 0 ? 0xFF : (1u << (count % 8)) - 1;
  std::size_t listed = 0;
  for (std::size_t i = 0; i < groups; ++i) {
    const __m256 red = _mm256_load_ps(from[i].red), green = _mm256_load_ps(from[i].green),
                 blue = _mm256_load_ps(from[i].blue);
    // The distance to the nearer side, or 0 when the channel lies between the sides: with sides 32
    // and 39, red 50 gives 11 and red 34 gives 0.
    const __m256 r =
        _mm256_max_ps(_mm256_max_ps(_mm256_sub_ps(loR, red), _mm256_sub_ps(red, hiR)), zero);
    const __m256 g =
        _mm256_max_ps(_mm256_max_ps(_mm256_sub_ps(loG, green), _mm256_sub_ps(green, hiG)), zero);
    const __m256 b =
        _mm256_max_ps(_mm256_max_ps(_mm256_sub_ps(loB, blue), _mm256_sub_ps(blue, hiB)), zero);
    const __m256 near =
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(r, r), _mm256_mul_ps(g, g)), _mm256_mul_ps(b, b));
    // A candidate whose nearest approach exceeds the bound loses everywhere in the box to the one
    // that set the bound. That one always passes, its near being no more than its far, so a count
    // above 0 lists at least one. Equality stays in, as such a candidate can still tie.
    unsigned within = unsigned(_mm256_movemask_ps(_mm256_cmp_ps(near, bound, _CMP_LE_OQ)));
    // With 13 candidates the second group has 5 real lanes and the mask is 0x1F; without it the
    // repeats would be listed as further candidates.
    if (i + 1 == groups) within &= lastLanes;
    const __m256i lanes = _mm256_cvtepu8_epi32(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kSetLanes[within].data())));
    // All eight lanes are stored, but only the first popcount of them count; the next group or the
    // padding writes over the others. As listed is at most 8 * i here, the store stays inside the
    // arrays for up to 256 candidates.
    _mm256_storeu_ps(s.red + listed, _mm256_permutevar8x32_ps(red, lanes));
    _mm256_storeu_ps(s.green + listed, _mm256_permutevar8x32_ps(green, lanes));
    _mm256_storeu_ps(s.blue + listed, _mm256_permutevar8x32_ps(blue, lanes));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(s.index + listed),
        _mm256_permutevar8x32_epi32(
            _mm256_load_si256(reinterpret_cast<const __m256i*>(from[i].index)), lanes));
    listed += std::size_t(__builtin_popcount(within));
  }
  return listed;
}

// The pair tests of List on the `count` candidates of `s`, eight e at a time against one j;
// returns how many are kept, packed at the front in their order.
__attribute__((target("avx2"))) std::size_t KeepUnbeatenAvx2(Staged& s, std::size_t count,
                                                             const int low[3], int top) {
  // Offsets from the box's low corner, with uu the squared length of each offset. They are whole
  // numbers, so the tie test below is exact.
  alignas(32) std::int32_t ur[264], ug[264], ub[264], uu[264];
  const __m256i loR = _mm256_set1_epi32(low[0]), loG = _mm256_set1_epi32(low[1]),
                loB = _mm256_set1_epi32(low[2]);
  const __m256i ascending = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i far = _mm256_set1_epi32(1 << 24);
  for (std::size_t q = 0; q < count; q += 8) {
    const __m256i r = _mm256_sub_epi32(_mm256_cvttps_epi32(_mm256_load_ps(s.red + q)), loR);
    const __m256i g = _mm256_sub_epi32(_mm256_cvttps_epi32(_mm256_load_ps(s.green + q)), loG);
    const __m256i b = _mm256_sub_epi32(_mm256_cvttps_epi32(_mm256_load_ps(s.blue + q)), loB);
    const __m256i squares =
        _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(r, r), _mm256_mullo_epi32(g, g)),
                         _mm256_mullo_epi32(b, b));
    // Spare lanes lie so far that they beat nothing.
    const __m256i spare = _mm256_cmpgt_epi32(_mm256_add_epi32(ascending, _mm256_set1_epi32(int(q))),
                                             _mm256_set1_epi32(int(count) - 1));
    _mm256_store_si256(reinterpret_cast<__m256i*>(ur + q), r);
    _mm256_store_si256(reinterpret_cast<__m256i*>(ug + q), g);
    _mm256_store_si256(reinterpret_cast<__m256i*>(ub + q), b);
    // Squared offsets of 8-bit colours reach at most 195075, so 1 << 24 in a spare lane keeps its
    // `most` above zero.
    _mm256_store_si256(reinterpret_cast<__m256i*>(uu + q), _mm256_blendv_epi8(squares, far, spare));
  }
  const __m256i zero = _mm256_setzero_si256();
  const __m256i twice = _mm256_set1_epi32(2 * top);
  std::size_t kept = 0;
  for (std::size_t j = 0; j < count; ++j) {
    const __m256i vr = _mm256_set1_epi32(ur[j]), vg = _mm256_set1_epi32(ug[j]),
                  vb = _mm256_set1_epi32(ub[j]), vv = _mm256_set1_epi32(uu[j]),
                  jIndex = _mm256_set1_epi32(s.index[j]);
    bool beaten = false;
    for (std::size_t q = 0; q < count && !beaten; q += 8) {
      // For a colour at offset p, the squared distance to e less that to j is uu[e] - uu[j] + 2 *
      // p * (j - e), summed over the channels. It is largest with p at top where j exceeds e and
      // at 0 elsewhere, so only the positive differences count.
      const __m256i lean = _mm256_add_epi32(
          _mm256_add_epi32(
              _mm256_max_epi32(
                  _mm256_sub_epi32(vr, _mm256_load_si256(reinterpret_cast<const __m256i*>(ur + q))),
                  zero),
              _mm256_max_epi32(
                  _mm256_sub_epi32(vg, _mm256_load_si256(reinterpret_cast<const __m256i*>(ug + q))),
                  zero)),
          _mm256_max_epi32(
              _mm256_sub_epi32(vb, _mm256_load_si256(reinterpret_cast<const __m256i*>(ub + q))),
              zero));
      // The worst case for e over the whole box. In one channel with top 7, e at 2 and j at 20
      // give 4 - 400 + 14 * 18 = -144, so e is nearer everywhere; with j at 10 it is 4 - 100 + 14
      // * 8 = 16, so j wins at offset 7 and stays.
      const __m256i most = _mm256_add_epi32(
          _mm256_sub_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(uu + q)), vv),
          _mm256_mullo_epi32(twice, lean));
      const __m256i lower = _mm256_cmpgt_epi32(
          jIndex, _mm256_load_si256(reinterpret_cast<const __m256i*>(s.index + q)));
      // Below zero e is strictly nearer throughout; at zero the two tie at best for j, and the
      // lower index takes the tie. A candidate compared with itself gives zero with an equal
      // index, so it never drops itself.
      const __m256i beat = _mm256_or_si256(_mm256_cmpgt_epi32(zero, most),
                                           _mm256_and_si256(_mm256_cmpeq_epi32(most, zero), lower));
      beaten = !_mm256_testz_si256(beat, beat);
    }
    if (beaten) continue;
    // Packing in place is possible because the offsets stay where they were and places from j on
    // are untouched. Places before j take only indices of earlier candidates, so in a list with
    // ascending indices the tie test still sees them as lower.
    s.red[kept] = s.red[j];
    s.green[kept] = s.green[j];
    s.blue[kept] = s.blue[j];
    s.index[kept] = s.index[j];
    ++kept;
  }
  // At least one is kept when count is above 0: beating is transitive and nothing beats itself, so
  // some candidate is unbeaten. A dropped candidate may still drop others, since whatever beat it
  // beats them too.
  return kept;
}

// Eight channel values as 16-bit words.
__attribute__((target("avx2"), always_inline)) inline __m128i WordsAvx2(__m256 channel) {
  const __m256i whole = _mm256_cvttps_epi32(channel);
  // Packing the two 128-bit halves keeps the lanes in order; the 256-bit pack works within each
  // half and would interleave them.
  return _mm_packus_epi32(_mm256_castsi256_si128(whole), _mm256_extracti128_si256(whole, 1));
}

}  // namespace

// Lists the candidates that can be nearest somewhere in the cell at `low`, `side` units wide, and
// returns the list as one number: where it is above kCountBits, its length below. The pairwise
// test, whose cost grows with the square of the list, runs only on lists longer than exactAbove.
// Needs count above 0, as the padding reads the last listed candidate.
__attribute__((target("avx2"))) std::uint32_t NearestColorFinder::ListAvx2(
    const Group* from, std::size_t count, const int low[3], int side, std::size_t exactAbove) {
  Staged staged;
  std::size_t listed = GatherWithinReachAvx2(from, count, low, side - 1, staged);
  PadAvx2(staged, listed);
  if (listed > exactAbove) {
    listed = KeepUnbeatenAvx2(staged, listed, low, side - 1);
    // Dropped candidates still stand after the shorter list; padding again makes the spare lanes
    // repeat the last one kept.
    PadAvx2(staged, listed);
  }
  // A single candidate adds no group: its own index takes the place of the group number. MapAvx2
  // and FindDiffusedAvx2 use those bits as a group number for any count up to eight, so for a list
  // of this form they rely on the group numbered by an entry's index to answer with that entry.
  if (listed == 1) return (std::uint32_t(staged.index[0]) << kCountBits) | 1;
  // One number serves both vectors, so they must be equally long here and grow together below.
  const std::size_t first = groups_.size();
  for (std::size_t q = 0; q < listed; q += 8) {
    Group group;
    NearGroup words;
    const __m256 red = _mm256_load_ps(staged.red + q), green = _mm256_load_ps(staged.green + q),
                 blue = _mm256_load_ps(staged.blue + q);
    const __m256i index = _mm256_load_si256(reinterpret_cast<const __m256i*>(staged.index + q));
    _mm256_store_ps(group.red, red);
    _mm256_store_ps(group.green, green);
    _mm256_store_ps(group.blue, blue);
    _mm256_store_si256(reinterpret_cast<__m256i*>(group.index), index);
    _mm_store_si128(reinterpret_cast<__m128i*>(words.red), WordsAvx2(red));
    _mm_store_si128(reinterpret_cast<__m128i*>(words.green), WordsAvx2(green));
    _mm_store_si128(reinterpret_cast<__m128i*>(words.blue), WordsAvx2(blue));
    // Two narrowing packs take the indices from 32 bits to bytes; they saturate, so an index must
    // lie in 0..255 to come through unchanged.
    const __m128i indexWords =
        _mm_packus_epi32(_mm256_castsi256_si128(index), _mm256_extracti128_si256(index, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(words.index),
                     _mm_packus_epi16(indexWords, indexWords));
    groups_.push_back(group);
    nearGroups_.push_back(words);
  }
  // The length is at least 1, so a list is never 0, and the searches below can read 0 in fine_ as
  // a cell not listed yet. The length has to fit in kCountBits or it would run into the group
  // number.
  return (std::uint32_t(first) << kCountBits) | std::uint32_t(listed);
}

namespace {

using Float8 = float __attribute__((vector_size(32)));
using Int8 = std::int32_t __attribute__((vector_size(32)));

// Distance and index in one key per lane, as in Nearest, for the eight lanes of `g`.
template <typename Group>
__attribute__((target("avx2"), always_inline)) inline Int8 KeysAvx2(const Group& g, float red,
                                                                    float green, float blue) {
  Float8 red8, green8, blue8;
  Int8 index8;
  __builtin_memcpy(&red8, g.red, sizeof red8);
  __builtin_memcpy(&green8, g.green, sizeof green8);
  __builtin_memcpy(&blue8, g.blue, sizeof blue8);
  __builtin_memcpy(&index8, g.index, sizeof index8);
  const Float8 dr = red - red8, dg = green - green8, db = blue - blue8;
  const Float8 distance = dr * dr + dg * dg + db * db;
  // With 8-bit channels the key is at most 195075 * 256 + 255, which fits a signed 32-bit lane.
  // The distance decides first and the index breaks ties: distance 25 gives 6403 for entry 3 and
  // 6407 for entry 7, so entry 3 wins.
  return (__builtin_convertvector(distance, Int8) << 8) | index8;
}

// The index of the least key, by three folds of the vector.
__attribute__((target("avx2"), always_inline)) inline int LeastKeyIndexAvx2(Int8 best) {
  const Int8 half = __builtin_shufflevector(best, best, 4, 5, 6, 7, 0, 1, 2, 3);
  best = best < half ? best : half;
  const Int8 quarter = __builtin_shufflevector(best, best, 2, 3, 0, 1, 6, 7, 4, 5);
  best = best < quarter ? best : quarter;
  const Int8 eighth = __builtin_shufflevector(best, best, 1, 0, 3, 2, 5, 4, 7, 6);
  best = best < eighth ? best : eighth;
  return best[0] & 0xFF;
}

// The least of the eight sums of squares from the channels, each spread over eight 16-bit
// words, to a group's words: its lane above the low 16 bits, the sum in them. Sums that
// saturate 16 bits all compare as 65535, which only the least can reach when every entry
// is that far: the caller then compares exactly.
template <typename Words>
__attribute__((target("avx2"), always_inline)) inline unsigned LeastWordSumAvx2(const Words& near,
                                                                                __m128i red,
                                                                                __m128i green,
                                                                                __m128i blue) {
  // Differences lie in -255..255 and their squares reach at most 65025, so the low 16 bits of each
  // product, read as unsigned, are the whole square.
  const __m128i dRed =
      _mm_sub_epi16(red, _mm_load_si128(reinterpret_cast<const __m128i*>(near.red)));
  const __m128i dGreen =
      _mm_sub_epi16(green, _mm_load_si128(reinterpret_cast<const __m128i*>(near.green)));
  const __m128i dBlue =
      _mm_sub_epi16(blue, _mm_load_si128(reinterpret_cast<const __m128i*>(near.blue)));
  const __m128i distance =
      _mm_adds_epu16(_mm_adds_epu16(_mm_mullo_epi16(dRed, dRed), _mm_mullo_epi16(dGreen, dGreen)),
                     _mm_mullo_epi16(dBlue, dBlue));
  // The instruction puts the least word in bits 0 to 15 and its lane above it, the lowest lane on
  // a tie. Sums of 65, 20, 20 and larger ones give lane 1 and 20, or 65556. Ties therefore go to
  // the lower index only where a group's indices ascend.
  return unsigned(_mm_cvtsi128_si32(_mm_minpos_epu16(distance)));
}

}  // namespace

__attribute__((target("avx2"))) int NearestColorFinder::NearestAvx2(std::uint32_t list, int red,
                                                                    int green, int blue) const {
  const Group* group = groups_.data() + (list >> kCountBits);
  // The length is rounded up to whole groups, 13 entries to 2; the padded lanes of the last one
  // are searched too and change nothing.
  const Group* end = group + ((list & kCountMask) + 7) / 8;
  const float r = float(red), g = float(green), b = float(blue);
  Int8 best = {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX,
               INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
  for (; group != end; ++group) {
    const Int8 key = KeysAvx2(*group, r, g, b);
    best = best < key ? best : key;
  }
  return LeastKeyIndexAvx2(best);
}

// `misses` and `missColors` are scratch of `pixels` entries each. That is enough even though eight
// are stored at a time: missed never exceeds i, and the vector loop runs only while i + 8 is
// within the row. Cache entries hold a colour plus 1 above an 8-bit answer, so a zeroed entry
// matches no colour, not even black.
__attribute__((target("avx2,popcnt"))) void NearestColorFinder::MapAvx2(
    const std::uint8_t* rgb, std::size_t pixels, std::uint8_t* out, std::uint32_t* cache,
    std::uint32_t* misses, std::uint32_t* missColors) {
  // First every pixel's answer as the cache has it, and the pixels it had none for; then
  // those, whose count varies too much from pixel to pixel for a branch to guess it.
  std::size_t missed = 0;
  std::size_t i = 0;
  // Eight pixels at a time while a 32-byte load stays in the row.
  const __m256i toDwords = _mm256_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0);
  // The byte shuffle cannot cross 128-bit halves, so toDwords first brings pixels 0 to 3 into the
  // lower half and 4 to 7 into the upper. Each -1 clears the top byte, leaving red lowest, then
  // green, then blue.
  const __m256i toColors = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                            1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m256i lowBytes =
      _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8, 12, -1,
                       -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m256i firstOfLanes = _mm256_setr_epi32(0, 4, 0, 0, 0, 0, 0, 0);
  const __m256i one = _mm256_set1_epi32(1), golden = _mm256_set1_epi32(int(2654435761u));
  const __m256i eight = _mm256_set1_epi32(8);
  __m256i place = _mm256_setzero_si256();
  // The load takes 32 bytes and eleven pixels are 33, where ten would be only 30. A row of 16
  // pixels runs this once and leaves 8 to the loop below.
  for (; i + 11 <= pixels; i += 8) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rgb + 3 * i));
    const __m256i color = _mm256_add_epi32(
        _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(bytes, toDwords), toColors), one);
    // The scalar loop and the store after a search must compute the same slot, or cached answers
    // would not be found again.
    const __m256i slot = _mm256_srli_epi32(_mm256_mullo_epi32(color, golden), 32 - kCacheBits);
    alignas(32) std::uint32_t slots[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(slots), slot);
    const __m256i entry = _mm256_setr_epi32(
        int(cache[slots[0]]), int(cache[slots[1]]), int(cache[slots[2]]), int(cache[slots[3]]),
        int(cache[slots[4]]), int(cache[slots[5]]), int(cache[slots[6]]), int(cache[slots[7]]));
    const __m128i answers = _mm256_castsi256_si128(
        _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(entry, lowBytes), firstOfLanes));
    // Lanes that missed get another colour's answer for now; the last loop replaces it.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), answers);
    // White plus 1 is 1 << 24, which does not fit the entry's 24 bits, so white never hits and is
    // searched for each time.
    const unsigned hit = unsigned(_mm256_movemask_ps(
        _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_srli_epi32(entry, 8), color))));
    const unsigned miss = ~hit & 0xFF;
    const __m256i lanes = _mm256_cvtepu8_epi32(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kSetLanes[miss].data())));
    // The packed lane numbers serve twice: plus `place` they are pixel numbers, and as they stand
    // they pick the colours. At i = 16 with lanes 1 and 6 missing, 17 and 22 are written and
    // missed grows by 2.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(misses + missed),
                        _mm256_add_epi32(lanes, place));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(missColors + missed),
                        _mm256_permutevar8x32_epi32(color, lanes));
    missed += std::size_t(__builtin_popcount(miss));
    place = _mm256_add_epi32(place, eight);
  }
  for (; i < pixels; ++i) {
    const std::uint8_t* p = rgb + 3 * i;
    const std::uint32_t color = MakeColor(p[0], p[1], p[2]) + 1;
    const std::uint32_t entry = cache[(color * 2654435761u) >> (32 - kCacheBits)];
    out[i] = std::uint8_t(entry);
    // Written for every pixel but kept only when missed advances; after a hit the next pixel
    // writes over it.
    misses[missed] = std::uint32_t(i);
    missColors[missed] = color;
    missed += (entry >> 8) != color;
  }
  // This pointer is taken once, so ListFine may fill cells of fine_ but must not move its storage.
  // The groups do grow when a cell is listed, hence the fresh nearGroups after that call.
  const std::uint32_t* fine = fine_.data();
  const NearGroup* nearGroups = nearGroups_.data();
  const __m128i redWords = _mm_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1);
  const __m128i greenWords = _mm_setr_epi8(1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1);
  const __m128i blueWords = _mm_setr_epi8(2, -1, 2, -1, 2, -1, 2, -1, 2, -1, 2, -1, 2, -1, 2, -1);
  for (std::size_t m = 0; m < missed; ++m) {
    const std::uint32_t color = missColors[m];
    const std::uint32_t value = color - 1;
    // The top five bits of each channel, red highest: red 200, green 100, blue 50 give 25 * 1024 +
    // 12 * 32 + 6 = 25990. FindDiffusedAvx2 builds its index from kFineBits and kFineShift, and
    // both must name the same cell of fine_.
    const std::uint32_t cell = ((value << 7) & 0x7C00) | ((value >> 6) & 0x3E0) | (value >> 19);
    std::uint32_t list = fine[cell];
    if (__builtin_expect(list == 0, 0)) {
      // Any list of up to eight entries costs one group here, so a short coarse list needs
      // no fine one (at 32 colours most coarse lists are that short).
      list = ListFine(cell, 8);
      nearGroups = nearGroups_.data();
    }
    std::uint32_t index;
    // The word search covers one group of eight; longer lists need the loop over groups.
    if ((list & kCountMask) > 8) {
      index = std::uint32_t(
          NearestAvx2(list, int(RedOf(value)), int(GreenOf(value)), int(BlueOf(value))));
    } else {
      const NearGroup& near = nearGroups[list >> kCountBits];
      const __m128i pixel = _mm_cvtsi32_si128(int(value));
      const unsigned least =
          LeastWordSumAvx2(near, _mm_shuffle_epi8(pixel, redWords),
                           _mm_shuffle_epi8(pixel, greenWords), _mm_shuffle_epi8(pixel, blueWords));
      index = near.index[least >> 16];
      // A true sum of 130050 and one of 65535 look alike here, so the lane may be wrong and the
      // float keys decide.
      if (__builtin_expect((least & 0xFFFF) == 0xFFFF, 0))
        index = std::uint32_t(
            NearestAvx2(list, int(RedOf(value)), int(GreenOf(value)), int(BlueOf(value))));
    }
    // This may push out another colour of the same slot. The row's hits are unaffected, as they
    // were all written to `out` before the first search.
    cache[(color * 2654435761u) >> (32 - kCacheBits)] = (color << 8) | index;
    out[misses[m]] = std::uint8_t(index);
  }
}

// The same search for one colour, without the cache. Each channel must lie in 0..255, since the
// shifted values index fine_ with no clamping.
__attribute__((target("avx2"))) int NearestColorFinder::FindDiffusedAvx2(int red, int green,
                                                                         int blue) {
  const std::size_t cell = (std::size_t(red >> kFineShift) << (2 * kFineBits)) |
                           (std::size_t(green >> kFineShift) << kFineBits) |
                           std::size_t(blue >> kFineShift);
  std::uint32_t list = fine_[cell];
  if (__builtin_expect(list == 0, 0)) list = ListFine(cell, 8);
  if (__builtin_expect((list & kCountMask) > 8, 0)) return NearestAvx2(list, red, green, blue);
  // Bound only after ListFine has run, since adding groups can move the vector's storage.
  const NearGroup& near = nearGroups_[list >> kCountBits];
  const unsigned least =
      LeastWordSumAvx2(near, _mm_set1_epi16(std::int16_t(red)), _mm_set1_epi16(std::int16_t(green)),
                       _mm_set1_epi16(std::int16_t(blue)));
  if (__builtin_expect((least & 0xFFFF) == 0xFFFF, 0)) return NearestAvx2(list, red, green, blue);
  return near.index[least >> 16];
}

}  // namespace kanvista
