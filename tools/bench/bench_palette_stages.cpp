// The stages of the undithered optimised palette, one by one, on each prepared photograph at
// 32 and 256 colours: the histogram, its coarser bins (folded afterwards, or both from one pass
// as the reduction builds them), the octree, the k-means rounds on the
// coarse bins and on the fine ones, and mapping every pixel to the palette. Each stage starts
// from the results of the stages before it, made once outside the timing, in the order the
// reduction runs them.
#include <benchmark/benchmark.h>
#include <optional>

#include <string>
#include <utility>
#include <vector>

#include "core/reduction/color_histogram.h"
#include "core/reduction/nearest_color.h"
#include "core/reduction/octree_quantizer.h"
#include "core/reduction/palette_refine.h"
#include "tools/bench/bench_data.h"
#include "tools/bench/bench_photos.h"

namespace kanvista {
namespace {

// As the reduction without dithering: histogram bits, coarse bits and rounds by colour count.
struct StagePlan {
  int colors, bits, coarseBits, coarsePasses, finePasses;
};
const StagePlan kPlans[] = {{32, 6, 5, 10, 4}, {256, 7, 6, 10, 4}};

struct StageInputs {
  ColorHistogram histogram, coarse;
  std::vector<std::uint32_t> coarseOf;
  PaletteRuns octree, afterCoarse, afterFine;
  // Each bin's guessed entry: its octree leaf, then its coarse bin's entry.
  std::vector<std::uint16_t> leaves, fineGuesses;
};

StageInputs Prepare(const Raster& picture, const StagePlan& plan) {
  StageInputs in;
  NestedHistograms nested = BuildNestedHistograms(picture, plan.bits, plan.coarseBits);
  in.histogram = std::move(nested.fine);
  in.coarse = std::move(nested.coarse);
  in.coarseOf = std::move(nested.coarseOf);
  in.octree.movable = OctreePalette(in.coarse, plan.colors, &in.leaves);
  in.afterCoarse = in.octree;
  std::vector<std::uint16_t> owners = in.leaves;
  RefinePalette(in.coarse, in.afterCoarse, plan.colors, plan.coarsePasses, &owners);
  for (const std::uint32_t bin : in.coarseOf) in.fineGuesses.push_back(owners[bin]);
  in.afterFine = in.afterCoarse;
  std::vector<std::uint16_t> fineOwners = in.fineGuesses;
  RefinePalette(in.histogram, in.afterFine, plan.colors, plan.finePasses, &fineOwners);
  return in;
}

void Register(const std::string& name, const Raster& picture, const StagePlan plan,
              StageInputs& in) {
  const auto add = [&](const char* stage, auto run) {
    benchmark::RegisterBenchmark(
        ("Stage/" + name + "/colors:" + std::to_string(plan.colors) + "/" + stage).c_str(),
        [run](benchmark::State& state) {
          for (auto _ : state) run();
        })
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", bench::Fastest);
  };
  add("histogram", [&picture, plan] {
    ColorHistogram h = BuildHistogram(picture, plan.bits);
    benchmark::DoNotOptimize(h.colors.data());
  });
  add("coarser", [&in, plan] {
    std::vector<std::uint32_t> coarseOf;
    ColorHistogram h = CoarserHistogram(in.histogram, plan.coarseBits, &coarseOf);
    benchmark::DoNotOptimize(h.colors.data());
  });
  add("nested", [&picture, plan] {
    NestedHistograms h = BuildNestedHistograms(picture, plan.bits, plan.coarseBits);
    benchmark::DoNotOptimize(h.coarse.colors.data());
  });
  add("octree", [&in, plan] {
    std::vector<std::uint16_t> leaves;
    std::vector<ColorValue> p = OctreePalette(in.coarse, plan.colors, &leaves);
    benchmark::DoNotOptimize(p.data());
  });
  add("kmeans-coarse", [&in, plan] {
    PaletteRuns runs = in.octree;
    std::vector<std::uint16_t> owners = in.leaves;
    RefinePalette(in.coarse, runs, plan.colors, plan.coarsePasses, &owners);
    benchmark::DoNotOptimize(runs.movable.data());
  });
  add("kmeans-fine", [&in, plan] {
    PaletteRuns runs = in.afterCoarse;
    std::vector<std::uint16_t> owners = in.fineGuesses;
    RefinePalette(in.histogram, runs, plan.colors, plan.finePasses, &owners);
    benchmark::DoNotOptimize(runs.movable.data());
  });
  add("map", [&picture, &in] {
    NearestColorFinder finder(JoinRuns(in.afterFine));
    std::vector<std::uint8_t> indexes;
    MapToNearest(picture, finder, indexes);
    benchmark::DoNotOptimize(indexes.data());
  });
}

}  // namespace
}  // namespace kanvista

int main(int argc, char** argv) {
  using namespace kanvista;
  // Built before any run holds a reference into them.
  std::vector<Raster> pictures;
  std::vector<std::string> names;
  for (const auto& path : bench::DataFiles(".bmp")) {
    if (std::optional<Raster> picture = bench::DecodedPhotograph(path)) {
      pictures.push_back(std::move(*picture));
      names.push_back(path.stem().string());
    }
  }
  benchmark::Initialize(&argc, argv);
  std::vector<StageInputs> inputs;
  inputs.reserve(pictures.size() * std::size(kPlans));
  for (const StagePlan& plan : kPlans)
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      inputs.push_back(Prepare(pictures[i], plan));
      Register(names[i], pictures[i], plan, inputs.back());
    }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
