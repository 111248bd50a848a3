// The chart grid: the paint of a 1600 x 1000 viewport of an 800 x 800 chart at 7-pixel cells
// with every toggle on (target 8 ms), the strip one scroll step brings into view, and the
// chart export at "200%" (11 201 x 11 201 pixels, target 3 s; its memory is measured on
// kanvista-chart grid with /usr/bin/time -v).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <filesystem>
#include <random>

#include "core/base/color.h"
#include "gui/qt_text_measurer.h"
#include "views/chart_export.h"
#include "views/grid_view.h"

namespace kanvista {
namespace {

// An 800 x 800 chart of 256 colours in bands broken by noise, like a reduced photograph.
ChartModel BandedChart(unsigned seed) {
  std::mt19937 random(seed);
  ChartModel model;
  model.ChartWidth = model.ChartHeight = 800;
  model.WorkPicture = Raster(1, 1);
  model.PaleteItems.resize(256);
  for (TPaleteItem& item : model.PaleteItems) {
    item.Color = random() & 0xFFFFFF;
    item.Brightness = ColorBrightness(item.Color);
  }
  model.ChartCells.resize(800 * 800);
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 800; ++x) {
      const auto index = std::uint8_t((x / 9 + y / 7 * 5 + random() % 3) % 256);
      model.ChartCells[std::size_t(y) * 800 + std::size_t(x)] = {model.PaleteItems[index].Color,
                                                                 index};
    }
  return model;
}

struct GridBench {
  ChartModel model;
  SymbolSet symbols;
  std::unique_ptr<GridView> view;

  explicit GridBench(unsigned seed, int cellPixels) : model(BandedChart(seed)) {
    QtTextMeasurer measurer;
    LoadSymbolSet(symbols, "/nonexistent/", measurer);
    view = std::make_unique<GridView>(model, symbols, [] { return ViewToggles{}; });
    view->resize(1600, 1000);
    view->SetGridCellSize(cellPixels);
  }
};

// The viewport as the screen gets it: the paint routine on a painter over an image, as on a
// raster backing store.
void BM_PaintGridViewport(benchmark::State& state) {
  GridBench bench(unsigned(state.range(0)), 7);
  QImage screen(1600, 1000, QImage::Format_RGB32);
  const QRect area(1400, 1700, 1600, 1000);  // scrolled into the middle
  for (auto _ : state) {
    QPainter painter(&screen);
    painter.translate(-area.topLeft());
    bench.view->PaintTo(painter, area);
  }
}
BENCHMARK(BM_PaintGridViewport)->Arg(7)->Arg(11)->Unit(benchmark::kMillisecond);

// One scroll step of 20 pixels down: the strip that came into view.
void BM_PaintScrollStrip(benchmark::State& state) {
  GridBench bench(11, 7);
  QImage screen(1600, 1000, QImage::Format_RGB32);
  const QRect strip(1400, 2680, 1600, 20);
  for (auto _ : state) {
    QPainter painter(&screen);
    painter.translate(QPoint(0, 980) - strip.topLeft());
    bench.view->PaintTo(painter, strip);
  }
}
BENCHMARK(BM_PaintScrollStrip)->Unit(benchmark::kMicrosecond);

void BM_ExportChart(benchmark::State& state) {
  GridBench bench(11, int(state.range(0)));
  const std::string path =
      (std::filesystem::temp_directory_path() / "kanvista-bench-chart.bmp").string();
  for (auto _ : state) {
    if (WriteChartRaster(path, bench.model, ViewToggles{}, bench.symbols, int(state.range(0))) !=
        ChartExportResult::Ok)
      state.SkipWithError("not written");
  }
  state.counters["pixels"] = double(800 * state.range(0) + 1) * double(800 * state.range(0) + 1);
  std::filesystem::remove(path);
}
BENCHMARK(BM_ExportChart)->Arg(14)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace kanvista

int main(int argc, char** argv) {
  // Widgets need an application object; the offscreen platform needs no display.
  int qtArgc = 3;
  char name[] = "bench_grid", option[] = "-platform", platform[] = "offscreen";
  char* qtArgv[] = {name, option, platform, nullptr};
  QApplication application(qtArgc, qtArgv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
