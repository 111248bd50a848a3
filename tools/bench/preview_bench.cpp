// The finished-look preview: painting a 1600 x 1000 viewport of an 800 x 800 chart at 7-pixel
// cells (target 8 ms), a slider move (the 256 tiles remade and the viewport painted again,
// target 16 ms), and ReplacePaleteColor on an 800 x 800 chart with its matching (target 20 ms).
// Random 256-colour charts are what the routines were tuned on; the GIF photographs of
// run-benchmarks.sh are what the figures are reported on.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <random>

#include "core/base/messenger.h"
#include "core/chart/chart_session.h"
#include "core/chart/chart_threads.h"
#include "core/codecs/picture_codecs.h"
#include "tools/bench/bench_data.h"
#include "views/preview_box.h"

namespace kanvista {
namespace {

class SilentMessenger : public Messenger {
 public:
  void Warning(const std::string&) override {}
  void Error(const std::string&) override {}
  bool Ask(const std::string&) override { return false; }
};

Raster RandomPicture() {
  std::mt19937 random(20240601);
  std::vector<ColorValue> colors(256);
  for (ColorValue& color : colors) color = random() & 0xFFFFFF;
  Raster picture(800, 800);
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 800; ++x) picture.Set(x, y, colors[random() % colors.size()]);
  return picture;
}

// A chart session over a picture, matched against the shipped catalogue.
struct Chart {
  ChartModel model;
  ChartSettings settings = FirstRunSettings();
  ChartSession session{model, settings};
  StitchTextures textures;

  explicit Chart(Raster picture) {
    SilentMessenger messenger;
    model.ProgramFolder = std::string(KANVISTA_RESOURCES_DIR) + "/";
    LoadColorTable(model, messenger);
    session.TakePicture(std::move(picture), "/bench.bmp", messenger);
    MakeStitchTextures(textures, model.PaleteItems, kDefaultStitchThickness);
  }
};

// The viewport scrolled to the middle of the 5600 x 5600 box.
const QRect kViewport(2000, 2300, 1600, 1000);

void PaintViewport(benchmark::State& state, Raster picture) {
  Chart chart(std::move(picture));
  QImage screen(kViewport.size(), QImage::Format_RGB32);
  PreviewPaintCache cache;
  for (auto _ : state) {
    QPainter painter(&screen);
    painter.translate(-kViewport.topLeft());
    PaintPreviewBox(painter, kViewport, chart.model, chart.textures, cache, 7, false);
    painter.end();
    benchmark::DoNotOptimize(screen.constBits());
  }
  state.SetLabel("target <= 8 ms");
}

void MoveSlider(benchmark::State& state, Raster picture) {
  Chart chart(std::move(picture));
  QImage screen(kViewport.size(), QImage::Format_RGB32);
  PreviewPaintCache cache;
  int position = 0;
  for (auto _ : state) {
    position = (position + 1) % 11;
    // Every one of the 256 tiles, as a full palette has them.
    for (std::size_t i = 0; i < kMaxPaleteColors; ++i)
      MakeStitchTexture(chart.textures, i, ColorValue(i * 65793u), position);
    QPainter painter(&screen);
    painter.translate(-kViewport.topLeft());
    PaintPreviewBox(painter, kViewport, chart.model, chart.textures, cache, 7, false);
    painter.end();
    benchmark::DoNotOptimize(screen.constBits());
  }
  state.SetLabel("target <= 16 ms");
}

void Replace(benchmark::State& state, Raster picture) {
  Chart chart(std::move(picture));
  const ColorValue first = chart.model.PaleteItems[0].Color;
  bool flip = false;
  for (auto _ : state) {
    // Back and forth, so every run recolours the same cells.
    flip = !flip;
    chart.session.ReplacePaleteColor(1, flip ? first ^ 0x010101u : first);
    // The repaint the notice asks for: the entry's tile.
    MakeStitchTexture(chart.textures, 0, chart.model.PaleteItems[0].Color, kDefaultStitchThickness);
  }
  state.SetLabel("target <= 20 ms");
}

void Register(const std::string& name, void (*run)(benchmark::State&, Raster), Raster picture) {
  benchmark::RegisterBenchmark(name.c_str(),
                               [run, picture](benchmark::State& state) { run(state, picture); })
      ->Unit(benchmark::kMillisecond)
      ->ComputeStatistics("min", bench::Fastest);
}

}  // namespace
}  // namespace kanvista

int main(int argc, char** argv) {
  using namespace kanvista;
  std::vector<std::pair<std::string, Raster>> pictures = {{"random256", RandomPicture()}};
  for (const auto& path : bench::DataFiles(".gif")) {
    DecodedPicture decoded;
    const std::string bytes = bench::ReadBytes(path);
    if (DecodeGif({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, 800,
                  decoded) == DecodeStatus::Ok)
      pictures.emplace_back("photo/" + path.stem().string(), std::move(decoded.raster));
  }
  for (const auto& [name, picture] : pictures) {
    Register("PreviewPaint/" + name, PaintViewport, picture);
    Register("PreviewSlider/" + name, MoveSlider, picture);
    Register("ReplacePaleteColor/" + name, Replace, picture);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
