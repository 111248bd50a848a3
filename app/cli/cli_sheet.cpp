/*
 * Turns a picture into a single chart sheet. The arguments are parsed completely before the
 * program folder or the picture is touched, then the chart is loaded, the layout is settled and
 * the sheet is built with the symbol set. The layout has two forms: the whole chart on one sheet,
 * or one numbered page of a chart split by printable area and margins. Bad arguments end with exit
 * code 2, failures after parsing with 1, success with 0.
 */
#include "app/cli/cli_chart_loading.h"
#include "app/cli/cli_command.h"
#include "app/cli/cli_font_application.h"
#include "app/cli/cli_messenger.h"
#include "app/cli/cli_print_options.h"
#include "app/cli/cli_reduction_options.h"
#include "core/base/program_folder.h"
#include "gui/qt_text_measurer.h"
#include "print/chart_sheet.h"
#include "print/page_layout.h"
#include "views/symbol_set.h"

namespace kanvista::cli {
namespace {

constexpr const char* kSheetUsage =
    "usage: kanvista-chart sheet PICTURE -o OUT.wmf|OUT.emf [--dpi N] [--cell-tenths N] "
    "[--off LIST] [--exclude-top-left] [--page N --printable WxH --margins L,R,T,B]\n";
constexpr const char* kMsgPrintFailed = "Ошибка печати.";

struct SheetRequest {
  std::string picture;
  std::string output;
  // Kept as text so that its range is checked later by ExportDpiFromText, which makes a bad value
  // a warning with exit code 1 and not a usage error.
  std::string dpiText = "600";
  ReductionChoices reduction;
  MatchOptions match;
  ViewToggles toggles = *TogglesWithOff("");
  PageLayout layout;
  // 0 means that no page was asked for; the parser accepts numbers from 1.
  int page = 0;
  std::optional<PrintableArea> printable;
  // The margins go straight into `layout`, so this flag is what tells given margins from the
  // layout's own defaults.
  bool marginsGiven = false;
};

// Gives nullopt only after writing the reason to `err`. When one of the options handled here is
// repeated, the last one counts; a second picture name is refused.
std::optional<SheetRequest> ParseSheetArgs(const std::vector<std::string>& args,
                                           std::ostream& err) {
  SheetRequest request;
  bool excludeTopLeft = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const OptionRead read = ReadReductionOption(args, i, request.reduction);
    if (read == OptionRead::Bad) {
      err << "kanvista-chart: " << arg << " needs a list index\n" << kSheetUsage;
      return std::nullopt;
    }
    if (read == OptionRead::Taken) continue;
    // An option without its value, as in a final `-o`, matches no branch that needs one and ends
    // as an unexpected argument. A value is taken as it stands, even if it starts with "-".
    const bool hasValue = i + 1 < args.size();
    if (arg == "-o" && hasValue) {
      request.output = args[++i];
    } else if (arg == "--dpi" && hasValue) {
      request.dpiText = args[++i];
    } else if (arg == "--cell-tenths" && hasValue) {
      const std::optional<int> tenths = ParseWhole(args[++i]);
      if (!tenths) {
        err << "kanvista-chart: --cell-tenths needs a whole number\n";
        return std::nullopt;
      }
      // Dividing by 10.0 keeps the fraction: 25 tenths, if the clamp leaves them alone, become 2.5
      // mm.
      request.layout.CellSizeMm = ClampCellTenths(*tenths) / 10.0;
    } else if (arg == "--off" && hasValue) {
      const std::optional<ViewToggles> toggles = TogglesWithOff(args[++i]);
      if (!toggles) {
        err << "kanvista-chart: --off takes a list of " << kToggleNames << '\n';
        return std::nullopt;
      }
      request.toggles = *toggles;
    } else if (arg == "--exclude-top-left") {
      excludeTopLeft = true;
    } else if (arg == "--page" && hasValue) {
      const std::optional<int> page = ParseWhole(args[++i]);
      if (!page || *page < 1) {
        err << "kanvista-chart: --page needs a page number from 1\n";
        return std::nullopt;
      }
      request.page = *page;
    } else if (arg == "--printable" && hasValue) {
      request.printable = ParsePrintableArea(args[++i]);
      if (!request.printable) {
        err << "kanvista-chart: --printable needs a width and height in millimetres, "
               "such as 200x287\n";
        return std::nullopt;
      }
    } else if (arg == "--margins" && hasValue) {
      if (!ParseMargins(args[++i], request.layout)) {
        err << "kanvista-chart: --margins needs four whole millimetres 0 to 50, such as "
               "15,10,15,10\n";
        return std::nullopt;
      }
      request.marginsGiven = true;
    } else if (arg.starts_with("-") || !request.picture.empty()) {
      err << "kanvista-chart: unexpected argument \"" << arg << "\"\n" << kSheetUsage;
      return std::nullopt;
    } else {
      request.picture = arg;
    }
  }
  // Set after the loop because `--off` replaces the whole toggle set; set inside it, the flag
  // would be lost whenever `--off` came later. The same flag goes to the colour matching, so that
  // the view and the matching agree.
  request.toggles.Set(ViewToggle::BareTopLeft, excludeTopLeft);
  request.match.excludeTopLeftColor = excludeTopLeft;
  // The three page options go together or not at all: `--page 2` alone makes pageMode true and
  // pageComplete false, which ends in the usage text.
  const bool pageMode = request.page > 0 || request.printable || request.marginsGiven;
  const bool pageComplete = request.page > 0 && request.printable && request.marginsGiven;
  if (request.picture.empty() || request.output.empty() || (pageMode && !pageComplete)) {
    err << kSheetUsage;
    return std::nullopt;
  }
  return request;
}

}  // namespace

int RunSheetIn(const std::string& programFolder, const std::vector<std::string>& args,
               std::ostream& out, std::ostream& err) {
  std::optional<SheetRequest> request = ParseSheetArgs(args, err);
  if (!request) return 2;
  StreamMessenger messenger(err);
  PageLayout& layout = request->layout;
  // Checked before the chart is loaded, so a wrong resolution costs no picture work.
  const std::optional<int> dpi = ExportDpiFromText(request->dpiText);
  if (!dpi) {
    messenger.Warning(kMsgExportDpiRange);
    return 1;
  }
  layout.OutputDpi = *dpi;
  const std::unique_ptr<LoadedChart> chart = LoadChart(
      programFolder, request->picture, request->reduction, request->match, messenger, err);
  if (!chart) return 1;
  const ChartModel& model = chart->model;

  if (request->page > 0) {
    // The parser lets a page through only together with a printable area, so the optional holds a
    // value here. The fill works from this measure and must run before PageParams can be counted.
    const PageMeasure measure =
        BuildPageParamsMeasure(layout, *request->printable, model.ChartWidth, model.ChartHeight);
    if (!BuildPageParamsFill(layout, measure, model.ChartWidth, model.ChartHeight)) {
      messenger.Error(kMsgPrintFailed);
      return 1;
    }
    // Pages count from 1, so the page equal to the size is the last one: with 4 pages, 4 passes
    // and 5 is refused.
    if (std::size_t(request->page) > layout.PageParams.size()) {
      err << "kanvista-chart: the chart has " << layout.PageParams.size() << " page"
          << (layout.PageParams.size() == 1 ? "" : "s") << '\n';
      return 1;
    }
  } else {
    // Without a page the whole chart counts as one page, as many cells wide and high as the chart
    // itself.
    layout.CellsPerPageX = model.ChartWidth;
    layout.CellsPerPageY = model.ChartHeight;
  }

  // Qt needs an application object before it can work with fonts. Declared ahead of the measurer
  // and the symbols, it is also destroyed after them.
  const std::unique_ptr<QGuiApplication> application = FontApplication();
  QtTextMeasurer measurer;
  SymbolSet symbols;
  LoadSymbolSet(symbols, programFolder, measurer);
  ChartSheet sheet;
  const bool built = BuildChartSheet(sheet, layout, model, symbols, request->toggles,
                                     request->output, request->page, {measurer, messenger});
  // Freed before the result is looked at, so that a failed build releases the symbols too.
  FreeSymbolSet(symbols);
  if (!built) return 1;
  out << "sheet\t" << sheet.SheetWidth << 'x' << sheet.SheetHeight << '\n';
  return 0;
}

int RunSheet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunSheetIn(FindProgramFolder(ExecutableFolder()), args, out, err);
}

}  // namespace kanvista::cli
