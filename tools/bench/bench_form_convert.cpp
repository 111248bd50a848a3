// The reduction dialog from a change of one of its lists to the repainted window, on 800 x
// 600 photographs (the 800 x 800 BMPs of run-benchmarks.sh, their middle rows), offscreen.
// Each run counts the conversion (reduction and the picture shown) apart from the paint.
// Target: 100 ms or less at every choice, for the whole of it.
//
// FormConvert/ changes to a choice not reduced before, with nothing reduced ahead of time
// (the dialog on one core); FormConvertAtHand/ to one reduced before, as the choice one step
// away usually is on screen: the dialog's own part alone.
#include <benchmark/benchmark.h>
#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <chrono>
#include <string>
#include <vector>

#include "bench_data.h"
#include "bench_photos.h"
#include "core/base/messenger.h"
#include "dialogs/form_convert.h"

namespace kanvista {
namespace {

class SilentMessenger : public Messenger {
 public:
  void Warning(const std::string&) override {}
  void Error(const std::string&) override {}
  bool Ask(const std::string&) override { return false; }
};

Raster MiddleRows(const Raster& picture, int height) {
  Raster cut(picture.width, height);
  const int top = (picture.height - height) / 2;
  for (int y = 0; y < height; ++y)
    std::copy(picture.Row(top + y), picture.Row(top + y) + std::size_t(picture.width) * 3,
              cut.Row(y));
  return cut;
}

using Clock = std::chrono::steady_clock;
double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The list the change is made in, and the choice it leaves before the change.
struct Change {
  const char* list;
  ReductionChoices before;
  int index;
};

Change ChangeTo(const ReductionChoices& c) {
  ReductionChoices before = c;
  before.dither = (c.dither + 1) % kDitherChoices;
  return {"ComboBoxBlur", before, c.dither};
}

void ChangeAndPaint(benchmark::State& state, TFormConvert& dialog,
                    const std::vector<Raster>& pictures, ReductionChoices choices, bool atHand) {
  const Change change = ChangeTo(choices);
  // The window as the screen's backing store holds it.
  QImage window(dialog.size(), QImage::Format_RGB32);
  auto* list = dialog.findChild<QComboBox*>(change.list);
  std::size_t next = 0;
  double convertMs = 0, paintMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    dialog.SetSource(pictures[next]);
    dialog.ClearResult();
    if (atHand) {
      dialog.SetChoices(choices);
      dialog.Convert();
    }
    dialog.SetChoices(change.before);
    dialog.Convert();
    QApplication::processEvents();
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    list->setCurrentIndex(change.index);  // converts, as a choice in the window does
    while (dialog.Converting()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const Clock::time_point converted = Clock::now();
    QApplication::processEvents();
    dialog.render(&window);
    const Clock::time_point painted = Clock::now();
    convertMs += Milliseconds(converted - start);
    paintMs += Milliseconds(painted - converted);
    if (!dialog.ResultPicture()) {
      state.SkipWithError("the conversion failed");
      break;
    }
    next = (next + 1) % pictures.size();
  }
  const double runs = double(state.iterations());
  state.counters["convert_ms"] = runs > 0 ? convertMs / runs : 0;
  state.counters["paint_ms"] = runs > 0 ? paintMs / runs : 0;
  state.SetLabel("target <= 100 ms");
}

void NoData(benchmark::State& state) {
  for (auto _ : state) state.SkipWithError("no pictures: run tools/bench/run-benchmarks.sh");
}

std::string ChoiceName(const ReductionChoices& c) {
  std::string name = "palette:" + std::to_string(c.palette);
  if (c.palette == kOptimisedPaletteChoice)
    name += "/colors:" + std::to_string(ColorCountOfChoice(c.colors));
  return name + "/dither:" + std::to_string(c.dither);
}

}  // namespace
}  // namespace kanvista

int main(int argc, char** argv) {
  using namespace kanvista;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  std::vector<Raster> pictures;
  for (const auto& path : bench::DataFiles(".bmp")) {
    const std::optional<Raster> picture = bench::DecodedPhotograph(path);
    if (picture && picture->height >= 600) pictures.push_back(MiddleRows(*picture, 600));
  }
  SilentMessenger messenger;
  TFormConvert dialog(messenger);
  dialog.SetLookAhead(false);
  // Room for both pictures at one screen pixel per picture pixel.
  dialog.resize(1640, 800);
  dialog.show();
  QApplication::processEvents();
  if (pictures.empty()) {
    benchmark::RegisterBenchmark("FormConvert/NoData", NoData);
  } else {
    for (int palette = 0; palette < kPaletteChoices; ++palette) {
      const int counts = palette == kOptimisedPaletteChoice ? kColorCountChoices : 1;
      for (int colors = 0; colors < counts; ++colors)
        for (int dither = 0; dither < kDitherChoices; ++dither) {
          const ReductionChoices choices{palette, palette == kOptimisedPaletteChoice ? colors : 2,
                                         dither};
          for (const bool atHand : {false, true})
            benchmark::RegisterBenchmark(
                ((atHand ? "FormConvertAtHand/" : "FormConvert/") + ChoiceName(choices)).c_str(),
                [&dialog, &pictures, choices, atHand](benchmark::State& s) {
                  ChangeAndPaint(s, dialog, pictures, choices, atHand);
                })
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
