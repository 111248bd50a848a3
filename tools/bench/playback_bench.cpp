// The whole 800 x 800 chart picture played through the painter surface into a 4000 x 4000
// raster, as the raster export and the printer draw it (the time is printed; there is no
// target), and written as EMF with Qt measuring the text (target 2 s).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "chart_picture.h"
#include "core/codecs/metafile_writer.h"
#include "gui/qpainter_surface.h"
#include "gui/qt_text_measurer.h"

namespace kanvista {
namespace {

void BM_PlayChartIntoRaster(benchmark::State& state) {
  const bench::ChartPictureMaker maker(int(state.range(0)), 13);
  VectorPicture picture;
  maker.Record(picture);
  QImage raster(4000, 4000, QImage::Format_RGB32);
  for (auto _ : state) {
    raster.fill(Qt::white);
    QPainter painter(&raster);
    DrawPicture(painter, picture, QRectF(0, 0, raster.width(), raster.height()));
  }
}
BENCHMARK(BM_PlayChartIntoRaster)->Arg(800)->Unit(benchmark::kMillisecond)->Iterations(3);

// The EMF written as the exports write it, with text advances measured by Qt.
void BM_WriteChartEmfMeasured(benchmark::State& state) {
  const bench::ChartPictureMaker maker(int(state.range(0)), 17);
  VectorPicture picture;
  maker.Record(picture);
  QtTextMeasurer measurer;
  std::vector<std::uint8_t> bytes;
  for (auto _ : state) {
    if (!EncodeEmf(picture, bytes, &measurer)) state.SkipWithError("not written");
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes_per_cell"] = double(bytes.size()) / double(maker.cells.size());
}
BENCHMARK(BM_WriteChartEmfMeasured)->Arg(800)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kanvista

int main(int argc, char** argv) {
  // Fonts need an application object; the offscreen platform needs no display.
  int qtArgc = 3;
  char name[] = "bench_picture_playback", option[] = "-platform", platform[] = "offscreen";
  char* qtArgv[] = {name, option, platform, nullptr};
  QGuiApplication application(qtArgc, qtArgv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
