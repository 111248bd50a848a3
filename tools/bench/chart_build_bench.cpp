// BuildChart on 800 x 800 pictures of 2, 32 and 256 colours, every pixel drawn at random from
// them (no runs to help the colour lookup), and on the 256-colour GIF photographs that
// run-benchmarks.sh prepares. Target: 256 colours in 5 ms or less on one core.
#include <benchmark/benchmark.h>

#include <random>

#include "core/base/messenger.h"
#include "core/chart/chart_session.h"
#include "core/codecs/picture_codecs.h"
#include "tools/bench/bench_data.h"

namespace kanvista {
namespace {

// Drops messages and answers no to every question, so a build inside the timed loop never waits
// for a person.
class SilentMessenger : public Messenger {
 public:
  void Warning(const std::string&) override {}
  void Error(const std::string&) override {}
  bool Ask(const std::string&) override { return false; }
};

Raster RandomPicture(int colorCount) {
  // The fixed seed gives the same colours and pixels on every run, which keeps timings comparable.
  std::mt19937 random(20240601);
  std::vector<ColorValue> colors;
  // A colour drawn twice is drawn again, so the table holds exactly colorCount distinct colours.
  // With 256 of them, each covers about 640 000 / 256 = 2500 pixels.
  while (int(colors.size()) < colorCount) {
    const ColorValue color = random() & 0xFFFFFF;
    if (std::find(colors.begin(), colors.end(), color) == colors.end()) colors.push_back(color);
  }
  Raster picture(800, 800);
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 800; ++x) picture.Set(x, y, colors[random() % colors.size()]);
  return picture;
}

// Sets up the model and session once, outside the timing, then rebuilds the chart in the same
// model on each iteration. Taking the picture by value lets it be moved into the model without
// touching the caller's copy.
void Build(benchmark::State& state, Raster picture) {
  ChartModel model;
  // The size is read before the move below empties the picture.
  model.ChartWidth = picture.width;
  model.ChartHeight = picture.height;
  model.WorkPicture = std::move(picture);
  const ChartSettings settings = FirstRunSettings();
  ChartSession session(model, settings);
  SilentMessenger messenger;
  for (auto _ : state) {
    if (!session.BuildChart(messenger)) {
      state.SkipWithError("the chart was not built");
      break;
    }
    benchmark::DoNotOptimize(model.ChartCells.data());
  }
  // Taken after the loop, from the palette the last build left in the model.
  state.counters["colours"] = double(model.PaleteItems.size());
  // One item is one pixel, 640 000 an iteration for the random pictures, so the reported rate is
  // pixels per second.
  state.SetItemsProcessed(state.iterations() * std::int64_t(model.WorkPicture.PixelCount()));
}

}  // namespace
}  // namespace kanvista

int main(int argc, char** argv) {
  using namespace kanvista;
  for (int colors : {2, 32, 256}) {
    const std::string name = "BuildChart/random/" + std::to_string(colors);
    benchmark::RegisterBenchmark(name.c_str(),
                                 [colors](benchmark::State& state) {
                                   // The picture is made before Build enters its timed loop, so
                                   // its cost is not measured, though it is made again each time
                                   // the library calls this function.
                                   Build(state, RandomPicture(colors));
                                   if (colors == 256) state.SetLabel("target <= 5 ms");
                                 })
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", bench::Fastest);
  }
  for (const auto& path : bench::DataFiles(".gif")) {
    DecodedPicture decoded;
    const std::string bytes = bench::ReadBytes(path);
    if (DecodeGif({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, 800,
                  decoded) != DecodeStatus::Ok)
      continue;
    const std::string name = "BuildChart/photo/" + path.stem().string();
    // The closure owns the raster because `decoded` is gone before the benchmarks run. Build gets
    // a copy on each call, which leaves the captured one whole for the next.
    benchmark::RegisterBenchmark(
        name.c_str(),
        [picture = std::move(decoded.raster)](benchmark::State& state) { Build(state, picture); })
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", bench::Fastest);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
