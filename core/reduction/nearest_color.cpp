#include "core/reduction/nearest_color.h"

#include <algorithm>
#include <array>

namespace kanvista {
namespace {

int Square(int v) { return v * v; }

}  // namespace

NearestColorFinder::NearestColorFinder(std::vector<ColorValue> palette)
    : coarse_(std::size_t(1) << (3 * kCoarseBits), 0), fine_(std::size_t(1) << (3 * kFineBits), 0) {
  groups_.reserve(1024);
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
}

void NearestColorFinder::List(const Group* from, std::size_t count, int lowRed, int lowGreen,
                              int lowBlue, int side, bool exact) {
  // Four candidates at a time; a group's spare lanes repeat a candidate, which leaves the
  // bound as it is and is listed once. Squared distances below 2^18 are exact in a float.
  const int top = side - 1;
  const float loR = float(lowRed), loG = float(lowGreen), loB = float(lowBlue);
  const float hiR = loR + float(top), hiG = loG + float(top), hiB = loB + float(top);
  const std::size_t groups = (count + 3) / 4;
  const auto larger = [](Float4 a, Float4 b) { return a > b ? a : b; };
  Float4 bound = {3e5f, 3e5f, 3e5f, 3e5f};
  for (std::size_t i = 0; i < groups; ++i) {
    const Group& g = from[i];
    const Float4 r = larger(g.red - loR, hiR - g.red), gr = larger(g.green - loG, hiG - g.green),
                 b = larger(g.blue - loB, hiB - g.blue);
    const Float4 far = r * r + gr * gr + b * b;
    bound = far < bound ? far : bound;
  }
  const float least = std::min(std::min(bound[0], bound[1]), std::min(bound[2], bound[3]));
  const Float4 zero = {0, 0, 0, 0};
  scratch_.clear();
  for (std::size_t i = 0; i < groups; ++i) {
    const Group& g = from[i];
    const Float4 r = larger(larger(loR - g.red, g.red - hiR), zero),
                 gr = larger(larger(loG - g.green, g.green - hiG), zero),
                 b = larger(larger(loB - g.blue, g.blue - hiB), zero);
    const Float4 near = r * r + gr * gr + b * b;
    const Int4 within = near <= least;
    const std::size_t lanes = std::min<std::size_t>(4, count - 4 * i);
    for (std::size_t lane = 0; lane < lanes; ++lane)
      if (within[lane])
        scratch_.push_back({std::uint8_t(g.red[lane]), std::uint8_t(g.green[lane]),
                            std::uint8_t(g.blue[lane]), std::uint8_t(g.index[lane])});
  }
  if (!exact || scratch_.size() < 2) return;
  // A candidate that another one beats at every colour of the cell is never nearest there.
  // Which of two entries is nearer is decided by the side of the plane halfway between them,
  // so one beats the other all over the box when it does at the corner that leans most to
  // the other: per channel the low end where its own value is the higher, else the high end.
  // The bound above keeps every entry within the cell's reach; this keeps only those whose
  // region the cell actually crosses, and so makes many more cells of one entry.
  const int low[3] = {lowRed, lowGreen, lowBlue};
  const auto beats = [&](const Candidate& e, const Candidate& j) {
    const int ev[3] = {e.red, e.green, e.blue}, jv[3] = {j.red, j.green, j.blue};
    // d(x, e) - d(x, j) = sum over channels of e^2 - j^2 - 2 x (e - j), at its largest.
    int most = 0;
    for (int c = 0; c < 3; ++c) {
      const int d = ev[c] - jv[c];
      const int x = d > 0 ? low[c] : low[c] + top;
      most += d * (ev[c] + jv[c] - 2 * x);
    }
    return most < 0 || (most == 0 && e.index < j.index);
  };
  std::size_t kept = 0;
  const std::size_t listed = scratch_.size();
  std::array<bool, 256> beaten{};
  for (std::size_t j = 0; j < listed; ++j)
    for (std::size_t e = 0; e < listed; ++e)
      if (e != j && !beaten[e] && beats(scratch_[e], scratch_[j])) {
        beaten[j] = true;
        break;
      }
  for (std::size_t j = 0; j < listed; ++j)
    if (!beaten[j]) scratch_[kept++] = scratch_[j];
  scratch_.resize(kept);
}

void NearestColorFinder::Pack(std::vector<Group>& to) const {
  const std::size_t count = scratch_.size();
  for (std::size_t i = 0; i < count; i += 4) {
    Group group;
    for (std::size_t lane = 0; lane < 4; ++lane) {
      const Candidate& c = scratch_[std::min(i + lane, count - 1)];
      group.red[lane] = c.red;
      group.green[lane] = c.green;
      group.blue[lane] = c.blue;
      group.index[lane] = c.index;
    }
    to.push_back(group);
  }
}

std::uint32_t NearestColorFinder::Store() {
  const std::size_t count = scratch_.size();
  if (count == 1) return (std::uint32_t(scratch_[0].index) << kCountBits) | 1;
  const std::size_t first = groups_.size();
  Pack(groups_);
  return (std::uint32_t(first) << kCountBits) | std::uint32_t(count);
}

void NearestColorFinder::ListCoarse(std::size_t cell) {
  constexpr int kMask = (1 << kCoarseBits) - 1;
  constexpr int kSide = 1 << kCoarseShift;
  // Shorter coarse lists make the fine ones cheaper; the pairs a coarse cell of a large
  // palette compares cost more than that saves (measured on photographs at 256 colours).
  List(allGroups_.data(), palette_.size(), int(cell >> (2 * kCoarseBits)) * kSide,
       int((cell >> kCoarseBits) & kMask) * kSide, int(cell & kMask) * kSide, kSide,
       palette_.size() <= kExactCoarseUpTo);
  coarse_[cell] = Store();
}

std::uint32_t NearestColorFinder::ListFine(std::size_t cell) {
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
  if (count == 1 || groups_.size() + count / 4 + 1 > kMaxGroups) {
    fine_[cell] = coarse;
  } else {
    // Store adds to groups_ only after the listing has read the coarse cell's groups.
    List(groups_.data() + (coarse >> kCountBits), count, lowRed, lowGreen, lowBlue, kSide, true);
    fine_[cell] = Store();
  }
  return fine_[cell];
}

int NearestColorFinder::Nearest(std::uint32_t list, int red, int green, int blue) const {
  const Group* group = groups_.data() + (list >> kCountBits);
  const Group* end = group + ((list & kCountMask) + 3) / 4;
  // Distance and index in one key: the smallest key is the nearest entry, and of equal
  // distances the lowest index. A squared distance is below 2^18 and exact in a float.
  const float r = float(red), g = float(green), b = float(blue);
  Int4 best = {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
  for (; group != end; ++group) {
    const Float4 dr = r - group->red, dg = g - group->green, db = b - group->blue;
    const Float4 distance = dr * dr + dg * dg + db * db;
    const Int4 key = (__builtin_convertvector(distance, Int4) << 8) | group->index;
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
  // The answers for recent colours, by a hash of the colour: a photograph repeats most of
  // its colours, many of them rows apart, and 2^16 answers (256 KiB) keep enough of them to
  // map 10 to 30 % faster than 2^12 did. An entry holds colour << 8 | index, colour + 1 so
  // that 0 is empty.
  constexpr int kCacheBits = 16;
  std::vector<std::uint32_t> cache(std::size_t(1) << kCacheBits, 0);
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
