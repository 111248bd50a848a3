/*
 * Works out how a picture's chart splits over printed pages and lists them, without sending
 * anything to a printer. The arguments are checked in full before the picture is opened, so a bad
 * command line returns 2 with no picture read, while a picture or layout that fails returns 1. The
 * margins and cell size go into one PageLayout; the measure taken from it and the picture's size
 * first words the fit message and then drives the filling of the page list that is printed.
 */
#include <algorithm>

#include "app/cli/cli_chart_loading.h"
#include "app/cli/cli_command.h"
#include "app/cli/cli_messenger.h"
#include "app/cli/cli_print_options.h"
#include "print/page_layout.h"

namespace kanvista::cli {
namespace {

constexpr const char* kPagesUsage =
    "usage: kanvista-chart pages PICTURE --printable WxH --margins L,R,T,B [--cell-tenths N]\n";
constexpr const char* kMsgPrintFailed = "Ошибка печати.";

// The message's carriage returns as line ends, for a terminal.
std::string AsLines(std::string text) {
  std::replace(text.begin(), text.end(), '\r', '\n');
  return text;
}

}  // namespace

int RunPages(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string picturePath;
  std::optional<PrintableArea> printable;
  bool marginsGiven = false;
  PageLayout layout;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--printable" && hasValue) {
      printable = ParsePrintableArea(args[++i]);
      if (!printable) {
        err << "kanvista-chart: --printable needs a width and height in millimetres, "
               "such as 200x287\n";
        return 2;
      }
    } else if (arg == "--margins" && hasValue) {
      if (!ParseMargins(args[++i], layout)) {
        err << "kanvista-chart: --margins needs four whole millimetres 0 to 50, such as "
               "15,10,15,10\n";
        return 2;
      }
      marginsGiven = true;
    } else if (arg == "--cell-tenths" && hasValue) {
      const std::optional<int> tenths = ParseWhole(args[++i]);
      if (!tenths) {
        err << "kanvista-chart: --cell-tenths needs a whole number\n";
        return 2;
      }
      // The option counts tenths of a millimetre, so 25, if the clamp leaves it as it is, becomes
      // 2.5 mm; the clamp works on the whole number, before the division.
      layout.CellSizeMm = ClampCellTenths(*tenths) / 10.0;
    } else if (arg.starts_with("-") || !picturePath.empty()) {
      // An option given last without its value fails hasValue above and lands here too, as does a
      // second picture name.
      err << "kanvista-chart: unexpected argument \"" << arg << "\"\n" << kPagesUsage;
      return 2;
    } else {
      picturePath = arg;
    }
  }
  if (picturePath.empty() || !printable || !marginsGiven) {
    err << kPagesUsage;
    return 2;
  }

  StreamMessenger messenger(err);
  ChoicesReducer reducer(ReductionChoices{}, err);
  const std::optional<Raster> picture = IntakePicture(picturePath, reducer, messenger);
  if (!picture) return 1;
  const PageMeasure measure =
      BuildPageParamsMeasure(layout, *printable, picture->width, picture->height);
  if (measure.fits)
    out << "Размеры печатаемого объекта (" << measure.gridWidthMm << 'x' << measure.gridHeightMm
        << " мм.) в пределах области печати (" << measure.areaWidthMm << 'x' << measure.areaHeightMm
        << " мм.).\n";
  else
    out << AsLines(MultiPageQuestion(measure)) << '\n';
  if (!BuildPageParamsFill(layout, measure, picture->width, picture->height)) {
    err << kMsgPrintFailed << '\n';
    return 1;
  }
  for (std::size_t k = 0; k < layout.PageParams.size(); ++k) {
    const TPageParams& page = layout.PageParams[k];
    // Each line has five tab-separated fields, the page number counted from 1 though the list
    // starts at 0.
    out << k + 1 << '\t' << page.FirstCol << '\t' << page.FirstRow << '\t' << page.LastCol << '\t'
        << page.LastRow << '\n';
  }
  return 0;
}

}  // namespace kanvista::cli
