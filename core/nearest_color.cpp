/*
 * Finds the palette entry nearest to an RGB colour without comparing the whole palette for each
 * pixel. The colour cube is cut into coarse and fine cells, and a cell's list names the entries
 * that can be nearest to some colour in it. Fine lists are filtered from coarse ones, and coarse
 * ones from the whole palette. Lists share one pool, and each cell keeps a word with start and
 * count, where 0 marks a coarse cell not listed yet.
 */
#include "nearest_color.h"

#include <algorithm>

namespace kanvista {
namespace {

int Square(int v) { return v * v; }

// Squared distances from `value` to the nearest and the farthest point of [low, high].
int NearDistance(int value, int low, int high) {
  if (value < low) return Square(low - value);
  if (value > high) return Square(value - high);
  return 0;
}
int FarDistance(int value, int low, int high) {
  return std::max(Square(value - low), Square(value - high));
}

}  // namespace

// The index is kept in one byte, so the palette may hold at most 256 entries.
NearestColorFinder::NearestColorFinder(std::vector<ColorValue> palette)
    : palette_(std::move(palette)),
      coarse_(std::size_t(1) << (3 * kCoarseBits), 0),
      fine_(std::size_t(1) << (3 * kFineBits), 0) {
  all_.reserve(palette_.size());
  for (std::size_t i = 0; i < palette_.size(); ++i)
    all_.push_back({RedOf(palette_[i]), GreenOf(palette_[i]), BlueOf(palette_[i]),
                    std::uint8_t(i)});
  candidates_.reserve(4096);
}

// The bound is the smallest of the entries' farthest distances: one entry is at least that near to
// every colour in the cube, so an entry that starts beyond it can't win. For the cube 0 to 15,
// entry (8, 8, 8) gives 3 * 64 = 192; (30, 8, 8) is at least 15 * 15 = 225 away and is dropped.
std::uint32_t NearestColorFinder::List(const Candidate* from, std::size_t count, int lowRed,
                                       int lowGreen, int lowBlue, int side) {
  const int top = side - 1;
  int bound = INT32_MAX;
  for (std::size_t i = 0; i < count; ++i) {
    const Candidate& c = from[i];
    bound = std::min(bound, FarDistance(c.red, lowRed, lowRed + top) +
                                FarDistance(c.green, lowGreen, lowGreen + top) +
                                FarDistance(c.blue, lowBlue, lowBlue + top));
  }
  const std::size_t start = candidates_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Candidate c = from[i];
    // Entries exactly at the bound stay, because they may tie and have the lower index.
    if (NearDistance(c.red, lowRed, lowRed + top) +
            NearDistance(c.green, lowGreen, lowGreen + top) +
            NearDistance(c.blue, lowBlue, lowBlue + top) <=
        bound)
      candidates_.push_back(c);
  }
  const std::size_t listed = candidates_.size() - start;
  // A lone entry needs no place in the pool: its palette index takes the place of the start, so
  // such a word must not go to Nearest.
  if (listed == 1) {
    const std::uint32_t index = candidates_.back().index;
    candidates_.pop_back();
    return (index << kCountBits) | 1;
  }
  return std::uint32_t(start << kCountBits) | std::uint32_t(listed);
}

std::uint32_t NearestColorFinder::ListCoarse(std::size_t cell) {
  constexpr int kMask = (1 << kCoarseBits) - 1;
  constexpr int kSide = 1 << kCoarseShift;
  coarse_[cell] = List(all_.data(), all_.size(), int(cell >> (2 * kCoarseBits)) * kSide,
                       int((cell >> kCoarseBits) & kMask) * kSide, int(cell & kMask) * kSide,
                       kSide);
  return coarse_[cell];
}

std::uint32_t NearestColorFinder::ListFine(std::size_t cell) {
  constexpr int kMask = (1 << kFineBits) - 1;
  constexpr int kSide = 1 << kFineShift;
  const int lowRed = int(cell >> (2 * kFineBits)) * kSide;
  const int lowGreen = int((cell >> kFineBits) & kMask) * kSide;
  const int lowBlue = int(cell & kMask) * kSide;
  const std::size_t coarseCell =
      (std::size_t(lowRed >> kCoarseShift) << (2 * kCoarseBits)) |
      (std::size_t(lowGreen >> kCoarseShift) << kCoarseBits) | std::size_t(lowBlue >> kCoarseShift);
  std::uint32_t coarse = coarse_[coarseCell];
  if (coarse == 0) coarse = ListCoarse(coarseCell);
  const std::uint32_t count = coarse & kCountMask;
  // A coarse cell's only entry also wins in each fine cell inside it. When the pool is full, the
  // coarse list serves as it is: longer to search, but with the same result.
  if (count == 1 || candidates_.size() + count > kMaxCandidates) {
    fine_[cell] = coarse;
    return coarse;
  }
  // The coarse list may move as the fine one grows behind it; copy it first.
  Candidate from[256];
  std::copy_n(candidates_.begin() + std::ptrdiff_t(coarse >> kCountBits), count, from);
  fine_[cell] = List(from, count, lowRed, lowGreen, lowBlue, kSide);
  return fine_[cell];
}

int NearestColorFinder::Nearest(std::uint32_t list, int red, int green, int blue) const {
  const Candidate* c = candidates_.data() + (list >> kCountBits);
  const Candidate* end = c + (list & kCountMask);
  // Distance and index in one key: the smallest key is the nearest entry, and of equal
  // distances the lowest index. A squared distance is below 2^18.
  std::uint32_t best = UINT32_MAX;
  for (; c != end; ++c) {
    const int distance = Square(red - c->red) + Square(green - c->green) + Square(blue - c->blue);
    // At distance 300, indexes 7 and 2 give the keys 76807 and 76802, so 2 wins.
    best = std::min(best, (std::uint32_t(distance) << 8) | c->index);
  }
  return int(best & 0xFF);
}

int NearestColorBySearch(const std::vector<ColorValue>& palette, int red, int green, int blue) {
  int best = 0;
  int bestDistance = INT32_MAX;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int distance = Square(red - RedOf(palette[i])) + Square(green - GreenOf(palette[i])) +
                         Square(blue - BlueOf(palette[i]));
    // The strict comparison keeps the lowest index among equals, as Nearest does. An empty palette
    // gives 0.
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
  ColorValue last = 0;
  // Looks up the starting value of last beforehand, so the loop calls Find only when the colour
  // changes from one pixel to the next.
  std::uint8_t lastIndex = std::uint8_t(finder.Find(0, 0, 0));
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* p = picture.Row(y);
    for (int x = 0; x < picture.width; ++x, p += 3) {
      const ColorValue color = MakeColor(p[0], p[1], p[2]);
      if (color != last) {
        last = color;
        lastIndex = std::uint8_t(finder.Find(p[0], p[1], p[2]));
      }
      *out++ = lastIndex;
    }
  }
}

}  // namespace kanvista
