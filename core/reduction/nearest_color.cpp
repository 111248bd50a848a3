#include "core/reduction/nearest_color.h"

#include <xmmintrin.h>

#include <algorithm>
#include <array>

namespace kanvista {
namespace {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));

int Square(int v) { return v * v; }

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
