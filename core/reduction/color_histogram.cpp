#include "core/reduction/color_histogram.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <new>

namespace kanvista {
namespace {

// Up to six bits a channel the bins are one array (4 MiB at six, mostly never touched);
// seven bits index a list of the bins in use; finer ones are hashed.
constexpr int kDirectBinBits = 6;
constexpr int kPlacedBinBits = 7;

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

template <int kBits>
ColorHistogram DirectHistogram(const Raster& picture) {
  constexpr int kShift = 8 - kBits;
  constexpr std::size_t kBins = std::size_t(1) << (3 * kBits);
  struct Bin {
    std::uint32_t count, red, green, blue;
  };
  // calloc maps fresh zero pages: the pages of bins no pixel falls into are never touched,
  // and the bins in use are listed as they fill, so none of the others is read either.
  const std::unique_ptr<Bin[], decltype(&std::free)> bins(
      static_cast<Bin*>(std::calloc(kBins, sizeof(Bin))), &std::free);
  const std::unique_ptr<std::uint32_t[]> used(
      new std::uint32_t[std::min(kBins, picture.PixelCount())]);
  if (!bins) throw std::bad_alloc();
  std::size_t usedCount = 0;
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* p = picture.Row(y);
    for (int x = 0; x < picture.width; ++x, p += 3) {
      const std::uint32_t key = (std::uint32_t(p[0] >> kShift) << (2 * kBits)) |
                                (std::uint32_t(p[1] >> kShift) << kBits) |
                                std::uint32_t(p[2] >> kShift);
      Bin& bin = bins[key];
      if (bin.count++ == 0) used[usedCount++] = key;
      bin.red += p[0];
      bin.green += p[1];
      bin.blue += p[2];
    }
  }
  ColorHistogram histogram{kBits, {}};
  histogram.colors.resize(usedCount);
  for (std::size_t i = 0; i < usedCount; ++i) {
    const Bin& bin = bins[used[i]];
    const double n = bin.count;
    histogram.colors[i] = {float(bin.red / n), float(bin.green / n), float(bin.blue / n),
                           bin.count};
  }
  return histogram;
}

// Seven bits a channel: 2^21 bins of sums would be 32 MiB, so the array holds a 32-bit
// place a bin (8 MiB, again only the touched pages mapped) and the sums are kept in the
// order the bins first fill. One look-up a pixel, where the hashed table probed and grew.
template <int kBits>
ColorHistogram PlacedHistogram(const Raster& picture) {
  constexpr int kShift = 8 - kBits;
  constexpr std::size_t kBins = std::size_t(1) << (3 * kBits);
  struct Bin {
    std::uint32_t count, red, green, blue;
  };
  // A place holds the bin's position + 1, so that 0 marks it unused.
  const std::unique_ptr<std::uint32_t[], decltype(&std::free)> places(
      static_cast<std::uint32_t*>(std::calloc(kBins, sizeof(std::uint32_t))), &std::free);
  if (!places) throw std::bad_alloc();
  const std::unique_ptr<Bin[]> bins(new Bin[std::min(kBins, picture.PixelCount())]);
  std::uint32_t usedCount = 0;
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* p = picture.Row(y);
    for (int x = 0; x < picture.width; ++x, p += 3) {
      const std::uint32_t key = (std::uint32_t(p[0] >> kShift) << (2 * kBits)) |
                                (std::uint32_t(p[1] >> kShift) << kBits) |
                                std::uint32_t(p[2] >> kShift);
      std::uint32_t& place = places[key];
      if (place == 0) {
        bins[usedCount] = {0, 0, 0, 0};
        place = ++usedCount;
      }
      Bin& bin = bins[place - 1];
      ++bin.count;
      bin.red += p[0];
      bin.green += p[1];
      bin.blue += p[2];
    }
  }
  ColorHistogram histogram{kBits, {}};
  histogram.colors.resize(usedCount);
  for (std::size_t i = 0; i < usedCount; ++i) {
    const Bin& bin = bins[i];
    const double n = bin.count;
    histogram.colors[i] = {float(bin.red / n), float(bin.green / n), float(bin.blue / n),
                           bin.count};
  }
  return histogram;
}

}  // namespace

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

ColorHistogram BuildHistogram(const Raster& picture, int bits) {
  if (bits == kDirectBinBits) return DirectHistogram<kDirectBinBits>(picture);
  if (bits == kDirectBinBits - 1) return DirectHistogram<kDirectBinBits - 1>(picture);
  if (bits == kPlacedBinBits) return PlacedHistogram<kPlacedBinBits>(picture);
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

ColorHistogram CoarserHistogram(const ColorHistogram& histogram, int bits) {
  const int shift = 8 - bits;
  struct Bin {
    double count, red, green, blue;
  };
  std::vector<Bin> bins;
  std::vector<std::uint32_t> slotOfKey;  // key -> slot + 1, filled as keys first appear
  slotOfKey.assign(std::size_t(1) << (3 * bits), 0);
  bins.reserve(histogram.colors.size());
  for (const HistogramColor& c : histogram.colors) {
    const auto channel = [&](float v) {
      return std::uint32_t(std::clamp(int(v), 0, 255)) >> shift;
    };
    const std::uint32_t key =
        (channel(c.red) << (2 * bits)) | (channel(c.green) << bits) | channel(c.blue);
    std::uint32_t& slot = slotOfKey[key];
    if (slot == 0) {
      bins.push_back({0, 0, 0, 0});
      slot = std::uint32_t(bins.size());
    }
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
