#include "core/chart/chart_build.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/text/number_format.h"

namespace kanvista {
namespace {

static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

// Open-addressed table from colour value to the order of first appearance. Sixteen slots per
// palette colour let nearly every lookup end at its first slot, so the per-pixel branch is
// predictable; keys (colour + 1, 0 meaning empty) and ids sit in separate arrays, 20 KB in
// all, to stay in the first-level cache.
class ColorIndexTable {
 public:
  static constexpr std::uint32_t kSlots = 4096;

  // The id of `color`, adding it when new; -1 once more than kMaxPaleteColors are seen.
  int Find(ColorValue color) {
    std::uint32_t slot = SlotOf(color);
    while (keys_[slot] != color + 1) {
      if (keys_[slot] == 0) return Add(slot, color);
      slot = (slot + 1) & (kSlots - 1);
    }
    return ids_[slot];
  }

  int Count() const { return count_; }
  ColorValue ColorOf(int id) const { return colors_[std::size_t(id)]; }

 private:
  static std::uint32_t SlotOf(ColorValue color) { return (color * 2654435761u) >> 20; }

  int Add(std::uint32_t slot, ColorValue color) {
    if (count_ == kMaxPaleteColors) return -1;
    keys_[slot] = color + 1;
    ids_[slot] = std::uint8_t(count_);
    colors_[std::size_t(count_)] = color;
    return count_++;
  }

  std::array<std::uint32_t, kSlots> keys_{};
  std::array<std::uint8_t, kSlots> ids_{};
  std::array<ColorValue, kMaxPaleteColors> colors_{};
  int count_ = 0;
};

}  // namespace

bool BuildPaleteAndCells(const Raster& picture, std::vector<TPaleteItem>& palete,
                         std::vector<TChartCell>& cells) {
  // First pass: the id of every pixel's colour in order of first appearance, one byte per
  // pixel. The scratch buffer is kept between builds so that its pages are already mapped.
  thread_local std::vector<std::uint8_t> ids;
  ids.resize(picture.PixelCount());
  ColorIndexTable table;
  // The pixels are packed R, G, B, so four bytes read at a pixel hold its colour in the low
  // three (little-endian); the last pixel is read on its own so as not to pass the end.
  const std::size_t pixelCount = picture.PixelCount();
  const std::uint8_t* rgb = picture.rgb.data();
  for (std::size_t k = 0; k + 1 < pixelCount; ++k) {
    ColorValue word;
    std::memcpy(&word, rgb + 3 * k, sizeof word);
    const int found = table.Find(word & 0xFFFFFF);
    if (found < 0) return false;
    ids[k] = std::uint8_t(found);
  }
  if (pixelCount > 0) {
    const std::uint8_t* last = rgb + 3 * (pixelCount - 1);
    const int found = table.Find(MakeColor(last[0], last[1], last[2]));
    if (found < 0) return false;
    ids[pixelCount - 1] = std::uint8_t(found);
  }

  // The palette order: decimal texts descending as text.
  const int count = table.Count();
  std::vector<std::pair<std::string, int>> texts;
  texts.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) texts.emplace_back(ColorToDecimal(table.ColorOf(i)), i);
  std::sort(texts.begin(), texts.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });

  std::vector<TPaleteItem> items(static_cast<std::size_t>(count));
  std::array<TChartCell, kMaxPaleteColors> cellOfId{};
  for (int i = 0; i < count; ++i) {
    const int first = texts[std::size_t(i)].second;
    cellOfId[std::size_t(first)] = {table.ColorOf(first), std::uint8_t(i)};
    items[std::size_t(i)].Color = table.ColorOf(first);
    items[std::size_t(i)].Brightness = ColorBrightness(items[std::size_t(i)].Color);
  }

  // Second pass: ids become cells, and the counts follow. Four sets of counters keep the
  // increments of neighbouring cells, which tend to share a colour, from waiting on each
  // other. The cells reuse the caller's storage; nothing past this point can fail but the
  // resize, which leaves `cells` as it was.
  cells.resize(ids.size());
  std::array<std::array<std::int32_t, kMaxPaleteColors>, 4> counts{};
  TChartCell* cell = cells.data();
  for (std::size_t k = 0; k < ids.size(); ++k) {
    cell[k] = cellOfId[ids[k]];
    ++counts[k & 3][ids[k]];
  }
  for (int first = 0; first < count; ++first) {
    std::int32_t& total = items[cellOfId[std::size_t(first)].PaleteIndex].CellCount;
    for (const auto& partial : counts) total += partial[std::size_t(first)];
  }
  palete = std::move(items);
  return true;
}

std::string FinishedSizeCmText(int cells, double krestMm) {
  return FormatFixed(cells * krestMm / 10, 8, 1);
}

}  // namespace kanvista
