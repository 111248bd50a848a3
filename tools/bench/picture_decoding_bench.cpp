// Decoding 800 x 800 photographs, prepared by run-benchmarks.sh as JPEG, 24-bit BMP and a
// 256-colour GIF. Target: a JPEG photo in 8 ms or less on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "core/codecs/picture_codecs.h"
#include "tools/bench/bench_data.h"

namespace kanvista {
namespace {

using Decoder = DecodeStatus (*)(std::span<const std::uint8_t>, int, DecodedPicture&);

// Times one decoder on bytes already in memory. The span only views them, so the string must
// outlive the loop.
void Decode(benchmark::State& state, Decoder decode, const std::string& bytes) {
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           bytes.size());
  for (auto _ : state) {
    // A new result on each pass, so no decode starts with the buffers of the one before.
    DecodedPicture decoded;
    if (decode(data, 800, decoded) != DecodeStatus::Ok) {
      state.SkipWithError("the picture does not decode");
      // SkipWithError marks the run as failed but does not leave the loop by itself.
      break;
    }
    benchmark::DoNotOptimize(decoded.raster.rgb.data());
  }
  // Counts 640 000 pixels a decode from the prepared size, not from the decoded raster, so the
  // rate holds only for 800 x 800 files.
  state.SetItemsProcessed(state.iterations() * 800 * 800);
}

void NoData(benchmark::State& state) {
  for (auto _ : state) state.SkipWithError("no pictures: run tools/bench/run-benchmarks.sh");
}

}  // namespace
}  // namespace kanvista

int main(int argc, char** argv) {
  using namespace kanvista;
  struct Kind {
    const char* extension;
    const char* name;
    // The three decoders share one signature, so a table row is enough to choose between them.
    Decoder decode;
    const char* target;
  };
  const Kind kinds[] = {{".jpg", "DecodeJpeg", DecodeJpeg, "target <= 8 ms"},
                        {".bmp", "DecodeBmp", DecodeBmp, ""},
                        {".gif", "DecodeGif", DecodeGif, ""}};
  int registered = 0;
  for (const Kind& kind : kinds) {
    for (const auto& path : bench::DataFiles(kind.extension)) {
      const std::string name = std::string(kind.name) + "/" + path.stem().string();
      benchmark::RegisterBenchmark(name.c_str(),
                                   [kind, bytes = bench::ReadBytes(path)](benchmark::State& s) {
                                     Decode(s, kind.decode, bytes);
                                     s.SetLabel(kind.target);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->ComputeStatistics("min", bench::Fastest);
      ++registered;
    }
  }
  // Counted over all three formats: a single missing format goes unreported, and only a complete
  // lack of files registers the entry that fails with a hint.
  if (registered == 0) benchmark::RegisterBenchmark("Decode/NoPictures", NoData);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
