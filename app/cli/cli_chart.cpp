/*
 * Runs the chart command, from its arguments to a palette table printed as text. ParseChartArgs
 * turns the arguments into one request, LoadChart builds and matches the chart from it, and the
 * session's ready-made texts are then printed. The table and its two panels go to `out`, while
 * messages and remarks on unmatched colours go to `err`, so a script can read the table alone. The
 * exit status is 2 for wrong arguments, 1 when no chart could be made and 0 otherwise.
 */
#include "app/cli/cli_chart_loading.h"
#include "app/cli/cli_command.h"
#include "app/cli/cli_messenger.h"
#include "app/cli/cli_reduction_options.h"
#include "core/base/program_folder.h"
#include "core/chart/chart_session.h"
#include "core/chart/chart_threads.h"
#include "core/chart/picture_intake.h"
#include "core/reduction/color_reduction.h"
#include "core/text/number_format.h"
#include "core/threads/color_table_file.h"
#include "core/threads/thread_matching.h"

namespace kanvista::cli {
namespace {

constexpr const char* kChartUsage =
    "usage: kanvista-chart chart PICTURE [--palette P] [--colors N] [--dither D] [--brand B] "
    "[--exclude-top-left]\n";

struct ChartRequest {
  std::string picture;
  ReductionChoices reduction;  // used when the picture needs reduction
  MatchOptions match;
};

std::optional<ChartRequest> ParseChartArgs(const std::vector<std::string>& args,
                                           std::ostream& err) {
  ChartRequest request;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Bound before any value is read, so `arg` still names the option in a message after `i` has
    // moved on to its value.
    const std::string& arg = args[i];
    const OptionRead read = ReadReductionOption(args, i, request.reduction);
    if (read == OptionRead::Bad) {
      err << "kanvista-chart: " << arg << " needs a list index\n" << kChartUsage;
      return std::nullopt;
    }
    if (read == OptionRead::Taken) continue;
    // Checked ahead of the branch below, which reads args[++i] without a further look at the end
    // of the list.
    if (arg == "--brand" && i + 1 == args.size()) {
      err << "kanvista-chart: " << arg << " needs a value\n" << kChartUsage;
      return std::nullopt;
    }
    if (arg == "--brand") {
      const std::optional<int> brand = BrandIndexOf(args[++i]);
      if (!brand) {
        PrintBrandChoices(args[i], err);
        return std::nullopt;
      }
      request.match.brandIndex = *brand;
    } else if (arg == "--exclude-top-left") {
      // A second plain argument ends in the next branch as well: with "a.bmp b.bmp" the first
      // becomes the picture and the second is reported as unexpected.
      request.match.excludeTopLeftColor = true;
    } else if (arg.starts_with("--") || !request.picture.empty()) {
      err << "kanvista-chart: unexpected argument \"" << arg << "\"\n" << kChartUsage;
      return std::nullopt;
    } else {
      request.picture = arg;
    }
  }
  if (request.picture.empty()) {
    err << kChartUsage;
    return std::nullopt;
  }
  return request;
}

void PrintRow(const PaleteTableRow& row, std::ostream& out) {
  // The tab goes before each column but the first, so a row has no trailing tab and an empty row
  // gives a blank line.
  for (std::size_t column = 0; column < row.size(); ++column)
    out << (column ? "\t" : "") << row[column];
  out << '\n';
}

// Says for every colour without a thread how far the nearest one is.
void ExplainUnmatched(const ChartModel& model, int tolerancePercent, std::ostream& err) {
  for (std::size_t i = 0; i < model.PaleteItems.size(); ++i) {
    const TPaleteItem& item = model.PaleteItems[i];
    // Either sign of a match is enough to skip the colour: a similarity above zero or a thread
    // colour that is set.
    if (item.Similarity > 0 || item.ThreadColor != kNoColor) continue;
    err << "colour " << i + 1 << " (" << ColorToDecimal(item.Color) << "): no thread within "
        << tolerancePercent << " %";
    // Searched with 101 in place of the tolerance, so that a thread beyond the tolerance is found
    // too; a negative index is then reported as an empty catalogue.
    const NearestThread nearest = FindNearestThread(item.Color, model.ColorTable, 101);
    if (nearest.index < 0)
      err << "; the catalogue is empty\n";
    else
      err << "; the nearest is DMC " << model.ColorTable[std::size_t(nearest.index)].DmcNumber
          << " at " << FormatFixed(nearest.distance, 8, 2) << " %\n";
  }
}

}  // namespace

int RunChartIn(const std::string& programFolder, const std::vector<std::string>& args,
               std::ostream& out, std::ostream& err) {
  const std::optional<ChartRequest> request = ParseChartArgs(args, err);
  if (!request) return 2;
  StreamMessenger messenger(err);
  const std::unique_ptr<LoadedChart> chart = LoadChart(
      programFolder, request->picture, request->reduction, request->match, messenger, err);
  if (!chart) return 1;
  const ChartModel& model = chart->model;
  const ChartSettings& settings = chart->settings;
  ChartSession& session = *chart->session;

  const PaleteTableTexts& texts = session.Texts();
  for (const PaleteTableRow& row : texts.rows) PrintRow(row, out);
  out << '\n' << texts.costPanel << '\n' << texts.similarityPanel << '\n';
  // Colours without a thread are explained but do not change the exit status. The tolerance comes
  // from the loaded chart's own settings.
  ExplainUnmatched(model, settings.PrCol, err);
  return 0;
}

int RunChart(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunChartIn(FindProgramFolder(ExecutableFolder()), args, out, err);
}

}  // namespace kanvista::cli
