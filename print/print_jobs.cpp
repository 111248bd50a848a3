/*
 * Takes the export and print jobs from the user's choices to a written file or a finished
 * document. ExportPicture settles the file name and resolution and leaves the writing to the
 * builders. PrintPicture checks the printer and passes on to PrintChartSheets or PrintLegend,
 * which ask for range and copies, build a picture and draw it into a PrintDocument. The jobs share
 * the context's one layout, sheet and legend, so a picture has to be drawn before the next build
 * into the same object. A std::exception inside a job ends as a message and JobResult::Failed.
 */
#include "print/print_jobs.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <exception>
#include <filesystem>

#include "core/base/messenger.h"
#include "core/chart/chart_session.h"
#include "print/page_printing.h"
#include "print/printer_device.h"

namespace kanvista {
namespace {

// A job's document on the selected printer: "Kanvista", the copies chosen, one painter unit
// to one device dot.
class PrintDocument {
 public:
  // The printer is set up before begin(), because QPrinter does not take a new resolution once
  // painting has started. The range goes back to all pages since the jobs select pages themselves
  // through PagesToPrint, and with full page off the painter's origin is the printable corner.
  PrintDocument(QPrinter& printer, int copies, int dpi) : printer_(printer) {
    printer_.setDocName(QStringLiteral("Kanvista"));
    printer_.setCopyCount(std::max(1, copies));
    printer_.setResolution(dpi);
    printer_.setFullPage(false);
    printer_.setPrintRange(QPrinter::AllPages);
    started_ = painter_.begin(&printer_);
  }
  // Closes the document when a job returns early or throws; after End() the painter is inactive
  // and is not ended twice.
  ~PrintDocument() {
    if (painter_.isActive()) painter_.end();
  }
  bool Started() const { return started_; }
  QPainter& Painter() { return painter_; }
  bool NewPage() { return printer_.newPage(); }
  // False when the printer took the document badly.
  bool End() {
    // The painter is ended first, so that an error raised while the document is being closed shows
    // in the printer's state.
    const bool ended = painter_.end();
    return ended && printer_.printerState() != QPrinter::Error;
  }

 private:
  QPrinter& printer_;
  QPainter painter_;
  bool started_ = false;
};

bool AskPrintableArea(const SelectedPrinter& printer, PrintableArea& area) {
  return printer.PrintableAreaMm(area.widthMm, area.heightMm);
}

}  // namespace

std::string FileExistsQuestion(const std::string& fileName) {
  std::string text = kMsgFileExists;
  // 6 is the length of "{name}".
  text.replace(text.find("{name}"), 6, fileName);
  return text;
}

// With 5 pages, a request for 0 to 9 gives 1 to 5, while 4 to 2 or 7 to 9 gives an empty list,
// which PrintChartSheets treats as a stop.
std::vector<int> PagesToPrint(const PrintRangeChoice& choice, int pageCount) {
  std::vector<int> pages;
  if (pageCount < 1) return pages;
  int first = 1, last = pageCount;
  if (choice.range == PrintRangeChoice::Range::Selection) {
    last = 1;
  } else if (choice.range == PrintRangeChoice::Range::PageNumbers) {
    // A page past the chart's would draw cells that are not there.
    first = std::max(1, choice.fromPage);
    last = std::min(pageCount, choice.toPage);
  }
  for (int page = first; page <= last; ++page) pages.push_back(page);
  return pages;
}

QPoint ChartPageOrigin(const PageLayout& layout) {
  // A 15 mm margin at 600 dpi is 354,3 dots and becomes 354.
  return QPoint(RoundHalfEven(layout.MarginLeft * layout.DotsPerMm),
                RoundHalfEven(layout.MarginTop * layout.DotsPerMm));
}

// The printed size in millimetres is the extent over the dots a millimetre.
bool LegendFitsArea(std::int32_t legendWidth, std::int32_t legendHeight, int outputDpi,
                    std::int32_t areaWidthMm, std::int32_t areaHeightMm) {
  // Guards the divisions below. At 600 dpi a width of 4724 dots is 199,98 mm and fits 200 mm; 4725
  // dots are 200,03 mm and do not.
  if (outputDpi <= 0) return false;
  const double widthMm = double(legendWidth) * kMmPerInch / outputDpi;
  const double heightMm = double(legendHeight) * kMmPerInch / outputDpi;
  return widthMm <= areaWidthMm && heightMm <= areaHeightMm;
}

JobResult ExportPicture(PrintJobContext& context, PrintJobHost& host,
                        const PrintJobOptions& options, bool legend) {
  Messenger& messenger = context.tools.messenger;
  const std::optional<std::string> fileName = host.ChooseExportFile();
  if (!fileName || fileName->empty()) return JobResult::Stopped;
  std::error_code error;
  // The error code form of exists() does not throw for a path that cannot be examined; it returns
  // false, so no question is asked and the builder is left to try the file.
  if (std::filesystem::exists(*fileName, error) && !messenger.Ask(FileExistsQuestion(*fileName)))
    return JobResult::Stopped;
  try {
    const std::optional<int> dpi = ExportDpiFromText(options.exportDpiText);
    if (!dpi) {
      messenger.Warning(kMsgExportDpiRange);
      return JobResult::Stopped;
    }
    context.layout.OutputDpi = *dpi;
    bool built = false;
    if (legend) {
      built = BuildLegend(context.legend, context.session, context.symbols, options.legend, *dpi,
                          *fileName, context.tools);
    } else {
      const ChartModel& model = context.session.Model();
      // The page is made as large as the chart, so that the whole of it goes into one picture.
      // This overwrites the counts in the shared layout; BuildPageParamsMeasure works them out
      // again before a print.
      context.layout.CellsPerPageX = model.ChartWidth;
      context.layout.CellsPerPageY = model.ChartHeight;
      built = BuildChartSheet(context.sheet, context.layout, model, context.symbols,
                              options.toggles, *fileName, 0, context.tools);
    }
    return built ? JobResult::Done : JobResult::Failed;
  } catch (const std::exception&) {
    messenger.Error(kMsgNoResources);
    return JobResult::Failed;
  }
}

// The printer list is refreshed first, so a printer removed since the last job is not used.
// `applyDialog` must run before the chart is measured, as it can change the layout. The two print
// functions catch their own std::exception, so the handler here serves the steps before them.
JobResult PrintPicture(PrintJobContext& context, PrintJobHost& host, const PrintJobOptions& options,
                       bool legend, const std::function<void()>& applyDialog) {
  Messenger& messenger = context.tools.messenger;
  try {
    context.printer.Refresh();
    if (!context.printer.Installed() || !context.printer.Printer()) {
      messenger.Warning(kMsgInstallPrinter);
      return JobResult::Stopped;
    }
    if (applyDialog) applyDialog();
    context.layout.OutputDpi = context.printer.ResolutionDpi();
    return legend ? PrintLegend(context, host, options) : PrintChartSheets(context, host, options);
  } catch (const std::exception&) {
    messenger.Error(kMsgNoResources);
    return JobResult::Failed;
  }
}

JobResult PrintChartSheets(PrintJobContext& context, PrintJobHost& host,
                           const PrintJobOptions& options) {
  Messenger& messenger = context.tools.messenger;
  PageLayout& layout = context.layout;
  const ChartModel& model = context.session.Model();
  try {
    PrintableArea area;
    if (!AskPrintableArea(context.printer, area)) {
      messenger.Error(kMsgPrintFailed);
      return JobResult::Failed;
    }
    const PageMeasure measure =
        BuildPageParamsMeasure(layout, area, model.ChartWidth, model.ChartHeight);
    if (!measure.fits && !messenger.Ask(MultiPageQuestion(measure))) return JobResult::Stopped;
    // The pointer is busy during the split alone and is back to normal when the range dialog
    // opens.
    bool split = false;
    {
      BusyScope busy(context.tools.busy);
      split = BuildPageParamsFill(layout, measure, model.ChartWidth, model.ChartHeight);
    }
    if (!split) {
      messenger.Error(kMsgPrintFailed);
      return JobResult::Failed;
    }
    const int pageCount = int(layout.PageParams.size());
    PrintRangeChoice choice;
    choice.fromPage = 1;
    choice.toPage = pageCount;
    if (!host.ChoosePrintRange(1, pageCount, choice)) return JobResult::Stopped;
    const std::vector<int> pages = PagesToPrint(choice, pageCount);
    if (pages.empty()) return JobResult::Stopped;

    BusyScope busy(context.tools.busy);
    // Read after the range dialog, which can change the printer; the pages were split for the
    // printable area measured before it.
    const int dpi = context.printer.ResolutionDpi();
    // Declared after `busy`, so on every way out the document is closed before the pointer goes
    // back to normal.
    PrintDocument document(*context.printer.Printer(), choice.copies, dpi);
    if (!document.Started()) {
      messenger.Error(kMsgPrintFailed);
      return JobResult::Failed;
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
      layout.OutputDpi = dpi;
      // A failed build has said so; its page goes out as the build left it.
      BuildChartSheet(context.sheet, layout, model, context.symbols, options.toggles, std::string(),
                      pages[i], context.tools);
      DrawPictureAtDots(document.Painter(), context.sheet.ChartSheetPicture,
                        ChartPageOrigin(layout));
      // begin() has already opened the first page, so a new one is started between pages only:
      // three pages take two calls.
      if (i + 1 < pages.size() && !document.NewPage()) {
        messenger.Error(kMsgPrintFailed);
        return JobResult::Failed;
      }
    }
    if (!document.End()) {
      messenger.Error(kMsgPrintFailed);
      return JobResult::Failed;
    }
    return JobResult::Done;
  } catch (const std::exception&) {
    messenger.Error(kMsgPrintFailed);
    return JobResult::Failed;
  }
}

JobResult PrintLegend(PrintJobContext& context, PrintJobHost& host,
                      const PrintJobOptions& options) {
  Messenger& messenger = context.tools.messenger;
  PageLayout& layout = context.layout;
  try {
    PrintRangeChoice choice;
    // A legend is one page, so the range can be asked before anything is measured; the area and
    // resolution below then belong to the printer as the dialog left it. Of the answer, only the
    // number of copies is used.
    if (!host.ChoosePrintRange(1, 1, choice)) return JobResult::Stopped;
    PrintableArea area;
    if (!AskPrintableArea(context.printer, area)) {
      messenger.Error(kMsgPrintFailed);
      return JobResult::Failed;
    }
    const std::int32_t areaWidth = area.widthMm - (layout.MarginLeft + layout.MarginRight);
    const std::int32_t areaHeight = area.heightMm - (layout.MarginTop + layout.MarginBottom);
    const int dpi = context.printer.ResolutionDpi();
    layout.OutputDpi = dpi;

    BusyScope busy(context.tools.busy);
    PrintDocument document(*context.printer.Printer(), choice.copies, dpi);
    if (!document.Started()) {
      messenger.Error(kMsgPrintFailed);
      return JobResult::Failed;
    }
    BuildLegend(context.legend, context.session, context.symbols, options.legend, dpi,
                std::string(), context.tools);
    // The legend starts at the printable corner: the margins do not move it.
    DrawPictureAtDots(document.Painter(), context.legend.LegendPicture, QPoint(0, 0));
    const PictureSize extent = context.legend.LegendPicture.Extent();
    // The margins count in this test although they do not move the drawing. A legend that is too
    // large brings a warning, and the job still goes on to End().
    if (!LegendFitsArea(extent.width, extent.height, dpi, areaWidth, areaHeight))
      messenger.Warning(kMsgLegendTooLarge);
    if (!document.End()) {
      messenger.Error(kMsgPrintFailed);
      return JobResult::Failed;
    }
    return JobResult::Done;
  } catch (const std::exception&) {
    messenger.Error(kMsgPrintFailed);
    return JobResult::Failed;
  }
}

}  // namespace kanvista
