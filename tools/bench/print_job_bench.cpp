// Printing an 800 x 800 chart at 1,4 mm cells on A4 (35 pages) to a CUPS queue of the
// benchmark's own, from the page split to the document handed to CUPS.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "core/base/chart_settings.h"
#include "core/base/messenger.h"
#include "core/chart/chart_session.h"
#include "gui/qt_text_measurer.h"
#include "print/print_jobs.h"
#include "print/printer_device.h"
#include "views/symbol_set.h"

namespace kanvista {
namespace {

// Errors go to stderr, so a failed job leaves its reason there. Questions are answered yes, so no
// prompt can hold up the run.
class SilentMessenger : public Messenger {
 public:
  void Warning(const std::string&) override {}
  void Error(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  bool Ask(const std::string&) override { return true; }
};

// Stands in for the dialogs. It accepts the print range without touching the choice, so the range
// stays as the caller filled it in, and it names no export file.
class AllPages : public PrintJobHost {
 public:
  std::optional<std::string> ChooseExportFile() override { return std::nullopt; }
  bool ChoosePrintRange(int, int, PrintRangeChoice&) override { return true; }
};

// The test print server of tools/dev/cups, up while the benchmark runs.
class PrintServer {
 public:
  PrintServer() {
    // mkdtemp writes the folder's real name over the six X's, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/kanvista-bench-XXXXXX";
    folder_ = ::mkdtemp(pattern);
    const std::string command = Script() + " start " + folder_ + " KanvistaBench >/dev/null";
    ok_ = std::system(command.c_str()) == 0;
    // The CUPS client library takes its server from this variable, here a socket in the folder. It
    // must be set before the first CUPS call, or the jobs would go to the user's own print system.
    if (ok_) ::setenv("CUPS_SERVER", (folder_ + "/cups.sock").c_str(), 1);
  }
  ~PrintServer() {
    // The server is stopped before its folder is deleted, as its socket and jobs live there. This
    // also runs after a failed start, to clear what that left behind.
    std::system((Script() + " stop " + folder_ + " >/dev/null 2>&1").c_str());
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  bool Ok() const { return ok_; }
  // Each job kept as a file is dropped as it comes, so a long run does not fill the disk.
  void DropJobs() const {
    // With an error code, a missing jobs folder simply gives nothing to loop over, and a file that
    // cannot be removed is passed by.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/jobs", ignored))
      std::filesystem::remove(entry.path(), ignored);
  }

 private:
  static std::string Script() {
    return std::string(KANVISTA_SOURCE_DIR) + "/tools/dev/cups/test-print-server.sh";
  }
  std::string folder_;
  bool ok_ = false;
};

// Smooth bands of 64 colours broken by noise, as a reduced photograph gives.
Raster BandedPicture(int side) {
  // The fixed seed gives the same picture in every run.
  std::mt19937 random(11);
  std::vector<ColorValue> palette(64);
  for (ColorValue& color : palette) color = random() & 0xFFFFFF;
  Raster picture(side, side);
  // Bands are 9 pixels wide and 7 high. At x = 20, y = 15 the index is 20 / 9 + 15 / 7 * 5 = 12
  // plus noise of 0 to 2, so 12, 13 or 14, and the remainder keeps it below 64.
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      picture.Set(x, y, palette[std::size_t((x / 9 + y / 7 * 5 + random() % 3) % 64)]);
  return picture;
}

void BM_PrintChartSheets35Pages(benchmark::State& state) {
  // Made first, so CUPS_SERVER is set before the printer is looked up, and destroyed last, after
  // everything that may print.
  PrintServer server;
  if (!server.Ok()) {
    state.SkipWithError("the print server did not start");
    return;
  }
  ChartModel model;
  const ChartSettings settings = FirstRunSettings();
  ChartSession session(model, settings);
  SilentMessenger messenger;
  if (!session.TakePicture(BandedPicture(800), "/bench.bmp", messenger)) {
    state.SkipWithError("no chart");
    return;
  }
  QtTextMeasurer measurer;
  SymbolSet symbols;
  LoadSymbolSet(symbols, "/nonexistent/", measurer);
  PageLayout layout;
  layout.CellSizeMm = 1.4;
  ChartSheet sheet;
  Legend legend;
  SelectedPrinter printer;
  AllPages host;
  // The loop changes layout after this point and the page count is read from layout after the job,
  // so the context has to work on these locals and not on copies.
  PrintJobContext context{
      session, symbols, layout, sheet, legend, printer, PictureTools{measurer, messenger, nullptr}};
  const PrintJobOptions options;
  for (auto _ : state) {
    layout.OutputDpi = printer.ResolutionDpi();
    if (PrintChartSheets(context, host, options) != JobResult::Done) {
      state.SkipWithError("printing failed");
      break;
    }
    // Clearing the kept jobs is not part of printing and is left out of the time.
    state.PauseTiming();
    server.DropJobs();
    state.ResumeTiming();
  }
  const double pages = double(layout.PageParams.size());
  state.counters["pages"] = pages;
  // The rate is pages times iterations over time, and kInvert turns it over: 35 pages in 7 s are 5
  // pages a second, shown as 0.2 s a page.
  state.counters["s_per_page"] = benchmark::Counter(
      pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  FreeSymbolSet(symbols);
}
// Wall time is used because work done in other processes does not show in this one's CPU time.
BENCHMARK(BM_PrintChartSheets35Pages)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace kanvista

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt takes its own options out of argv here, and the benchmark library then parses what is left.
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
