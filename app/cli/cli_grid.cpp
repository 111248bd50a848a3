/*
 * Writes the chart grid of a picture as a bitmap. The arguments become one GridRequest; the
 * picture is then taken in and reduced if needed, a session fills the model from it, and the model
 * is drawn with the symbol set at a cell size worked out from the zoom. The steps are done here
 * rather than through LoadChart, and no thread catalogue is loaded. The exit status is 2 for wrong
 * arguments and 1 for a failure after that.
 */
#include <array>
#include <optional>
#include <sstream>

#include "app/cli/cli_command.h"
#include "app/cli/cli_font_application.h"
#include "app/cli/cli_messenger.h"
#include "app/cli/cli_print_options.h"
#include "app/cli/cli_reduction_options.h"
#include "core/base/program_folder.h"
#include "core/chart/chart_session.h"
#include "core/chart/picture_intake.h"
#include "core/render/cell_geometry.h"
#include "gui/qt_text_measurer.h"
#include "views/chart_export.h"
#include "views/symbol_set.h"

namespace kanvista::cli {
namespace {

constexpr const char* kGridUsage =
    "usage: kanvista-chart grid PICTURE -o OUT.bmp [--zoom TEXT] [--koeff N] [--off LIST] "
    "[--exclude-top-left] [--palette P] [--colors N] [--dither D]\n"
    "  LIST: a comma list of symbols, colour, tenth, outline, centre\n";

struct GridRequest {
  std::string picture;
  std::string output;
  std::string zoomText = "200%";
  int koeffWHCells = 7;
  ViewToggles toggles;
  ReductionChoices reduction;
};

bool SwitchOff(const std::string& list, ViewToggles& toggles, std::ostream& err) {
  std::string unknown;
  // An unknown name in the list fails the whole command, with that name in the message.
  if (SwitchTogglesOff(list, toggles, &unknown)) return true;
  err << "kanvista-chart: unknown toggle \"" << unknown << "\"\n" << kGridUsage;
  return false;
}

std::optional<int> WholeNumber(const std::string& text) {
  // At most four digits keep the value at 9999 or below, so the sum cannot overflow. Signs and
  // spaces are refused: "57" goes 5, then 5 * 10 + 7 = 57, while "-5" stops at its first
  // character.
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<GridRequest> ParseGridArgs(const std::vector<std::string>& args, std::ostream& err) {
  GridRequest request;
  // Set off here so that the top left colour is left bare only when --exclude-top-left asks for
  // it.
  request.toggles.Set(ViewToggle::BareTopLeft, false);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const OptionRead read = ReadReductionOption(args, i, request.reduction);
    if (read == OptionRead::Bad) {
      err << "kanvista-chart: " << arg << " needs a list index\n" << kGridUsage;
      return std::nullopt;
    }
    if (read == OptionRead::Taken) continue;
    // One check for all four options that take a value, so each args[++i] below stays inside the
    // list.
    const bool takesValue = arg == "-o" || arg == "--zoom" || arg == "--koeff" || arg == "--off";
    if (takesValue && i + 1 == args.size()) {
      err << "kanvista-chart: " << arg << " needs a value\n" << kGridUsage;
      return std::nullopt;
    }
    if (arg == "-o") {
      request.output = args[++i];
    } else if (arg == "--zoom") {
      request.zoomText = args[++i];
    } else if (arg == "--koeff") {
      const std::optional<int> koeff = WholeNumber(args[++i]);
      // A missing number and zero are refused alike; a cell needs at least one pixel.
      if (!koeff || *koeff < 1) {
        err << "kanvista-chart: --koeff needs a whole number of pixels from 1\n" << kGridUsage;
        return std::nullopt;
      }
      request.koeffWHCells = *koeff;
    } else if (arg == "--off") {
      if (!SwitchOff(args[++i], request.toggles, err)) return std::nullopt;
    } else if (arg == "--exclude-top-left") {
      request.toggles.Set(ViewToggle::BareTopLeft, true);
    } else if (arg.starts_with("-") || !request.picture.empty()) {
      err << "kanvista-chart: unexpected argument \"" << arg << "\"\n" << kGridUsage;
      return std::nullopt;
    } else {
      request.picture = arg;
    }
  }
  // Both names are required, and this can only be known once all arguments are read, as they may
  // come in any order.
  if (request.picture.empty() || request.output.empty()) {
    err << kGridUsage;
    return std::nullopt;
  }
  return request;
}

}  // namespace

int RunGridIn(const std::string& programFolder, const std::vector<std::string>& args,
              std::ostream& out, std::ostream& err) {
  const std::optional<GridRequest> request = ParseGridArgs(args, err);
  if (!request) return 2;
  StreamMessenger messenger(err);
  ChoicesReducer reducer(request->reduction, err);
  std::optional<Raster> picture = IntakePicture(request->picture, reducer, messenger);
  if (!picture) return 1;

  ChartModel model;
  model.ProgramFolder = programFolder;
  ChartSettings settings = FirstRunSettings();
  // Set before the cell size is worked out, which reads it back from the settings together with
  // the zoom.
  settings.KoeffWHCells = request->koeffWHCells;
  ChartSession session(model, settings);
  if (!session.TakePicture(std::move(*picture), request->picture, messenger)) return 1;

  const int cellPixels =
      CellPixelsForZoom(ZoomPercentOfText(request->zoomText), settings.KoeffWHCells);
  // Created before anything measures text, and declared before the measurer so that it is
  // destroyed after it. It is null when an application exists already.
  const std::unique_ptr<QGuiApplication> application = FontApplication();
  QtTextMeasurer measurer;
  SymbolSet symbols;
  LoadSymbolSet(symbols, programFolder, measurer);
  const ChartExportResult result =
      WriteChartRaster(request->output, model, request->toggles, symbols, cellPixels);
  // Freed before the result is looked at, so every way out of the switch has released the symbols.
  FreeSymbolSet(symbols);
  // One pixel more than the cells take: 50 cells of 14 pixels give 701. These sizes serve the
  // report line and the too-large message.
  const int width = model.ChartWidth * cellPixels + 1;
  const int height = model.ChartHeight * cellPixels + 1;
  switch (result) {
    case ChartExportResult::Ok:
      out << "grid\t" << width << '\t' << height << '\t' << cellPixels << '\n';
      return 0;
    case ChartExportResult::TooLarge:
      messenger.Warning(ChartTooLargeMessage(request->zoomText, width, height));
      return 1;
    case ChartExportResult::Failed:
      // Leaves the switch for the export error below; the other two results return where they
      // stand.
      break;
  }
  messenger.Error(kMsgExportFailed);
  return 1;
}

int RunGrid(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunGridIn(FindProgramFolder(ExecutableFolder()), args, out, err);
}

}  // namespace kanvista::cli
