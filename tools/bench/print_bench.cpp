// The printed pictures. Targets, on one core: the whole 800 x 800 chart sheet at 600 dpi with
// symbols and every line in 400 ms or less, its EMF and WMF files in 2 s or less each (their
// sizes printed as counters), one printed page of a 200 x 287 mm printable area at 1,4 mm
// cells (125 x 187 cells) in 30 ms or less, the legend of 256 colours in 50 ms or less.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>

#include <unistd.h>

#include "chart_picture.h"
#include "core/base/chart_settings.h"
#include "core/base/messenger.h"
#include "core/chart/chart_model.h"
#include "core/chart/chart_session.h"
#include "core/chart/chart_threads.h"
#include "gui/qt_text_measurer.h"
#include "print/chart_sheet.h"
#include "print/legend.h"
#include "print/legend_logo.h"
#include "print/page_layout.h"
#include "views/symbol_set.h"

namespace kanvista {
namespace {

// Drops every message, so no output falls inside a timed loop, and answers no to every question.
class QuietMessenger : public Messenger {
 public:
  void Warning(const std::string&) override {}
  void Error(const std::string&) override { ++errors; }
  bool Ask(const std::string&) override { return false; }
  int errors = 0;
};

// The chart of the metafile benchmarks (bands of palette indexes broken by noise, 256 random
// colours) as a chart model.
ChartModel BandedChart(int side, unsigned seed) {
  // The maker supplies only colours and one palette index per cell, and the same side and seed are
  // passed for every run. No session or thread matching is involved. Only Color and Brightness are
  // set on an entry, and its other fields keep their defaults.
  const bench::ChartPictureMaker maker(side, seed);
  ChartModel model;
  model.ChartWidth = model.ChartHeight = side;
  for (const ColorValue color : maker.palette) {
    TPaleteItem item;
    item.Color = color;
    item.Brightness = ColorBrightness(color);
    model.PaleteItems.push_back(item);
  }
  model.ChartCells.reserve(maker.cells.size());
  // A cell stores its colour as well as its index. Both come from the same palette slot, so they
  // must stay in step if either is changed.
  for (const std::uint8_t index : maker.cells)
    model.ChartCells.push_back({maker.palette[index], index});
  return model;
}

ViewToggles EverythingOn() {
  ViewToggles toggles;
  // This is the one toggle moved from its default. The rest stay as ViewToggles sets them.
  toggles.Set(ViewToggle::BareTopLeft, false);
  return toggles;
}

// What every benchmark here needs, built before its timed loop. The destructor body runs before
// any member is destroyed, so FreeSymbolSet still finds the measurer and the set alive.
struct SheetFixture {
  QtTextMeasurer measurer;
  SymbolSet symbols;
  QuietMessenger messenger;
  ChartModel model = BandedChart(800, 23);
  PageLayout layout;

  // The path names no real folder, so the symbols do not depend on files that happen to be on the
  // machine.
  SheetFixture() { LoadSymbolSet(symbols, "/nonexistent/", measurer); }
  ~SheetFixture() { FreeSymbolSet(symbols); }
  PictureTools Tools() { return {measurer, messenger, nullptr}; }
};

void BM_BuildChartSheetWholeChart(benchmark::State& state) {
  SheetFixture f;
  f.layout.OutputDpi = 600;
  // One page is made as large as the chart, 800 x 800 cells, and page 0 is then asked for, where
  // the page benchmark asks for pages from 1.
  f.layout.CellsPerPageX = f.layout.CellsPerPageY = 800;
  ChartSheet sheet;
  for (auto _ : state) {
    if (!BuildChartSheet(sheet, f.layout, f.model, f.symbols, EverythingOn(), "", 0, f.Tools()))
      state.SkipWithError("not built");
    // Handing the result to DoNotOptimize keeps the compiler from dropping work whose outcome
    // nothing else reads inside the loop.
    benchmark::DoNotOptimize(sheet.ChartSheetPicture.Ops().data());
  }
  state.counters["ops"] = double(sheet.ChartSheetPicture.Ops().size());
}
BENCHMARK(BM_BuildChartSheetWholeChart)->Unit(benchmark::kMillisecond);

// Times the saving alone, as the sheet is built once before the loop. The two callers differ only
// in the name they pass, so the ending of the file name is what selects EMF or WMF.
void SaveWholeChart(benchmark::State& state, const char* name) {
  SheetFixture f;
  f.layout.CellsPerPageX = f.layout.CellsPerPageY = 800;
  ChartSheet sheet;
  if (!BuildChartSheet(sheet, f.layout, f.model, f.symbols, EverythingOn(), "", 0, f.Tools()))
    state.SkipWithError("not built");
  // The process number goes in front of the name, as in 4321-sheet.emf, so that two runs at once
  // do not write over each other's file. Every iteration rewrites the same file.
  const std::string file =
      (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + name)).string();
  for (auto _ : state) {
    if (!SavePictureFile(sheet.ChartSheetPicture, file, f.measurer))
      state.SkipWithError("not saved");
  }
  // The size has to be read before the file is removed on the next line.
  state.counters["bytes"] = double(std::filesystem::file_size(file));
  std::filesystem::remove(file);
}
void BM_SaveChartSheetEmf(benchmark::State& state) { SaveWholeChart(state, "-sheet.emf"); }
void BM_SaveChartSheetWmf(benchmark::State& state) { SaveWholeChart(state, "-sheet.wmf"); }
BENCHMARK(BM_SaveChartSheetEmf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveChartSheetWmf)->Unit(benchmark::kMillisecond);

// Page 1 and a middle page of the 800 x 800 chart.
void BM_BuildChartSheetPage(benchmark::State& state) {
  SheetFixture f;
  f.layout.CellSizeMm = 1.4;
  // Measuring comes first, because the fill takes its result and sets the cells per page that the
  // counters report. With 125 x 187 cells a page, 800 cells need 7 pages across (800 / 125 = 6.4)
  // and 5 down (800 / 187 = 4.3).
  const PageMeasure measure = BuildPageParamsMeasure(f.layout, {200, 287}, 800, 800);
  BuildPageParamsFill(f.layout, measure, 800, 800);
  const int page = int(state.range(0));
  ChartSheet sheet;
  for (auto _ : state) {
    if (!BuildChartSheet(sheet, f.layout, f.model, f.symbols, EverythingOn(), "", page, f.Tools()))
      state.SkipWithError("not built");
    benchmark::DoNotOptimize(sheet.ChartSheetPicture.Ops().data());
  }
  state.counters["cells_across"] = f.layout.CellsPerPageX;
  state.counters["cells_down"] = f.layout.CellsPerPageY;
}
// Page 12 of the 7 x 5 grid touches no edge of the chart, whether pages are counted along rows
// (row 2, column 5) or down columns (column 3, row 2).
BENCHMARK(BM_BuildChartSheetPage)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);

// 256 colours of a 16 x 16 picture matched against the program's catalogue.
void BM_BuildLegend256(benchmark::State& state) {
  SheetFixture f;
  ChartModel model;
  model.ProgramFolder = KANVISTA_RESOURCES "/";
  LoadColorTable(model, f.messenger);
  const ChartSettings settings = FirstRunSettings();
  ChartSession session(model, settings);
  Raster picture(16, 16);
  // Only the palette of this maker is used, so its side is 1. The benchmark argument is the random
  // seed.
  const bench::ChartPictureMaker maker(1, unsigned(state.range(0)));
  // Each colour gets exactly one pixel: colour 37 goes to x = 5, y = 2.
  for (int i = 0; i < 256; ++i) picture.Set(i % 16, i / 16, maker.palette[std::size_t(i)]);
  // Equal colours share one palette entry, so a seed that drew a colour twice would give fewer
  // than 256 entries and a lighter legend. The check stops such a run from passing as a full one.
  if (!session.TakePicture(picture, "bench.bmp", f.messenger) || model.PaleteItems.size() != 256)
    state.SkipWithError("no chart of 256 colours");
  LegendOptions options;
  options.logo = LegendLogo();
  Legend legend;
  for (auto _ : state) {
    if (!BuildLegend(legend, session, f.symbols, options, 600, "", f.Tools()))
      state.SkipWithError("not built");
    benchmark::DoNotOptimize(legend.LegendPicture.Ops().data());
  }
  state.counters["height_dots"] = legend.LegendHeight;
}
BENCHMARK(BM_BuildLegend256)->Arg(5)->Arg(31)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kanvista

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Qt reads the platform when the application object is made, so this must come before it.
  // Offscreen needs no display, and a value set by the user is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
