#include "chart_build.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>

#include "messenger.h"
#include "number_format.h"

namespace kanvista {
namespace {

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
  ColorIndexTable table;
  std::vector<TChartCell> built;
  built.reserve(picture.PixelCount());

  // First pass: every cell gets the id of its colour in order of first appearance.
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* p = picture.Row(y);
    for (int x = 0; x < picture.width; ++x, p += 3) {
      const ColorValue color = MakeColor(p[0], p[1], p[2]);
      const int id = table.Find(color);
      if (id < 0) return false;
      built.push_back({color, std::uint8_t(id)});
    }
  }

  // The palette order: decimal texts descending as text.
  const int count = table.Count();
  std::vector<std::pair<std::string, int>> texts;
  texts.reserve(std::size_t(count));
  for (int id = 0; id < count; ++id) texts.emplace_back(ColorToDecimal(table.ColorOf(id)), id);
  std::sort(texts.begin(), texts.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });

  std::vector<TPaleteItem> items(static_cast<std::size_t>(count));
  std::array<std::uint8_t, kMaxPaleteColors> indexOfId{};
  for (int i = 0; i < count; ++i) {
    const int id = texts[std::size_t(i)].second;
    indexOfId[std::size_t(id)] = std::uint8_t(i);
    items[std::size_t(i)].Color = table.ColorOf(id);
    items[std::size_t(i)].Brightness = ColorBrightness(items[std::size_t(i)].Color);
  }

  // Second pass: ids become palette indexes, and the counts follow. Neighbouring cells tend
  // to share a colour, so four sets of counters keep the increments from waiting on each
  // other.
  std::array<std::array<std::int32_t, kMaxPaleteColors>, 4> counts{};
  std::size_t k = 0;
  for (TChartCell& cell : built) {
    cell.PaleteIndex = indexOfId[cell.PaleteIndex];
    ++counts[k++ & 3][cell.PaleteIndex];
  }
  for (int i = 0; i < count; ++i)
    for (const auto& partial : counts) items[std::size_t(i)].CellCount += partial[std::size_t(i)];
  palete = std::move(items);
  cells = std::move(built);
  return true;
}

bool BuildChart(ChartModel& model, ChartRefresh& refresh, Messenger& messenger) {
  refresh.SetBusy(true);
  try {
    std::vector<TPaleteItem> palete;
    std::vector<TChartCell> cells;
    if (!BuildPaleteAndCells(model.WorkPicture, palete, cells)) throw std::bad_alloc();
    model.PaleteItems = std::move(palete);
    model.ChartCells = std::move(cells);
    refresh.MatchThreads();
    refresh.ChartBuilt();
  } catch (const std::exception&) {
    refresh.SetBusy(false);
    messenger.Error(kMsgChartBuildFailed);
    return false;
  }
  refresh.SetBusy(false);
  return true;
}

void RecalcChart(ChartModel& /*model*/, ChartRefresh& refresh) {
  refresh.MatchThreads();
  refresh.ChartRecalculated();
}

std::string FinishedSizeCmText(int cells, double krestMm) {
  return FormatFixed(cells * krestMm / 10, 8, 1);
}

}  // namespace kanvista
