#include "core/reduction/nearest_color.h"

#include <immintrin.h>

#include <algorithm>
#include <array>

namespace kanvista {
namespace {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));

int Square(int v) { return v * v; }

// The lanes set in each byte, lowest first.
constexpr auto kSetLanes = [] {
  std::array<std::array<std::uint8_t, 8>, 256> lanes{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    int n = 0;
    for (std::uint8_t lane = 0; lane < 8; ++lane)
      if (mask & (1u << lane)) lanes[mask][std::size_t(n++)] = lane;
  }
  return lanes;
}();

// Four lanes of a group's channel from `lane` on.
template <typename Vector, typename Value>
Vector Lanes(const Value* lane) {
  static_assert(sizeof(Vector) == 16);
  Vector v;
  __builtin_memcpy(&v, lane, sizeof v);
  return v;
}

}  // namespace

NearestColorFinder::NearestColorFinder(std::vector<ColorValue> palette, Instructions instructions)
    : avx2_(instructions == Instructions::Best && __builtin_cpu_supports("avx2")),
      coarse_(std::size_t(1) << (3 * kCoarseBits), 0),
      fine_(std::size_t(1) << (3 * kFineBits), 0) {
  // 64 KiB, below the size the allocator maps afresh (and faults in) for every finder.
  groups_.reserve(512);
  nearGroups_.reserve(512);
  Reset(std::move(palette));
}

void NearestColorFinder::Reset(std::vector<ColorValue> palette) {
  palette_ = std::move(palette);
  greyRamp_ = palette_.size() == 256;
  for (std::size_t v = 0; v < palette_.size() && greyRamp_; ++v)
    greyRamp_ = palette_[v] == MakeColor(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v));
  scratch_.clear();
  for (std::size_t i = 0; i < palette_.size(); ++i)
    scratch_.push_back(
        {RedOf(palette_[i]), GreenOf(palette_[i]), BlueOf(palette_[i]), std::uint8_t(i)});
  allGroups_.clear();
  Pack(allGroups_);
  std::fill(coarse_.begin(), coarse_.end(), 0);
  for (const std::uint32_t cell : listedFine_) fine_[cell] = 0;
  listedFine_.clear();
  groups_.clear();
  nearGroups_.clear();
  // Mapping a photograph lists up to about 17 groups an entry at 32 colours, which the
  // constructor's room holds, and up to 26 at 128 and 256; growing to those a doubling at a
  // time copied some 1.5 MB.
  if (palette_.size() > 32) {
    groups_.reserve(std::min(kMaxGroups, 32 * palette_.size()));
    nearGroups_.reserve(groups_.capacity());
  }
  const std::vector<Candidate> all = std::move(scratch_);
  for (const Candidate& entry : all) {
    scratch_.assign(1, entry);
    Pack(groups_, &nearGroups_);
  }
}

namespace {

// The lanes of the first `count` candidates of `from` that may be nearest to some colour of
// the box [low, low + top] on each channel, as bits: those no farther from the box than the
// least farthest distance of any candidate to it. A group's spare lanes repeat a candidate,
// which leaves the bound as it is. Squared distances below 2^18 are exact in a float.
template <typename Group>
std::array<std::uint64_t, 4> WithinReach(const Group* from, std::size_t count, const int low[3],
                                         int top) {
  const float loR = float(low[0]), loG = float(low[1]), loB = float(low[2]);
  const float hiR = loR + float(top), hiG = loG + float(top), hiB = loB + float(top);
  const std::size_t quads = (count + 3) / 4;
  const auto larger = [](Float4 a, Float4 b) { return a > b ? a : b; };
  Float4 bound = {3e5f, 3e5f, 3e5f, 3e5f};
  for (std::size_t i = 0; i < quads; ++i) {
    const Group& g = from[i / 2];
    const std::size_t at = i % 2 * 4;
    const Float4 red = Lanes<Float4>(g.red + at), green = Lanes<Float4>(g.green + at),
                 blue = Lanes<Float4>(g.blue + at);
    const Float4 r = larger(red - loR, hiR - red), gr = larger(green - loG, hiG - green),
                 b = larger(blue - loB, hiB - blue);
    const Float4 far = r * r + gr * gr + b * b;
    bound = far < bound ? far : bound;
  }
  const float least = std::min(std::min(bound[0], bound[1]), std::min(bound[2], bound[3]));
  const Float4 zero = {0, 0, 0, 0};
  std::array<std::uint64_t, 4> within{};
  for (std::size_t i = 0; i < quads; ++i) {
    const Group& g = from[i / 2];
    const std::size_t at = i % 2 * 4;
    const Float4 red = Lanes<Float4>(g.red + at), green = Lanes<Float4>(g.green + at),
                 blue = Lanes<Float4>(g.blue + at);
    const Float4 r = larger(larger(loR - red, red - hiR), zero),
                 gr = larger(larger(loG - green, green - hiG), zero),
                 b = larger(larger(loB - blue, blue - hiB), zero);
    const Float4 near = r * r + gr * gr + b * b;
    within[i / 16] |= std::uint64_t(_mm_movemask_ps(__m128(near <= least))) << (i % 16 * 4);
  }
  if (count % 64 != 0) within[count / 64] &= (std::uint64_t(1) << (count % 64)) - 1;
  return within;
}

}  // namespace

void NearestColorFinder::List(const Group* from, std::size_t count, int lowRed, int lowGreen,
                              int lowBlue, int side, std::size_t exactAbove) {
  const int top = side - 1;
  const int low[3] = {lowRed, lowGreen, lowBlue};
  const std::array<std::uint64_t, 4> within = WithinReach(from, count, low, top);
  const std::size_t quads = (count + 3) / 4;
  scratch_.clear();
  for (std::size_t word = 0; word < quads / 16 + 1 && word < 4; ++word)
    for (std::uint64_t bits = within[word]; bits != 0; bits &= bits - 1) {
      const std::size_t lane = 64 * word + std::size_t(__builtin_ctzll(bits));
      const Group& g = from[lane / 8];
      const std::size_t at = lane % 8;
      scratch_.push_back({std::uint8_t(g.red[at]), std::uint8_t(g.green[at]),
                          std::uint8_t(g.blue[at]), std::uint8_t(g.index[at])});
    }
  if (scratch_.size() <= exactAbove) return;
  // A candidate that another one beats at every colour of the cell is never nearest there.
  // Which of two entries is nearer is decided by the side of the plane halfway between them,
  // so one beats the other all over the box when it does at the corner that leans most to
  // the other: per channel the low end where its own value is the higher, else the high end.
  // The bound above keeps every entry within the cell's reach; this keeps only those whose
  // region the cell actually crosses, and so makes many more cells of one entry.
  //
  // With u = e - low and v = j - low, d(x, e) - d(x, j) at that corner is, summed over the
  // channels, u^2 - v^2 + 2 top max(v - u, 0); four e at a time against one j.
  const std::size_t listed = scratch_.size();
  const std::size_t fours = (listed + 3) / 4;
  // Spare lanes lie so far that they beat nothing.
  alignas(16) std::int32_t ur[260], ug[260], ub[260], uu[260], index[260];
  for (std::size_t e = 0; e < 4 * fours; ++e) {
    const Candidate& c = scratch_[std::min(e, listed - 1)];
    const int r = c.red - lowRed, g = c.green - lowGreen, b = c.blue - lowBlue;
    ur[e] = r;
    ug[e] = g;
    ub[e] = b;
    uu[e] = e < listed ? r * r + g * g + b * b : 1 << 24;
    index[e] = c.index;
  }
  const Int4 zero4 = {0, 0, 0, 0};
  const auto positive = [&](Int4 v) { return v > zero4 ? v : zero4; };
  std::size_t kept = 0;
  for (std::size_t j = 0; j < listed; ++j) {
    const int vr = ur[j], vg = ug[j], vb = ub[j], vv = uu[j], jIndex = index[j];
    bool beaten = false;
    for (std::size_t q = 0; q < 4 * fours && !beaten; q += 4) {
      const Int4 most =
          Lanes<Int4>(uu + q) - vv +
          2 * top *
              (positive(vr - Lanes<Int4>(ur + q)) + positive(vg - Lanes<Int4>(ug + q)) +
               positive(vb - Lanes<Int4>(ub + q)));
      const Int4 beat = (most < 0) | ((most == 0) & (Lanes<Int4>(index + q) < jIndex));
      beaten = (beat[0] | beat[1] | beat[2] | beat[3]) != 0;
    }
    if (!beaten) scratch_[kept++] = scratch_[j];
  }
  scratch_.resize(kept);
}

namespace {

// Candidates by channel, up to a palette's worth and eight spare lanes.
struct Staged {
  alignas(32) float red[264];
  alignas(32) float green[264];
  alignas(32) float blue[264];
  alignas(32) std::int32_t index[264];
};

// Lanes `count` to `count` + 7 of `s` as its last candidate.
__attribute__((target("avx2"), always_inline)) inline void PadAvx2(Staged& s, std::size_t count) {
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
  const __m256 loR = _mm256_set1_ps(float(low[0])), loG = _mm256_set1_ps(float(low[1])),
               loB = _mm256_set1_ps(float(low[2]));
  const __m256 side = _mm256_set1_ps(float(top));
  const __m256 hiR = _mm256_add_ps(loR, side), hiG = _mm256_add_ps(loG, side),
               hiB = _mm256_add_ps(loB, side);
  const std::size_t groups = (count + 7) / 8;
  __m256 bound = _mm256_set1_ps(3e5f);
  for (std::size_t i = 0; i < groups; ++i) {
    const __m256 red = _mm256_load_ps(from[i].red), green = _mm256_load_ps(from[i].green),
                 blue = _mm256_load_ps(from[i].blue);
    const __m256 r = _mm256_max_ps(_mm256_sub_ps(red, loR), _mm256_sub_ps(hiR, red));
    const __m256 g = _mm256_max_ps(_mm256_sub_ps(green, loG), _mm256_sub_ps(hiG, green));
    const __m256 b = _mm256_max_ps(_mm256_sub_ps(blue, loB), _mm256_sub_ps(hiB, blue));
    const __m256 far =
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(r, r), _mm256_mul_ps(g, g)), _mm256_mul_ps(b, b));
    bound = _mm256_min_ps(bound, far);
  }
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
    const __m256 r =
        _mm256_max_ps(_mm256_max_ps(_mm256_sub_ps(loR, red), _mm256_sub_ps(red, hiR)), zero);
    const __m256 g =
        _mm256_max_ps(_mm256_max_ps(_mm256_sub_ps(loG, green), _mm256_sub_ps(green, hiG)), zero);
    const __m256 b =
        _mm256_max_ps(_mm256_max_ps(_mm256_sub_ps(loB, blue), _mm256_sub_ps(blue, hiB)), zero);
    const __m256 near =
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(r, r), _mm256_mul_ps(g, g)), _mm256_mul_ps(b, b));
    unsigned within = unsigned(_mm256_movemask_ps(_mm256_cmp_ps(near, bound, _CMP_LE_OQ)));
    if (i + 1 == groups) within &= lastLanes;
    const __m256i lanes = _mm256_cvtepu8_epi32(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kSetLanes[within].data())));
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
      const __m256i most = _mm256_add_epi32(
          _mm256_sub_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(uu + q)), vv),
          _mm256_mullo_epi32(twice, lean));
      const __m256i lower = _mm256_cmpgt_epi32(
          jIndex, _mm256_load_si256(reinterpret_cast<const __m256i*>(s.index + q)));
      const __m256i beat = _mm256_or_si256(_mm256_cmpgt_epi32(zero, most),
                                           _mm256_and_si256(_mm256_cmpeq_epi32(most, zero), lower));
      beaten = !_mm256_testz_si256(beat, beat);
    }
    if (beaten) continue;
    s.red[kept] = s.red[j];
    s.green[kept] = s.green[j];
    s.blue[kept] = s.blue[j];
    s.index[kept] = s.index[j];
    ++kept;
  }
  return kept;
}

// Eight channel values as 16-bit words.
__attribute__((target("avx2"), always_inline)) inline __m128i WordsAvx2(__m256 channel) {
  const __m256i whole = _mm256_cvttps_epi32(channel);
  return _mm_packus_epi32(_mm256_castsi256_si128(whole), _mm256_extracti128_si256(whole, 1));
}

}  // namespace

__attribute__((target("avx2"))) std::uint32_t NearestColorFinder::ListAvx2(
    const Group* from, std::size_t count, const int low[3], int side, std::size_t exactAbove) {
  Staged staged;
  std::size_t listed = GatherWithinReachAvx2(from, count, low, side - 1, staged);
  PadAvx2(staged, listed);
  if (listed > exactAbove) {
    listed = KeepUnbeatenAvx2(staged, listed, low, side - 1);
    PadAvx2(staged, listed);
  }
  if (listed == 1) return (std::uint32_t(staged.index[0]) << kCountBits) | 1;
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
    const __m128i indexWords =
        _mm_packus_epi32(_mm256_castsi256_si128(index), _mm256_extracti128_si256(index, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(words.index),
                     _mm_packus_epi16(indexWords, indexWords));
    groups_.push_back(group);
    nearGroups_.push_back(words);
  }
  return (std::uint32_t(first) << kCountBits) | std::uint32_t(listed);
}

void NearestColorFinder::Pack(std::vector<Group>& to, std::vector<NearGroup>* near) const {
  const std::size_t count = scratch_.size();
  for (std::size_t i = 0; i < count; i += 8) {
    Group group;
    NearGroup words;
    for (std::size_t lane = 0; lane < 8; ++lane) {
      const Candidate& c = scratch_[std::min(i + lane, count - 1)];
      group.red[lane] = c.red;
      group.green[lane] = c.green;
      group.blue[lane] = c.blue;
      group.index[lane] = c.index;
      words.red[lane] = c.red;
      words.green[lane] = c.green;
      words.blue[lane] = c.blue;
      words.index[lane] = c.index;
    }
    to.push_back(group);
    if (near != nullptr) near->push_back(words);
  }
}

std::uint32_t NearestColorFinder::Store() {
  const std::size_t count = scratch_.size();
  if (count == 1) return (std::uint32_t(scratch_[0].index) << kCountBits) | 1;
  const std::size_t first = groups_.size();
  Pack(groups_, &nearGroups_);
  return (std::uint32_t(first) << kCountBits) | std::uint32_t(count);
}

void NearestColorFinder::ListCoarse(std::size_t cell) {
  constexpr int kMask = (1 << kCoarseBits) - 1;
  constexpr int kSide = 1 << kCoarseShift;
  // Shorter coarse lists make the fine ones cheaper; the pairs a coarse cell of a large
  // palette compares cost more than that saves (measured on photographs at 256 colours).
  const int low[3] = {int(cell >> (2 * kCoarseBits)) * kSide,
                      int((cell >> kCoarseBits) & kMask) * kSide, int(cell & kMask) * kSide};
  const std::size_t exactAbove = palette_.size() <= kExactCoarseUpTo ? 1 : SIZE_MAX;
  if (avx2_) {
    coarse_[cell] = ListAvx2(allGroups_.data(), palette_.size(), low, kSide, exactAbove);
    return;
  }
  List(allGroups_.data(), palette_.size(), low[0], low[1], low[2], kSide, exactAbove);
  coarse_[cell] = Store();
}

std::uint32_t NearestColorFinder::ListFine(std::size_t cell, std::uint32_t upTo) {
  constexpr int kMask = (1 << kFineBits) - 1;
  constexpr int kSide = 1 << kFineShift;
  const int lowRed = int(cell >> (2 * kFineBits)) * kSide;
  const int lowGreen = int((cell >> kFineBits) & kMask) * kSide;
  const int lowBlue = int(cell & kMask) * kSide;
  const std::size_t coarseCell = (std::size_t(lowRed >> kCoarseShift) << (2 * kCoarseBits)) |
                                 (std::size_t(lowGreen >> kCoarseShift) << kCoarseBits) |
                                 std::size_t(lowBlue >> kCoarseShift);
  if (coarse_[coarseCell] == 0) ListCoarse(coarseCell);
  const std::uint32_t coarse = coarse_[coarseCell];
  const std::uint32_t count = coarse & kCountMask;
  listedFine_.push_back(std::uint32_t(cell));
  if (count <= upTo || groups_.size() + count / 8 + 1 > kMaxGroups) {
    fine_[cell] = coarse;
  } else {
    // The listing adds to groups_ only after it has read the coarse cell's groups.
    const Group* from = groups_.data() + (coarse >> kCountBits);
    if (avx2_) {
      const int low[3] = {lowRed, lowGreen, lowBlue};
      fine_[cell] = ListAvx2(from, count, low, kSide, upTo);
    } else {
      List(from, count, lowRed, lowGreen, lowBlue, kSide, upTo);
      fine_[cell] = Store();
    }
  }
  return fine_[cell];
}

int NearestColorFinder::Nearest(std::uint32_t list, int red, int green, int blue) const {
  const Group* groups = groups_.data() + (list >> kCountBits);
  const std::size_t quads = ((list & kCountMask) + 3) / 4;
  // Distance and index in one key: the smallest key is the nearest entry, and of equal
  // distances the lowest index. A squared distance is below 2^18 and exact in a float.
  const float r = float(red), g = float(green), b = float(blue);
  Int4 best = {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
  for (std::size_t i = 0; i < quads; ++i) {
    const Group& group = groups[i / 2];
    const std::size_t at = i % 2 * 4;
    const Float4 dr = r - Lanes<Float4>(group.red + at), dg = g - Lanes<Float4>(group.green + at),
                 db = b - Lanes<Float4>(group.blue + at);
    const Float4 distance = dr * dr + dg * dg + db * db;
    const Int4 key = (__builtin_convertvector(distance, Int4) << 8) | Lanes<Int4>(group.index + at);
    best = best < key ? best : key;
  }
  // The least of the four lanes by two folds of the vector.
  const Int4 half = __builtin_shufflevector(best, best, 2, 3, 0, 1);
  best = best < half ? best : half;
  const Int4 quarter = __builtin_shufflevector(best, best, 1, 0, 3, 2);
  best = best < quarter ? best : quarter;
  return int(best[0] & 0xFF);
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

}  // namespace

__attribute__((target("avx2"))) int NearestColorFinder::NearestAvx2(std::uint32_t list, int red,
                                                                    int green, int blue) const {
  const Group* group = groups_.data() + (list >> kCountBits);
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

__attribute__((target("avx2,popcnt"))) void NearestColorFinder::MapAvx2(
    const std::uint8_t* rgb, std::size_t pixels, std::uint8_t* out, std::uint32_t* cache,
    std::uint32_t* misses, std::uint32_t* missColors) {
  // First every pixel's answer as the cache has it, and the pixels it had none for; then
  // those, whose count varies too much from pixel to pixel for a branch to guess it.
  std::size_t missed = 0;
  std::size_t i = 0;
  // Eight pixels at a time while a 32-byte load stays in the row.
  const __m256i toDwords = _mm256_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0);
  const __m256i toColors = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                            1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m256i lowBytes =
      _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8, 12, -1,
                       -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m256i firstOfLanes = _mm256_setr_epi32(0, 4, 0, 0, 0, 0, 0, 0);
  const __m256i one = _mm256_set1_epi32(1), golden = _mm256_set1_epi32(int(2654435761u));
  const __m256i eight = _mm256_set1_epi32(8);
  __m256i place = _mm256_setzero_si256();
  for (; i + 11 <= pixels; i += 8) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rgb + 3 * i));
    const __m256i color = _mm256_add_epi32(
        _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(bytes, toDwords), toColors), one);
    const __m256i slot = _mm256_srli_epi32(_mm256_mullo_epi32(color, golden), 32 - kCacheBits);
    alignas(32) std::uint32_t slots[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(slots), slot);
    const __m256i entry = _mm256_setr_epi32(
        int(cache[slots[0]]), int(cache[slots[1]]), int(cache[slots[2]]), int(cache[slots[3]]),
        int(cache[slots[4]]), int(cache[slots[5]]), int(cache[slots[6]]), int(cache[slots[7]]));
    const __m128i answers = _mm256_castsi256_si128(
        _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(entry, lowBytes), firstOfLanes));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), answers);
    const unsigned hit = unsigned(_mm256_movemask_ps(
        _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_srli_epi32(entry, 8), color))));
    const unsigned miss = ~hit & 0xFF;
    const __m256i lanes = _mm256_cvtepu8_epi32(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kSetLanes[miss].data())));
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
    misses[missed] = std::uint32_t(i);
    missColors[missed] = color;
    missed += (entry >> 8) != color;
  }
  const std::uint32_t* fine = fine_.data();
  const NearGroup* nearGroups = nearGroups_.data();
  const __m128i redWords = _mm_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1);
  const __m128i greenWords = _mm_setr_epi8(1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1);
  const __m128i blueWords = _mm_setr_epi8(2, -1, 2, -1, 2, -1, 2, -1, 2, -1, 2, -1, 2, -1, 2, -1);
  for (std::size_t m = 0; m < missed; ++m) {
    const std::uint32_t color = missColors[m];
    const std::uint32_t value = color - 1;
    const std::uint32_t cell = ((value << 7) & 0x7C00) | ((value >> 6) & 0x3E0) | (value >> 19);
    std::uint32_t list = fine[cell];
    if (__builtin_expect(list == 0, 0)) {
      // Any list of up to eight entries costs one group here, so a short coarse list needs
      // no fine one (at 32 colours most coarse lists are that short).
      list = ListFine(cell, 8);
      nearGroups = nearGroups_.data();
    }
    std::uint32_t index;
    if ((list & kCountMask) > 8) {
      index = std::uint32_t(
          NearestAvx2(list, int(RedOf(value)), int(GreenOf(value)), int(BlueOf(value))));
    } else {
      // Sums of squares that saturate 16 bits all compare as 65535, which only the
      // least can reach when every entry is that far.
      const NearGroup& near = nearGroups[list >> kCountBits];
      const __m128i pixel = _mm_cvtsi32_si128(int(value));
      const __m128i dRed =
          _mm_sub_epi16(_mm_shuffle_epi8(pixel, redWords),
                        _mm_load_si128(reinterpret_cast<const __m128i*>(near.red)));
      const __m128i dGreen =
          _mm_sub_epi16(_mm_shuffle_epi8(pixel, greenWords),
                        _mm_load_si128(reinterpret_cast<const __m128i*>(near.green)));
      const __m128i dBlue =
          _mm_sub_epi16(_mm_shuffle_epi8(pixel, blueWords),
                        _mm_load_si128(reinterpret_cast<const __m128i*>(near.blue)));
      const __m128i distance = _mm_adds_epu16(
          _mm_adds_epu16(_mm_mullo_epi16(dRed, dRed), _mm_mullo_epi16(dGreen, dGreen)),
          _mm_mullo_epi16(dBlue, dBlue));
      const unsigned least = unsigned(_mm_cvtsi128_si32(_mm_minpos_epu16(distance)));
      index = near.index[least >> 16];
      if (__builtin_expect((least & 0xFFFF) == 0xFFFF, 0))
        index = std::uint32_t(
            NearestAvx2(list, int(RedOf(value)), int(GreenOf(value)), int(BlueOf(value))));
    }
    cache[(color * 2654435761u) >> (32 - kCacheBits)] = (color << 8) | index;
    out[misses[m]] = std::uint8_t(index);
  }
}

__attribute__((target("avx2"))) int NearestColorFinder::FindDiffusedAvx2(int red, int green,
                                                                         int blue) {
  const std::size_t cell = (std::size_t(red >> kFineShift) << (2 * kFineBits)) |
                           (std::size_t(green >> kFineShift) << kFineBits) |
                           std::size_t(blue >> kFineShift);
  std::uint32_t list = fine_[cell];
  if (__builtin_expect(list == 0, 0)) list = ListFine(cell, 8);
  if (__builtin_expect((list & kCountMask) > 8, 0)) return NearestAvx2(list, red, green, blue);
  // Sums of squares that saturate 16 bits all compare as 65535, which only the least can
  // reach when every entry is that far.
  const NearGroup& near = nearGroups_[list >> kCountBits];
  const __m128i dRed = _mm_sub_epi16(_mm_set1_epi16(std::int16_t(red)),
                                     _mm_load_si128(reinterpret_cast<const __m128i*>(near.red)));
  const __m128i dGreen =
      _mm_sub_epi16(_mm_set1_epi16(std::int16_t(green)),
                    _mm_load_si128(reinterpret_cast<const __m128i*>(near.green)));
  const __m128i dBlue = _mm_sub_epi16(_mm_set1_epi16(std::int16_t(blue)),
                                      _mm_load_si128(reinterpret_cast<const __m128i*>(near.blue)));
  const __m128i distance =
      _mm_adds_epu16(_mm_adds_epu16(_mm_mullo_epi16(dRed, dRed), _mm_mullo_epi16(dGreen, dGreen)),
                     _mm_mullo_epi16(dBlue, dBlue));
  const unsigned least = unsigned(_mm_cvtsi128_si32(_mm_minpos_epu16(distance)));
  if (__builtin_expect((least & 0xFFFF) == 0xFFFF, 0)) return NearestAvx2(list, red, green, blue);
  return near.index[least >> 16];
}

int NearestColorBySearch(const std::vector<ColorValue>& palette, int red, int green, int blue) {
  int best = 0;
  int bestDistance = INT32_MAX;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int distance = Square(red - RedOf(palette[i])) + Square(green - GreenOf(palette[i])) +
                         Square(blue - BlueOf(palette[i]));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = int(i);
    }
  }
  return best;
}

void MapToNearest(const Raster& picture, NearestColorFinder& finder,
                  std::vector<std::uint8_t>& indexes) {
  indexes.resize(picture.PixelCount());
  std::uint8_t* out = indexes.data();
  if (finder.IsGreyRamp()) {
    for (int y = 0; y < picture.height; ++y) {
      const std::uint8_t* p = picture.Row(y);
      for (int x = 0; x < picture.width; ++x, p += 3)
        *out++ = std::uint8_t(finder.Find(p[0], p[1], p[2]));
    }
    return;
  }
  constexpr int kCacheBits = NearestColorFinder::kCacheBits;
  std::vector<std::uint32_t> cache(std::size_t(1) << kCacheBits, 0);
  if (finder.avx2_) {
    // Room for the eight lanes a step stores, whatever it counts.
    std::vector<std::uint32_t> misses(std::size_t(picture.width) + 8);
    std::vector<std::uint32_t> missColors(misses.size());
    for (int y = 0; y < picture.height; ++y)
      finder.MapAvx2(picture.Row(y), std::size_t(picture.width),
                     out + std::size_t(y) * std::size_t(picture.width), cache.data(), misses.data(),
                     missColors.data());
    return;
  }
  // The answers for recent colours, by a hash of the colour: a photograph repeats most of
  // its colours, many of them rows apart, and 2^16 answers (256 KiB) keep enough of them to
  // map 10 to 30 % faster than 2^12 did. An entry holds colour << 8 | index, colour + 1 so
  // that 0 is empty.
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* p = picture.Row(y);
    for (int x = 0; x < picture.width; ++x, p += 3) {
      const std::uint32_t color = MakeColor(p[0], p[1], p[2]) + 1;
      std::uint32_t& entry = cache[(color * 2654435761u) >> (32 - kCacheBits)];
      if ((entry >> 8) != color)
        entry = (color << 8) | std::uint32_t(finder.Find(p[0], p[1], p[2]));
      *out++ = std::uint8_t(entry);
    }
  }
}

}  // namespace kanvista
