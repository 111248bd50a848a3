/*
 * Writes the legend of a picture's chart as a metafile. The arguments are gathered into one
 * LegendRequest, whose parts then go separate ways: the reduction and matching choices to
 * LoadChart, the font, names and logo to BuildLegend. The resolution is checked before the chart
 * is loaded, so a wrong one costs no work. The finished legend's size and number of palette
 * colours are printed as one line.
 */
#include "app/cli/cli_chart_loading.h"
#include "app/cli/cli_command.h"
#include "app/cli/cli_font_application.h"
#include "app/cli/cli_messenger.h"
#include "app/cli/cli_print_options.h"
#include "app/cli/cli_reduction_options.h"
#include "core/base/program_folder.h"
#include "gui/qt_text_measurer.h"
#include "print/legend.h"
#include "print/legend_logo.h"
#include "print/page_layout.h"
#include "views/symbol_set.h"

namespace kanvista::cli {
namespace {

constexpr const char* kLegendUsage =
    "usage: kanvista-chart legend PICTURE -o OUT.wmf|OUT.emf [--dpi N] [--font NAME] "
    "[--font-size PT] [--names 1|2] [--brand B]\n";
constexpr int kMaxFontPoints = 512;  // as the settings keep it

struct LegendRequest {
  std::string picture;
  std::string output;
  // Kept as text until the run, where ExportDpiFromText both reads it and checks its range.
  std::string dpiText = "600";
  ReductionChoices reduction;
  MatchOptions match;
  LegendOptions options;
};

std::optional<LegendRequest> ParseLegendArgs(const std::vector<std::string>& args,
                                             std::ostream& err) {
  LegendRequest request;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const OptionRead read = ReadReductionOption(args, i, request.reduction);
    if (read == OptionRead::Bad) {
      err << "kanvista-chart: " << arg << " needs a list index\n" << kLegendUsage;
      return std::nullopt;
    }
    if (read == OptionRead::Taken) continue;
    // An option that lacks its value matches none of the branches asking for `hasValue` and falls
    // through to the "unexpected argument" message, so "-o" as the last argument is reported by
    // that name.
    const bool hasValue = i + 1 < args.size();
    if (arg == "-o" && hasValue) {
      request.output = args[++i];
    } else if (arg == "--dpi" && hasValue) {
      request.dpiText = args[++i];
    } else if (arg == "--font" && hasValue) {
      request.options.font.name = args[++i];
    } else if (arg == "--font-size" && hasValue) {
      const std::optional<int> points = ParseWhole(args[++i]);
      // Text that is no whole number and a size outside 1 to 512 get the same message, so the
      // value is only used once it is known to be in range.
      if (!points || *points < 1 || *points > kMaxFontPoints) {
        err << "kanvista-chart: --font-size needs whole points 1 to " << kMaxFontPoints << '\n';
        return std::nullopt;
      }
      request.options.font.points = *points;
    } else if (arg == "--names" && hasValue) {
      const std::string variant = args[++i];
      if (variant != "1" && variant != "2") {
        err << "kanvista-chart: --names is 1 (English) or 2 (Russian)\n";
        return std::nullopt;
      }
      // Only "1" and "2" get this far, so anything but "1" here means the second set of names.
      request.options.firstNameVariant = variant == "1";
    } else if (arg == "--brand" && hasValue) {
      const std::optional<int> brand = BrandIndexOf(args[++i]);
      if (!brand) {
        // `i` already stands on the value, so the message quotes the unknown brand and not the
        // option.
        PrintBrandChoices(args[i], err);
        return std::nullopt;
      }
      request.match.brandIndex = *brand;
    } else if (arg.starts_with("-") || !request.picture.empty()) {
      err << "kanvista-chart: unexpected argument \"" << arg << "\"\n" << kLegendUsage;
      return std::nullopt;
    } else {
      request.picture = arg;
    }
  }
  if (request.picture.empty() || request.output.empty()) {
    err << kLegendUsage;
    return std::nullopt;
  }
  return request;
}

}  // namespace

int RunLegendIn(const std::string& programFolder, const std::vector<std::string>& args,
                std::ostream& out, std::ostream& err) {
  // Not const, as the logo is added to its options later.
  std::optional<LegendRequest> request = ParseLegendArgs(args, err);
  if (!request) return 2;
  StreamMessenger messenger(err);
  const std::optional<int> dpi = ExportDpiFromText(request->dpiText);
  // A resolution out of range ends with the program's own warning and status 1, unlike the
  // mistakes found while parsing, which give 2.
  if (!dpi) {
    messenger.Warning(kMsgExportDpiRange);
    return 1;
  }
  const std::unique_ptr<LoadedChart> chart = LoadChart(
      programFolder, request->picture, request->reduction, request->match, messenger, err);
  if (!chart) return 1;

  // Fonts are needed from here on, by the symbols as well as the legend. The application is
  // declared first and so outlives the measurer and the symbols.
  const std::unique_ptr<QGuiApplication> application = FontApplication();
  QtTextMeasurer measurer;
  SymbolSet symbols;
  LoadSymbolSet(symbols, programFolder, measurer);
  request->options.logo = LegendLogo();
  Legend legend;
  const bool built = BuildLegend(legend, *chart->session, symbols, request->options, *dpi,
                                 request->output, {measurer, messenger, nullptr});
  // Released whether or not the legend was built, hence before the test of `built`.
  FreeSymbolSet(symbols);
  if (!built) return 1;
  // For a legend of 800 by 600 with 12 palette colours this prints "legend", "800x600" and "12",
  // separated by tabs.
  out << "legend\t" << legend.LegendWidth << 'x' << legend.LegendHeight << '\t'
      << chart->model.PaleteItems.size() << '\n';
  return 0;
}

int RunLegend(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunLegendIn(FindProgramFolder(ExecutableFolder()), args, out, err);
}

}  // namespace kanvista::cli
