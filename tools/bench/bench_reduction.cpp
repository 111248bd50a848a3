// Colour reduction of 800 x 800 photographs (the 24-bit BMPs run-benchmarks.sh prepares).
// Targets on one core, on every photograph: the optimised palette of 32 colours in 15 ms
// without dithering and 30 ms with Floyd-Steinberg, 256 colours in 40 ms without dithering
// and 60 ms with Jarvis-Judice-Ninke; each of those is run on every photograph by name. Every
// choice of the reduction dialog is also run on the photographs one after the other.
#include <benchmark/benchmark.h>
#include <optional>

#include <string>
#include <vector>

#include "core/reduction/color_reduction.h"
#include "tools/bench/bench_data.h"
#include "tools/bench/bench_photos.h"

namespace kanvista {
namespace {

struct TargetChoice {
  ReductionChoices choices;
  const char* label;
};
// 32 colours (index 2) and 256 (index 5); Floyd-Steinberg is dither 0, Jarvis-Judice-Ninke 3.
const TargetChoice kTargets[] = {
    {{kOptimisedPaletteChoice, 2, kNoDitherChoice}, "target <= 15 ms"},
    {{kOptimisedPaletteChoice, 2, 0}, "target <= 30 ms"},
    {{kOptimisedPaletteChoice, 5, kNoDitherChoice}, "target <= 40 ms"},
    {{kOptimisedPaletteChoice, 5, 3}, "target <= 60 ms"},
};

const char* Target(const ReductionChoices& c) {
  for (const TargetChoice& target : kTargets)
    if (target.choices == c) return target.label;
  return "";
}

std::string ChoiceName(const ReductionChoices& c) {
  std::string name = "palette:" + std::to_string(c.palette);
  if (c.palette == kOptimisedPaletteChoice)
    name += "/colors:" + std::to_string(ColorCountOfChoice(c.colors));
  return name + "/dither:" + std::to_string(c.dither);
}

void Reduce(benchmark::State& state, const std::vector<Raster>& pictures,
            ReductionChoices choices) {
  std::size_t next = 0;
  for (auto _ : state) {
    IndexedPicture result;
    if (ReducePicture(pictures[next], choices, result) != ReductionStatus::Ok) {
      state.SkipWithError("the reduction failed");
      break;
    }
    benchmark::DoNotOptimize(result.indexes.data());
    next = (next + 1) % pictures.size();
  }
  state.SetLabel(Target(choices));
}

void NoData(benchmark::State& state) {
  for (auto _ : state) state.SkipWithError("no pictures: run tools/bench/run-benchmarks.sh");
}

}  // namespace
}  // namespace kanvista

int main(int argc, char** argv) {
  using namespace kanvista;
  std::vector<Raster> pictures;
  std::vector<std::string> names;
  for (const auto& path : bench::DataFiles(".bmp")) {
    if (std::optional<Raster> picture = bench::DecodedPhotograph(path)) {
      pictures.push_back(std::move(*picture));
      names.push_back(path.stem().string());
    }
  }
  // One picture a run; the vectors are complete before any run holds a reference.
  std::vector<std::vector<Raster>> single;
  for (const Raster& picture : pictures) single.push_back({picture});
  if (pictures.empty()) {
    benchmark::RegisterBenchmark("Reduce/NoData", NoData);
  } else {
    for (const TargetChoice& target : kTargets)
      for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string name = "ReduceOne/" + names[i] + "/" + ChoiceName(target.choices);
        const std::vector<Raster>& one = single[i];
        const ReductionChoices choices = target.choices;
        benchmark::RegisterBenchmark(
            name.c_str(), [&one, choices](benchmark::State& s) { Reduce(s, one, choices); })
            ->Unit(benchmark::kMillisecond)
            ->ComputeStatistics("min", bench::Fastest);
      }
    // The fixed palettes do not look at the colour count.
    for (int palette = 0; palette < kPaletteChoices; ++palette) {
      const int counts = palette == kOptimisedPaletteChoice ? kColorCountChoices : 1;
      for (int colors = 0; colors < counts; ++colors)
        for (int dither = 0; dither < kDitherChoices; ++dither) {
          const ReductionChoices choices{palette, palette == kOptimisedPaletteChoice ? colors : 2,
                                         dither};
          const std::string name = "Reduce/" + ChoiceName(choices);
          benchmark::RegisterBenchmark(
              name.c_str(),
              [&pictures, choices](benchmark::State& s) { Reduce(s, pictures, choices); })
              ->Unit(benchmark::kMillisecond)
              ->ComputeStatistics("min", bench::Fastest);
        }
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
