#include "core/reduction/nearest_color.h"

#include <algorithm>

namespace kanvista {
namespace {

int Square(int v) { return v * v; }

// Squared distances from `value` to the nearest and the farthest point of [low, high].
int NearDistance(int value, int low, int high) {
  return Square(std::max({low - value, value - high, 0}));
}
int FarDistance(int value, int low, int high) {
  return Square(std::max(value - low, high - value));
}

}  // namespace

NearestColorFinder::NearestColorFinder(std::vector<ColorValue> palette)
    : coarse_(std::size_t(1) << (3 * kCoarseBits), 0),
      coarseCandidates_(std::size_t(1) << (3 * kCoarseBits)),
      fine_(std::size_t(1) << (3 * kFineBits), 0) {
  groups_.reserve(1024);
  Reset(std::move(palette));
}

void NearestColorFinder::Reset(std::vector<ColorValue> palette) {
  palette_ = std::move(palette);
  greyRamp_ = palette_.size() == 256;
  for (std::size_t v = 0; v < palette_.size() && greyRamp_; ++v)
    greyRamp_ = palette_[v] == MakeColor(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v));
  all_.clear();
  for (std::size_t i = 0; i < palette_.size(); ++i)
    all_.push_back(
        {RedOf(palette_[i]), GreenOf(palette_[i]), BlueOf(palette_[i]), std::uint8_t(i)});
  std::fill(coarse_.begin(), coarse_.end(), 0);
  for (const std::uint32_t cell : listedFine_) fine_[cell] = 0;
  listedFine_.clear();
  candidates_.clear();
  groups_.clear();
}

void NearestColorFinder::List(const Candidate* from, std::size_t count, int lowRed, int lowGreen,
                              int lowBlue, int side) {
  const int top = side - 1;
  int bound = INT32_MAX;
  for (std::size_t i = 0; i < count; ++i) {
    const Candidate& c = from[i];
    bound = std::min(bound, FarDistance(c.red, lowRed, lowRed + top) +
                                FarDistance(c.green, lowGreen, lowGreen + top) +
                                FarDistance(c.blue, lowBlue, lowBlue + top));
  }
  scratch_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const Candidate c = from[i];
    if (NearDistance(c.red, lowRed, lowRed + top) +
            NearDistance(c.green, lowGreen, lowGreen + top) +
            NearDistance(c.blue, lowBlue, lowBlue + top) <=
        bound)
      scratch_.push_back(c);
  }
}

std::uint32_t NearestColorFinder::Store() {
  const std::size_t count = scratch_.size();
  if (count == 1) return (std::uint32_t(scratch_[0].index) << kCountBits) | 1;
  const std::size_t first = groups_.size();
  for (std::size_t i = 0; i < count; i += 4) {
    Group group;
    for (std::size_t lane = 0; lane < 4; ++lane) {
      const Candidate& c = scratch_[std::min(i + lane, count - 1)];
      group.red[lane] = c.red;
      group.green[lane] = c.green;
      group.blue[lane] = c.blue;
      group.index[lane] = c.index;
    }
    groups_.push_back(group);
  }
  return (std::uint32_t(first) << kCountBits) | std::uint32_t(count);
}

void NearestColorFinder::ListCoarse(std::size_t cell) {
  constexpr int kMask = (1 << kCoarseBits) - 1;
  constexpr int kSide = 1 << kCoarseShift;
  List(all_.data(), all_.size(), int(cell >> (2 * kCoarseBits)) * kSide,
       int((cell >> kCoarseBits) & kMask) * kSide, int(cell & kMask) * kSide, kSide);
  coarseCandidates_[cell] = {std::uint32_t(candidates_.size()), std::uint32_t(scratch_.size())};
  candidates_.insert(candidates_.end(), scratch_.begin(), scratch_.end());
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
  const auto [start, count] = coarseCandidates_[coarseCell];
  listedFine_.push_back(std::uint32_t(cell));
  if (count == 1 || groups_.size() + count / 4 + 1 > kMaxGroups) {
    fine_[cell] = coarse_[coarseCell];
  } else {
    List(candidates_.data() + start, count, lowRed, lowGreen, lowBlue, kSide);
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
  return int(std::min(std::min(best[0], best[1]), std::min(best[2], best[3])) & 0xFF);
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
