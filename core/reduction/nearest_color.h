#pragma once

#include <cstdint>
#include <vector>

#include "core/base/color.h"
#include "core/base/raster.h"

namespace kanvista {

// The nearest palette entry to a colour: the smallest Euclidean distance in RGB, and of
// equal distances the lowest index.
//
// The colour cube is cut into cells, coarse (32 units a side) and fine (8 units). The first
// query in a cell lists the entries that can be nearest to some colour of the cell: those
// no farther from the cell than the smallest farthest distance of any entry to it. Every
// colour of the cell has an entry within that distance, so all its nearest entries are on
// the list, and a query compares the list alone. A fine cell's list is drawn from its coarse
// cell's and keeps only the entries that some colour of the cell is nearest to (each of the
// others is beaten all over the cell by one entry), so that most fine cells end with a
// single entry.
//
// On a CPU with AVX2 the lists are compared eight entries at a time and the pixels of a row
// are looked up eight at a time; the answers are the same on any x86-64. Mapping a picture
// with AVX2, a fine cell keeps up to eight entries unsorted, as one group compares them all.
class NearestColorFinder {
 public:
  // The instructions a finder may use: those of every x86-64, or AVX2 too where the CPU has it.
  enum class Instructions { Baseline, Best };

  // `palette` holds 1 to 256 entries.
  explicit NearestColorFinder(std::vector<ColorValue> palette,
                              Instructions instructions = Instructions::Best);

  // Whether this finder compares with AVX2.
  bool UsesAvx2() const { return avx2_; }

  // Channels 0..255.
  int Find(int red, int green, int blue) {
    // Of the 256 greys in order the nearest is the one nearest the mean of the channels,
    // which is never halfway between two.
    if (greyRamp_) return (red + green + blue + 1) / 3;
    const std::size_t cell = (std::size_t(red >> kFineShift) << (2 * kFineBits)) |
                             (std::size_t(green >> kFineShift) << kFineBits) |
                             std::size_t(blue >> kFineShift);
    std::uint32_t list = fine_[cell];
    if (list == 0) list = ListFine(cell);
    const std::uint32_t count = list & kCountMask;
    if (count == 1) return int(list >> kCountBits);
    return avx2_ ? NearestAvx2(list, red, green, blue) : Nearest(list, red, green, blue);
  }

  // Find's answer where the finder uses AVX2 and the palette is not the grey ramp, for a
  // colour that seldom repeats (a diffused one): a list of up to eight entries is compared as
  // 16-bit words whatever its length, and a cell not listed yet keeps a short coarse list.
  int FindDiffusedAvx2(int red, int green, int blue);

  // Whether the palette is the 256 greys in order, whose answers need no lists.
  bool IsGreyRamp() const { return greyRamp_; }

  const std::vector<ColorValue>& Palette() const { return palette_; }

  // Starts over with another palette, keeping the memory of the cell tables.
  void Reset(std::vector<ColorValue> palette);

 private:
  friend void MapToNearest(const Raster& picture, NearestColorFinder& finder,
                           std::vector<std::uint8_t>& indexes);

  struct Candidate {
    std::uint8_t red, green, blue, index;
  };
  // Eight candidates by channel, a short list repeating its last one: compared four at a time
  // on any x86-64, all eight at once with AVX2.
  struct Group {
    alignas(32) float red[8];
    float green[8];
    float blue[8];
    std::int32_t index[8];
  };
  // The same eight candidates as 16-bit words, in one cache line.
  struct NearGroup {
    alignas(64) std::uint16_t red[8];
    std::uint16_t green[8];
    std::uint16_t blue[8];
    std::uint8_t index[8];
  };
  static constexpr int kCoarseBits = 3, kFineBits = 5;
  static constexpr int kCoarseShift = 8 - kCoarseBits, kFineShift = 8 - kFineBits;
  // A list is (first group << kCountBits) | count, 0 while not yet listed. The first groups
  // hold one entry each, in palette order, so that a list of one entry holds the entry's
  // index in place of its first group.
  static constexpr int kCountBits = 9;
  static constexpr std::uint32_t kCountMask = (1u << kCountBits) - 1;
  // Beyond this many groups, fine cells fall back to their coarse lists; it bounds the
  // memory (128 bytes a group) of a palette whose entries all crowd together.
  static constexpr std::size_t kMaxGroups = std::size_t(1) << 19;
  // Coarse lists keep only entries nearest somewhere in the cell up to this palette size.
  static constexpr std::size_t kExactCoarseUpTo = 64;

  // `upTo`: a list of at most this many entries, coarse or within reach, serves as it is.
  std::uint32_t ListFine(std::size_t cell, std::uint32_t upTo = 1);
  void ListCoarse(std::size_t cell);
  // Puts the candidates among `from` of the cell [low, low + side) on each channel into
  // scratch_; more than `exactAbove` of them, only those nearest to some colour of the cell.
  void List(const Group* from, std::size_t count, int lowRed, int lowGreen, int lowBlue, int side,
            std::size_t exactAbove);
  // List and Store in one with AVX2, without scratch_.
  std::uint32_t ListAvx2(const Group* from, std::size_t count, const int low[3], int side,
                         std::size_t exactAbove);
  // Appends scratch_ to `to` as groups.
  void Pack(std::vector<Group>& to, std::vector<NearGroup>* near = nullptr) const;
  // scratch_ as a list.
  std::uint32_t Store();
  int Nearest(std::uint32_t list, int red, int green, int blue) const;
  // The same with AVX2, for a CPU that has it.
  int NearestAvx2(std::uint32_t list, int red, int green, int blue) const;
  // `pixels` RGB pixels of `rgb` as their nearest entries, with AVX2. `cache` holds
  // 2^kCacheBits answers as MapToNearest keeps them; `misses` and `missColors` room for
  // pixels + 8 places each.
  void MapAvx2(const std::uint8_t* rgb, std::size_t pixels, std::uint8_t* out, std::uint32_t* cache,
               std::uint32_t* misses, std::uint32_t* missColors);
  static constexpr int kCacheBits = 16;

  std::vector<ColorValue> palette_;
  bool greyRamp_ = false;  // the palette is the 256 greys (v, v, v), v = 0..255
  bool avx2_ = false;
  std::vector<Group> allGroups_;  // the whole palette
  // A fine cell's list is drawn from its coarse cell's groups.
  std::vector<std::uint32_t> coarse_;
  std::vector<std::uint32_t> fine_;
  std::vector<Group> groups_;
  std::vector<NearGroup> nearGroups_;  // groups_ as words
  std::vector<Candidate> scratch_;
  std::vector<std::uint32_t> listedFine_;  // the fine cells to clear on Reset
};

// The same answer by comparing every entry; for checks.
int NearestColorBySearch(const std::vector<ColorValue>& palette, int red, int green, int blue);

// Every pixel of `picture` as the index of its nearest entry, row by row.
void MapToNearest(const Raster& picture, NearestColorFinder& finder,
                  std::vector<std::uint8_t>& indexes);

}  // namespace kanvista
