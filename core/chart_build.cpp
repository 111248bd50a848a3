#include "chart_build.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>

#include "messenger.h"
#include "number_format.h"

namespace kanvista {
namespace {

// Open-addressed table from colour value to the order of first appearance. Twice the
// palette bound keeps probe chains short; a slot holds colour + 1 so that 0 means empty.
class ColorIndexTable {
 public:
  static constexpr std::uint32_t kSlots = 1024;

  // The id of `color`, adding it when new; -1 once more than kMaxPaleteColors are seen.
  int Find(ColorValue color) {
    std::uint32_t slot = (color * 2654435761u) >> 22;
    for (;;) {
      const std::uint32_t key = keys_[slot];
      if (key == color + 1) return ids_[slot];
      if (key == 0) break;
      slot = (slot + 1) & (kSlots - 1);
    }
    if (count_ == kMaxPaleteColors) return -1;
    keys_[slot] = color + 1;
    ids_[slot] = std::uint16_t(count_);
    colors_[std::size_t(count_)] = color;
    return count_++;
  }

  int Count() const { return count_; }
  ColorValue ColorOf(int id) const { return colors_[std::size_t(id)]; }

 private:
  std::array<std::uint32_t, kSlots> keys_{};
  std::array<std::uint16_t, kSlots> ids_{};
  std::array<ColorValue, kMaxPaleteColors> colors_{};
  int count_ = 0;
};

}  // namespace

bool BuildPaleteAndCells(const Raster& picture, std::vector<TPaleteItem>& palete,
                         std::vector<TChartCell>& cells) {
  ColorIndexTable table;
  std::vector<TChartCell> built(picture.PixelCount());

  // First pass: every cell gets the id of its colour in order of first appearance.
  std::size_t k = 0;
  ColorValue lastColor = 0;
  int lastId = -1;
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* p = picture.Row(y);
    for (int x = 0; x < picture.width; ++x, p += 3, ++k) {
      const ColorValue color = MakeColor(p[0], p[1], p[2]);
      if (color != lastColor || lastId < 0) {
        lastId = table.Find(color);
        if (lastId < 0) return false;
        lastColor = color;
      }
      built[k].Color = color;
      built[k].PaleteIndex = std::uint8_t(lastId);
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

  // Second pass: ids become palette indexes, and the counts follow.
  for (TChartCell& cell : built) {
    cell.PaleteIndex = indexOfId[cell.PaleteIndex];
    ++items[cell.PaleteIndex].CellCount;
  }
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
