// Thread matching runs after every view-toggle click, so a full palette against the largest
// catalogue the editor allows has to stay well under a frame: the target is 1 ms.
#include <benchmark/benchmark.h>

#include <random>

#include "core/chart/chart_threads.h"
#include "core/threads/thread_matching.h"

namespace kanvista {
namespace {

ColorValue RandomColor(std::mt19937& random) { return ColorValue(random() & 0xFFFFFF); }

// 256 colours over an 800 x 800 chart and 1000 threads; random colours almost never equal a
// thread, so every search scans the whole catalogue.
ChartModel LargestChart() {
  std::mt19937 random(20240601);
  ChartModel model;
  model.ChartWidth = 800;
  model.ChartHeight = 800;
  model.ChartCells.assign(1, TChartCell{});
  for (int i = 0; i < kMaxPaleteColors; ++i) {
    TPaleteItem item;
    item.Color = RandomColor(random);
    item.CellCount = 800 * 800 / kMaxPaleteColors;
    model.PaleteItems.push_back(item);
  }
  for (int j = 0; j < 1000; ++j) {
    TColorTable thread;
    thread.DmcNumber = 100 + j;
    thread.ColorName = "Thread name number " + std::to_string(j);
    thread.ColorNameRu = "Название нити " + std::to_string(j);
    thread.Anchor = std::to_string(j);
    thread.RgbColor = std::int32_t(RandomColor(random));
    model.ColorTable.push_back(thread);
  }
  return model;
}

ChartSettings LoadedSettings() {
  ChartSettings settings;
  settings.nitka = 2;
  settings.PrCol = 7;
  return settings;
}

void BM_MatchThreads256x1000(benchmark::State& state) {
  ChartModel model = LargestChart();
  const ChartSettings settings = LoadedSettings();
  PaleteTableTexts texts;
  for (auto _ : state) {
    MatchThreads(model, settings, {}, texts);
    benchmark::DoNotOptimize(texts.rows.data());
  }
}
BENCHMARK(BM_MatchThreads256x1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kanvista
