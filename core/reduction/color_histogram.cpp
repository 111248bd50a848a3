#include "core/reduction/color_histogram.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "core/reduction/bin_places.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kanvista {
namespace {

// Open addressing from a bin key to its sums; grows at half load so probes stay short.
class BinTable {
 public:
  BinTable() { Resize(1u << 14); }

  void Add(std::uint32_t key, const std::uint8_t* pixel) {
    if (key != lastKey_) {
      lastSlot_ = Slot(key);
      lastKey_ = key;
    }
    Bin& bin = bins_[lastSlot_];
    ++bin.count;
    bin.red += pixel[0];
    bin.green += pixel[1];
    bin.blue += pixel[2];
  }

  // The means are worked out in double, so that each stays inside its bin.
  std::vector<HistogramColor> Colors() const {
    std::vector<HistogramColor> colors;
    colors.reserve(used_);
    for (const Bin& bin : bins_) {
      if (bin.count == 0) continue;
      const double n = bin.count;
      colors.push_back({float(bin.red / n), float(bin.green / n), float(bin.blue / n), bin.count});
    }
    return colors;
  }

 private:
  // A slot holds its key + 1, so that 0 marks it empty.
  struct Bin {
    std::uint32_t key, count, red, green, blue;
  };

  std::uint32_t Slot(std::uint32_t key) {
    for (;;) {
      std::uint32_t slot = (key * 2654435761u) >> shift_;
      for (;; slot = (slot + 1) & mask_) {
        Bin& bin = bins_[slot];
        if (bin.key == key + 1) return slot;
        if (bin.key == 0) break;
      }
      if (2 * (used_ + 1) <= bins_.size()) {
        bins_[slot] = {key + 1, 0, 0, 0, 0};
        ++used_;
        return slot;
      }
      Resize(std::uint32_t(bins_.size()) * 2);
    }
  }

  void Resize(std::uint32_t slots) {
    std::vector<Bin> old = std::move(bins_);
    bins_.assign(slots, Bin{0, 0, 0, 0, 0});
    mask_ = slots - 1;
    shift_ = 32 - std::uint32_t(__builtin_ctz(slots));
    for (const Bin& bin : old) {
      if (bin.key == 0) continue;
      std::uint32_t slot = ((bin.key - 1) * 2654435761u) >> shift_;
      while (bins_[slot].key != 0) slot = (slot + 1) & mask_;
      bins_[slot] = bin;
    }
    lastKey_ = UINT32_MAX;
  }

  std::vector<Bin> bins_;
  std::size_t used_ = 0;
  std::uint32_t mask_ = 0, shift_ = 0;
  std::uint32_t lastKey_ = UINT32_MAX, lastSlot_ = 0;
};

// A bin's sums in the order of a pixel's bytes, the count last, so that one vector add takes
// a whole pixel.
struct PixelSums {
  std::uint32_t red, green, blue, count;
};

// The pixel at `p` as R | G << 8 | B << 16 | the next pixel's red << 24; the last pixel is
// read byte by byte, as its fourth byte lies past the picture.
std::uint32_t PixelWord(const std::uint8_t* p) {
  std::uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}
std::uint32_t LastPixelWord(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
}

// The pixel pass keys a bin by its block and its place in the block (bin_places.h). Each part
// holds red lowest, blue highest, as a pixel's word does, so that BMI2's bit extraction gives
// either part in one instruction.

// The word's bits that make each part of the key.
constexpr std::uint32_t BlockMask(int lowestBit, int bitCount) {
  std::uint32_t mask = 0;
  for (int channel = 0; channel < 3; ++channel)
    for (int bit = lowestBit; bit < lowestBit + bitCount; ++bit) mask |= 1u << (8 * channel + bit);
  return mask;
}
template <int kBits>
constexpr std::uint32_t kInBlockMask = BlockMask(8 - kBits, kBlockBits);
template <int kBits>
constexpr std::uint32_t kBlockMask = BlockMask(8 - kBits + kBlockBits, kBits - kBlockBits);

// Each channel value's share of a key, for processors without BMI2.
template <int kBits>
struct BlockKeyShares {
  std::array<std::uint32_t, 256> red{}, green{}, blue{};
  constexpr BlockKeyShares() {
    constexpr int kHigh = kBits - kBlockBits;
    for (std::uint32_t v = 0; v < 256; ++v) {
      const std::uint32_t bin = v >> (8 - kBits);
      const std::uint32_t low = bin & ((1u << kBlockBits) - 1), high = bin >> kBlockBits;
      red[v] = (high << (3 * kBlockBits)) | low;
      green[v] = (high << (3 * kBlockBits + kHigh)) | (low << kBlockBits);
      blue[v] = (high << (3 * kBlockBits + 2 * kHigh)) | (low << (2 * kBlockBits));
    }
  }
};
template <int kBits>
constexpr BlockKeyShares<kBits> kBlockKeyShares;

template <int kBits>
std::uint32_t PortableBinKey(std::uint32_t word) {
  const BlockKeyShares<kBits>& shares = kBlockKeyShares<kBits>;
  return shares.red[word & 0xFF] | shares.green[(word >> 8) & 0xFF] |
         shares.blue[(word >> 16) & 0xFF];
}

void AddPixel(PixelSums& sums, std::uint32_t word) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  __m128i pixel = _mm_cvtsi32_si128(int((word & 0xFFFFFF) | 0x1000000));
  pixel = _mm_unpacklo_epi16(_mm_unpacklo_epi8(pixel, zero), zero);
  auto* bin = reinterpret_cast<__m128i*>(&sums);
  _mm_storeu_si128(bin, _mm_add_epi32(_mm_loadu_si128(bin), pixel));
#else
  sums.red += word & 0xFF;
  sums.green += (word >> 8) & 0xFF;
  sums.blue += (word >> 16) & 0xFF;
  ++sums.count;
#endif
}

void AddSums(PixelSums& to, const PixelSums& from) {
  to.red += from.red;
  to.green += from.green;
  to.blue += from.blue;
  to.count += from.count;
}

HistogramColor MeanOf(const PixelSums& bin) {
  const double n = bin.count;
  return {float(bin.red / n), float(bin.green / n), float(bin.blue / n), bin.count};
}

// The places of the bins in use (bin_places.h) and their sums, kept in the order the bins
// first fill: at seven bits 2^21 bins of sums would be 32 MiB. One look-up a pixel, two at
// seven bits (the first in a table of 16 KiB), where a hashed table probed and grew.
//
// Each bin keeps kLanes sums, and pixel i adds to lane i % kLanes: neighbouring pixels mostly
// share a bin, and one set of sums made each pixel wait for the last one's store (two thirds
// of the pass on pictures of few colours). The lanes are added up at the end.
template <int kBits>
class PlacedBins {
 public:
  static constexpr int kLanes = kBits < 7 ? 4 : 2;
  // At seven bits only the blocks in use are made (a table of every bin is 8 MiB, and the
  // fresh pages it needs cost more than the look-up of each pixel's block); at five and six
  // bits the table is at most 1 MiB and flat.
  static constexpr bool kBlocksMade = kBits >= 7;

  // Only the pages of the bins in use are touched, next to each other. At seven bits the
  // sums of every bin the picture could fill and then the blocks' room are one reserve, the
  // sums growing up from its start and the blocks down from its end; at five and six bits the
  // flat table comes first and the sums grow after it.
  explicit PlacedBins(const Raster& picture, PixelPass pass)
      : maxPlaces_(std::min(kBins, picture.PixelCount()) + 1) {
    if constexpr (kBlocksMade) {
      const std::size_t room = BinPlaces::RoomFor(BlocksAt(kBits), picture.PixelCount(), false);
      GrowSums(maxPlaces_, room * sizeof(std::uint32_t));
      places_.emplace(BlocksAt(kBits), picture.PixelCount(), false,
                      reinterpret_cast<std::uint32_t*>(sums_.get() + maxPlaces_ * kLanes));
    } else {
      places_.emplace(BlocksAt(kBits), picture.PixelCount(), true);
      GrowSums(std::min(maxPlaces_, kFirstPlaces));
    }
#if defined(__x86_64__)
    if (pass == PixelPass::Fastest && HasBmi2())
      AddPixelsBmi2(picture);
    else
      AddPixelsPortable(picture);
#else
    (void)pass;
    AddPixelsPortable(picture);
#endif
  }

  std::uint32_t UsedCount() const { return usedCount_; }

  // Bin i's sums, lanes added.
  PixelSums Sums(std::size_t i) const {
    const PixelSums* lanes = &sums_[(i + 1) * kLanes];
    PixelSums sums = lanes[0];
    for (int lane = 1; lane < kLanes; ++lane) AddSums(sums, lanes[lane]);
    return sums;
  }

 private:
  static constexpr std::size_t kBins = std::size_t(1) << (3 * kBits);
  // Where the bin's place lies in BinPlaces::Places(); a flat table needs no block start.
  static std::uint32_t PlaceIndex(const std::uint32_t* starts, std::uint32_t block,
                                  std::uint32_t inBlock) {
    return kBlocksMade ? starts[block] + inBlock : (block << (3 * kBlockBits)) | inBlock;
  }
  // The place of the key's bin, made on its first pixel, with its lanes zeroed. A place holds
  // the bin's position + 1, so that 0 marks it unused; the lanes of place 0 are never used.
  // Out of line, so that the pixel loops keep their pointers in registers.
  [[gnu::noinline]] std::uint32_t NewBin(std::uint32_t block, std::uint32_t inBlock) {
    const std::uint32_t place = ++usedCount_;
    if (place == sumsPlaces_) GrowSums(std::min(maxPlaces_, 2 * sumsPlaces_));
    places_->At(block, inBlock) = place;
    std::fill_n(&sums_[std::size_t(place) * kLanes], kLanes, PixelSums{0, 0, 0, 0});
    return place;
  }

  // The pixels go in groups: first every place of a group is looked up, then its sums are
  // added. Look-ups behind the stores of the last pixel's sums were at times held back until
  // those stores' addresses were known (the pass took two to three times as long, depending
  // on where the picture and the tables lay in memory).
  static constexpr int kGroup = 4;

  // The last pixel goes alone, read byte by byte.
  void AddPixelsPortable(const Raster& picture) {
    const std::size_t pixels = picture.PixelCount();
    if (pixels == 0) return;
    const std::uint32_t* const starts = places_->Starts();
    const std::uint32_t* const places = places_->Places();
    const auto placeOf = [&](std::uint32_t word) {
      const std::uint32_t key = PortableBinKey<kBits>(word);
      const std::uint32_t block = key >> (3 * kBlockBits), inBlock = key & (kBinsPerBlock - 1);
      const std::uint32_t place = places[PlaceIndex(starts, block, inBlock)];
      return place != 0 ? place : NewBin(block, inBlock);
    };
    const std::uint8_t* p = picture.rgb.data();
    std::size_t i = 0;
    for (; i + kGroup < pixels; i += kGroup, p += 3 * kGroup) {
      std::uint32_t words[kGroup], groupPlaces[kGroup];
      for (int j = 0; j < kGroup; ++j) {
        words[j] = PixelWord(p + 3 * j);
        groupPlaces[j] = placeOf(words[j]);
      }
      // A new bin may have moved the sums.
      PixelSums* const sums = sums_.get();
      for (int j = 0; j < kGroup; ++j)
        AddPixel(sums[std::size_t(groupPlaces[j]) * kLanes + std::size_t(j % kLanes)], words[j]);
    }
    for (; i + 1 < pixels; ++i, p += 3) {
      const std::uint32_t word = PixelWord(p);
      const std::uint32_t place = placeOf(word);
      AddPixel(sums_[std::size_t(place) * kLanes], word);
    }
    const std::uint32_t word = LastPixelWord(p);
    const std::uint32_t place = placeOf(word);
    AddPixel(sums_[std::size_t(place) * kLanes], word);
  }

#if defined(__x86_64__)
  static bool HasBmi2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("sse4.1");
  }

  // The key in two bit extractions and the pixel widened in one instruction, in place of
  // three table look-ups and four shuffles: about half the instructions a pixel.
  __attribute__((target("bmi2,sse4.1"))) void AddPixelsBmi2(const Raster& picture) {
    const std::size_t pixels = picture.PixelCount();
    if (pixels == 0) return;
    const std::uint32_t* const starts = places_->Starts();
    const std::uint32_t* const places = places_->Places();
    const __m128i one = _mm_setr_epi32(0, 0, 0, 1);
    const auto placeOf = [&](std::uint32_t word) __attribute__((target("bmi2"))) {
      const std::uint32_t block = _pext_u32(word, kBlockMask<kBits>);
      const std::uint32_t inBlock = _pext_u32(word, kInBlockMask<kBits>);
      const std::uint32_t place = places[PlaceIndex(starts, block, inBlock)];
      return place != 0 ? place : NewBin(block, inBlock);
    };
    const auto add = [&](PixelSums * sums, std::uint32_t word, std::uint32_t place, int lane)
        __attribute__((target("sse4.1"))) {
      // The fourth byte, the next pixel's, gives way to the count's 1.
      const __m128i pixel =
          _mm_blend_epi16(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(int(word))), one, 0xC0);
      auto* lanes = reinterpret_cast<__m128i*>(sums + std::size_t(place) * kLanes + lane);
      _mm_storeu_si128(lanes, _mm_add_epi32(_mm_loadu_si128(lanes), pixel));
    };
    const std::uint8_t* p = picture.rgb.data();
    std::size_t i = 0;
    for (; i + kGroup < pixels; i += kGroup, p += 3 * kGroup) {
      std::uint32_t words[kGroup], groupPlaces[kGroup];
      for (int j = 0; j < kGroup; ++j) {
        words[j] = PixelWord(p + 3 * j);
        groupPlaces[j] = placeOf(words[j]);
      }
      // A new bin may have moved the sums.
      PixelSums* const sums = sums_.get();
      for (int j = 0; j < kGroup; ++j) add(sums, words[j], groupPlaces[j], j % kLanes);
    }
    for (; i + 1 < pixels; ++i, p += 3) {
      const std::uint32_t word = PixelWord(p);
      const std::uint32_t place = placeOf(word);
      add(sums_.get(), word, place, 0);
    }
    const std::uint32_t word = LastPixelWord(p);
    const std::uint32_t place = placeOf(word);
    add(sums_.get(), word, place, 0);
  }
#endif

  std::optional<BinPlaces> places_;
  // Nothing else is made during the pass, so the sums mostly grow in place.
  static constexpr std::size_t kFirstPlaces = std::size_t(1) << 12;
  void GrowSums(std::size_t places, std::size_t bytesAfter = 0) {
    void* grown = std::realloc(sums_.get(), places * kLanes * sizeof(PixelSums) + bytesAfter);
    if (grown == nullptr) throw std::bad_alloc();
    (void)sums_.release();
    sums_.reset(static_cast<PixelSums*>(grown));
    sumsPlaces_ = places;
  }

  struct FreeSums {
    void operator()(PixelSums* sums) const { std::free(sums); }
  };
  std::size_t maxPlaces_;
  std::unique_ptr<PixelSums[], FreeSums> sums_;
  std::size_t sumsPlaces_ = 0;
  std::uint32_t usedCount_ = 0;
};

template <int kBits>
ColorHistogram PlacedHistogram(const Raster& picture, PixelPass pass) {
  const PlacedBins<kBits> placed(picture, pass);
  ColorHistogram histogram{kBits, {}};
  histogram.colors.resize(placed.UsedCount());
  for (std::size_t i = 0; i < placed.UsedCount(); ++i) histogram.colors[i] = MeanOf(placed.Sums(i));
  return histogram;
}

// PlacedHistogram's pass, then the larger bins folded from the fine bins' integer sums as
// their means are taken: each fine bin's larger bin is that of its mean, which lies in the
// fine bin.
template <int kBits>
NestedHistograms PlacedNestedHistograms(const Raster& picture, int coarseBits, PixelPass pass) {
  const PlacedBins<kBits> placed(picture, pass);
  const std::uint32_t usedCount = placed.UsedCount();
  NestedHistograms nested{{kBits, {}}, {coarseBits, {}}, {}};
  nested.fine.colors.resize(usedCount);
  nested.coarseOf.resize(usedCount);
  BinPlaces coarsePlaces(BlocksAt(coarseBits), usedCount);
  const int shift = 8 - coarseBits;
  // Each fine bin's larger bin, numbered as they first fill; a mean lies within 0..255.
  std::uint32_t coarseCount = 0;
  for (std::size_t i = 0; i < usedCount; ++i) {
    const HistogramColor mean = MeanOf(placed.Sums(i));
    nested.fine.colors[i] = mean;
    const BinKey key =
        KeyOfBin(std::uint32_t(mean.red) >> shift, std::uint32_t(mean.green) >> shift,
                 std::uint32_t(mean.blue) >> shift, coarseBits);
    std::uint32_t& place = coarsePlaces.At(key.block, key.inBlock);
    if (place == 0) place = ++coarseCount;
    nested.coarseOf[i] = place - 1;
  }
  // Then their sums, apart from the look-ups and in two lanes, as the pixels' are:
  // neighbouring fine bins mostly share a larger one.
  std::vector<PixelSums> coarseLanes(2 * std::size_t(coarseCount), PixelSums{0, 0, 0, 0});
  for (std::size_t i = 0; i < usedCount; ++i)
    AddSums(coarseLanes[2 * std::size_t(nested.coarseOf[i]) + (i & 1)], placed.Sums(i));
  nested.coarse.colors.resize(coarseCount);
  for (std::size_t i = 0; i < coarseCount; ++i) {
    PixelSums sums = coarseLanes[2 * i];
    AddSums(sums, coarseLanes[2 * i + 1]);
    nested.coarse.colors[i] = MeanOf(sums);
  }
  return nested;
}

}  // namespace

NestedHistograms BuildNestedHistograms(const Raster& picture, int fineBits, int coarseBits,
                                       PixelPass pass) {
  if (fineBits == 6) return PlacedNestedHistograms<6>(picture, coarseBits, pass);
  if (fineBits == 7) return PlacedNestedHistograms<7>(picture, coarseBits, pass);
  return PlacedNestedHistograms<5>(picture, coarseBits, pass);
}

std::optional<std::vector<ColorValue>> DistinctColors(const Raster& picture, int limit) {
  // Four times the largest limit keeps probe chains short; a slot holds the colour + 1 so
  // that 0 marks it empty.
  constexpr std::uint32_t kSlots = 1024;
  std::array<std::uint32_t, kSlots> keys{};
  std::vector<ColorValue> colors;
  colors.reserve(std::size_t(limit));
  ColorValue last = 0;
  bool haveLast = false;
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* p = picture.Row(y);
    for (int x = 0; x < picture.width; ++x, p += 3) {
      const ColorValue color = MakeColor(p[0], p[1], p[2]);
      if (haveLast && color == last) continue;
      last = color;
      haveLast = true;
      std::uint32_t slot = (color * 2654435761u) >> 22;
      for (;;) {
        const std::uint32_t key = keys[slot];
        if (key == color + 1) break;
        if (key == 0) {
          if (int(colors.size()) == limit) return std::nullopt;
          keys[slot] = color + 1;
          colors.push_back(color);
          break;
        }
        slot = (slot + 1) & (kSlots - 1);
      }
    }
  }
  return colors;
}

ColorHistogram BuildHistogram(const Raster& picture, int bits, PixelPass pass) {
  // Five to seven bits a channel index a list of the bins in use; other precisions are
  // hashed.
  if (bits == 5) return PlacedHistogram<5>(picture, pass);
  if (bits == 6) return PlacedHistogram<6>(picture, pass);
  if (bits == 7) return PlacedHistogram<7>(picture, pass);
  const int shift = 8 - bits;
  BinTable table;
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* p = picture.Row(y);
    for (int x = 0; x < picture.width; ++x, p += 3) {
      const std::uint32_t key = (std::uint32_t(p[0] >> shift) << (2 * bits)) |
                                (std::uint32_t(p[1] >> shift) << bits) |
                                std::uint32_t(p[2] >> shift);
      table.Add(key, p);
    }
  }
  return {bits, table.Colors()};
}

ColorHistogram CoarserHistogram(const ColorHistogram& histogram, int bits,
                                std::vector<std::uint32_t>* binOf) {
  struct Bin {
    double count, red, green, blue;
  };
  std::vector<Bin> bins;
  // key -> slot + 1, filled as keys first appear.
  BinPlaces slotOfKey(BlocksAt(bits), histogram.colors.size());
  bins.reserve(histogram.colors.size());
  if (binOf) binOf->resize(histogram.colors.size());
  for (std::size_t i = 0; i < histogram.colors.size(); ++i) {
    const HistogramColor& c = histogram.colors[i];
    const auto channel = [bits](float v) {
      return std::uint32_t(std::clamp(int(v), 0, 255)) >> (8 - bits);
    };
    const BinKey key = KeyOfBin(channel(c.red), channel(c.green), channel(c.blue), bits);
    std::uint32_t& slot = slotOfKey.At(key.block, key.inBlock);
    if (slot == 0) {
      bins.push_back({0, 0, 0, 0});
      slot = std::uint32_t(bins.size());
    }
    if (binOf) (*binOf)[i] = slot - 1;
    Bin& bin = bins[slot - 1];
    const double n = c.count;
    bin.count += n;
    bin.red += n * c.red;
    bin.green += n * c.green;
    bin.blue += n * c.blue;
  }
  ColorHistogram coarser{bits, {}};
  coarser.colors.reserve(bins.size());
  for (const Bin& bin : bins)
    coarser.colors.push_back({float(bin.red / bin.count), float(bin.green / bin.count),
                              float(bin.blue / bin.count), std::uint32_t(bin.count)});
  return coarser;
}

}  // namespace kanvista
