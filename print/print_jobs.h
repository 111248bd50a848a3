#pragma once

#include <QPoint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/render/view_toggles.h"
#include "print/chart_sheet.h"
#include "print/legend.h"
#include "print/page_layout.h"
#include "print/picture_output.h"

namespace kanvista {

class ChartSession;
class Messenger;
class SelectedPrinter;
struct SymbolSet;

inline constexpr const char* kMsgFileExists = "Файл \"{name}\" уже существует. Заменить его?";
inline constexpr const char* kMsgPrintFailed = "Ошибка печати.";
inline constexpr const char* kMsgNoResources = "Недостаточно ресурсов для завершения операции.";
inline constexpr const char* kMsgLegendTooLarge =
    "Размеры печатаемого объекта больше области печати! \rВозможно изображение будет "
    "обрезано.\r\rПопытайтесь уменьшить размер шрифта для легенды.";

// The overwrite question with the full file name in it.
std::string FileExistsQuestion(const std::string& fileName);

// What the print dialog PrintDialog1 was closed with.
struct PrintRangeChoice {
  enum class Range { All, Selection, PageNumbers };
  Range range = Range::All;
  int fromPage = 1;
  int toPage = 1;
  int copies = 1;
};

// The pages to print, ascending: all of minimum..maximum, page 1 for the selection, or the
// numbers entered, of which those outside 1..pageCount are left out.
std::vector<int> PagesToPrint(const PrintRangeChoice& choice, int pageCount);

// Where a chart page's picture starts on the printer page, in device dots from the printable
// area's corner: the left and top margins at the output's resolution, rounded.
QPoint ChartPageOrigin(const PageLayout& layout);

// True when a legend frame of legendWidth x legendHeight output dots (its picture's extent)
// printed at outputDpi fits into the area of areaWidthMm x areaHeightMm.
bool LegendFitsArea(std::int32_t legendWidth, std::int32_t legendHeight, int outputDpi,
                    std::int32_t areaWidthMm, std::int32_t areaHeightMm);

// What the jobs ask of the user: the window's dialogs, or the command line's answers.
class PrintJobHost {
 public:
  virtual ~PrintJobHost() = default;
  // SavePictureDialog1; nothing when cancelled.
  virtual std::optional<std::string> ChooseExportFile() = 0;
  // PrintDialog1 offering the pages minPage..maxPage; false when cancelled.
  virtual bool ChoosePrintRange(int minPage, int maxPage, PrintRangeChoice& choice) = 0;
};

// What the jobs work on: the single instances of the run.
struct PrintJobContext {
  ChartSession& session;
  const SymbolSet& symbols;
  PageLayout& layout;
  ChartSheet& sheet;
  Legend& legend;
  SelectedPrinter& printer;
  PictureTools tools;
};

// The choices of the print dialog the jobs read at the moment they run.
struct PrintJobOptions {
  ViewToggles toggles;
  LegendOptions legend;
  std::string exportDpiText = "600";  // ComboBoxdpi
};

enum class JobResult {
  Done,     // written or handed to the printer
  Stopped,  // cancelled, answered No, or refused with a warning
  Failed,   // after an error message
};

// The metafile export of the chart (whole, with centre marks, no page numbers) or the legend.
JobResult ExportPicture(PrintJobContext& context, PrintJobHost& host,
                        const PrintJobOptions& options, bool legend);

// Printing the chart or the legend on the selected printer; `applyDialog` is the print
// dialog's UpdatePrintLayout, run first (none on the command line).
JobResult PrintPicture(PrintJobContext& context, PrintJobHost& host, const PrintJobOptions& options,
                       bool legend, const std::function<void()>& applyDialog);

// The jobs PrintPicture runs, with OutputDpi set to the printer's resolution.
JobResult PrintChartSheets(PrintJobContext& context, PrintJobHost& host,
                           const PrintJobOptions& options);
JobResult PrintLegend(PrintJobContext& context, PrintJobHost& host, const PrintJobOptions& options);

}  // namespace kanvista
