/*
 * Builds a matched chart from a picture file for the commands that need threads, and reads brand
 * names given on the command line. The picture is taken in first, reduced by ChoicesReducer if
 * needed, and then handed to a session that works on the model and settings of the same
 * LoadedChart.
 */
#include "app/cli/cli_chart_loading.h"

#include "core/chart/chart_threads.h"
#include "core/threads/thread_brand.h"

namespace kanvista::cli {

std::optional<Raster> ChoicesReducer::ReduceColors(const Raster& source) {
  IndexedPicture reduced;
  const ReductionStatus status = ReducePicture(source, choices_, reduced);
  // The caller only learns that there is no raster, so the reason is written here, where the
  // status is still known.
  if (status != ReductionStatus::Ok) {
    err_ << "kanvista-chart: " << ReductionStatusText(status) << '\n';
    return std::nullopt;
  }
  return ToRaster(reduced);
}

std::optional<int> BrandIndexOf(const std::string& text) {
  // Only A to Z are changed, for example 'R' to 'r'; other bytes must match the brand's name
  // exactly.
  const auto lower = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
  };
  for (int i = 0; i < kThreadBrandCount; ++i)
    if (lower(text) == lower(kThreadBrandNames[std::size_t(i)])) return i;
  // Names are tried before numbers, and a number is exactly one digit: "0" is the first brand,
  // "00" is none.
  if (text.size() == 1 && text[0] >= '0' && text[0] < char('0' + kThreadBrandCount))
    return text[0] - '0';
  return std::nullopt;
}

void PrintBrandChoices(const std::string& unknown, std::ostream& err) {
  err << "kanvista-chart: unknown brand \"" << unknown << "\"; the brands are";
  for (int b = 0; b < kThreadBrandCount; ++b)
    err << (b ? ", \"" : " \"") << kThreadBrandNames[std::size_t(b)] << '"';
  err << " (or their numbers 0 to " << kThreadBrandCount - 1 << ")\n";
}

std::unique_ptr<LoadedChart> LoadChart(const std::string& programFolder,
                                       const std::string& picturePath,
                                       const ReductionChoices& reduction,
                                       const MatchOptions& matching, Messenger& messenger,
                                       std::ostream& err) {
  ChoicesReducer reducer(reduction, err);
  std::optional<Raster> picture = IntakePicture(picturePath, reducer, messenger);
  if (!picture) return nullptr;
  auto chart = std::make_unique<LoadedChart>();
  chart->model.ProgramFolder = programFolder;
  // A missing or damaged catalogue is reported and leaves every colour without a thread,
  // as in the program.
  LoadColorTable(chart->model, messenger);
  // The session is given the model inside the heap object, which callers read later as
  // chart->model, so the two must stay together. The catalogue and the matching choice are in
  // place before TakePicture builds the chart.
  chart->session = std::make_unique<ChartSession>(chart->model, chart->settings);
  chart->session->SetMatching(matching);
  if (!chart->session->TakePicture(std::move(*picture), picturePath, messenger)) return nullptr;
  return chart;
}

std::unique_ptr<QGuiApplication> FontApplication() {
  if (QCoreApplication::instance()) return nullptr;
  static int argc = 3;
  static char name[] = "kanvista-chart", option[] = "-platform", platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace kanvista::cli
