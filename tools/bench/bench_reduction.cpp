// Colour reduction of 800 x 800 photographs (the 24-bit BMPs run-benchmarks.sh prepares), one
// picture after the other, every choice of the reduction dialog. Targets on one core: the
// optimised palette of 32 colours in 20 ms without dithering and 40 ms with Floyd-Steinberg,
// 256 colours with Jarvis-Judice-Ninke in 80 ms, everything else under 100 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/codecs/picture_codecs.h"
#include "core/reduction/color_reduction.h"
#include "tools/bench/bench_data.h"

namespace kanvista {
namespace {

const char* Target(const ReductionChoices& c) {
  if (c.palette == kOptimisedPaletteChoice && c.colors == 2 && c.dither == kNoDitherChoice)
    return "target <= 20 ms";
  if (c.palette == kOptimisedPaletteChoice && c.colors == 2 && c.dither == 0)
    return "target <= 40 ms";
  if (c.palette == kOptimisedPaletteChoice && c.colors == 5 && c.dither == 3)
    return "target <= 80 ms";
  return "target < 100 ms";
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
  for (const auto& path : bench::DataFiles(".bmp")) {
    const std::string bytes = bench::ReadBytes(path);
    DecodedPicture decoded;
    if (DecodeBmp({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, 800,
                  decoded) == DecodeStatus::Ok)
      pictures.push_back(std::move(decoded.raster));
  }
  if (pictures.empty()) {
    benchmark::RegisterBenchmark("Reduce/NoData", NoData);
  } else {
    // The fixed palettes do not look at the colour count.
    for (int palette = 0; palette < kPaletteChoices; ++palette) {
      const int counts = palette == kOptimisedPaletteChoice ? kColorCountChoices : 1;
      for (int colors = 0; colors < counts; ++colors)
        for (int dither = 0; dither < kDitherChoices; ++dither) {
          const ReductionChoices choices{palette, palette == kOptimisedPaletteChoice ? colors : 2,
                                         dither};
          std::string name = "Reduce/palette:" + std::to_string(palette);
          if (palette == kOptimisedPaletteChoice)
            name += "/colors:" + std::to_string(ColorCountOfChoice(colors));
          name += "/dither:" + std::to_string(dither);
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
