// A whole 800 x 800 chart recorded as one vector picture (640 000 outlined squares, each with a
// stretched symbol), then written as WMF and as EMF. Targets: recording in 300 ms or less,
// each file in 2 s or less, on one core; the file sizes are printed as counters.
#include <benchmark/benchmark.h>

#include "chart_picture.h"
#include "core/codecs/metafile_writer.h"

namespace kanvista {
namespace {

void BM_RecordChartPicture(benchmark::State& state) {
  const bench::ChartPictureMaker maker(int(state.range(0)));
  VectorPicture picture;
  for (auto _ : state) {
    maker.Record(picture);
    benchmark::DoNotOptimize(picture.Ops().data());
  }
  state.counters["cells"] = double(maker.cells.size());
}
BENCHMARK(BM_RecordChartPicture)->Arg(800)->Unit(benchmark::kMillisecond);

void WriteChart(benchmark::State& state, MetafileFormat format) {
  const bench::ChartPictureMaker maker(int(state.range(0)), 11);
  VectorPicture picture;
  maker.Record(picture);
  std::vector<std::uint8_t> bytes;
  for (auto _ : state) {
    const bool written =
        format == MetafileFormat::Wmf ? EncodeWmf(picture, bytes) : EncodeEmf(picture, bytes);
    if (!written) state.SkipWithError("not written");
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = double(bytes.size());
  state.counters["bytes_per_cell"] = double(bytes.size()) / double(maker.cells.size());
}

void BM_WriteChartWmf(benchmark::State& state) { WriteChart(state, MetafileFormat::Wmf); }
void BM_WriteChartEmf(benchmark::State& state) { WriteChart(state, MetafileFormat::Emf); }
BENCHMARK(BM_WriteChartWmf)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteChartEmf)->Arg(800)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kanvista

BENCHMARK_MAIN();
