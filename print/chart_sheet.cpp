/*
 * Records a chart page, or the whole chart, as a vector picture in output dots and saves it.
 * BuildChartSheet checks the request, works out the window of cells and the resolution, then lets
 * RecordSheet draw and SavePictureFile write. Each failure it detects ends in the same message and
 * a false result.
 */
#include "print/chart_sheet.h"

#include <exception>

#include "core/base/messenger.h"
#include "core/chart/chart_model.h"
#include "core/render/chart_drawing.h"
#include "views/symbol_set.h"

namespace kanvista {

// At 100 dpi there are about 3.94 dots per mm, so the pen is 0.79, rounded to 1 dot.
std::int32_t SheetPenWidth(double dotsPerMm) { return RoundHalfEven(0.2 * dotsPerMm); }

namespace {

// Records the sheet; throws only what the allocator throws.
void RecordSheet(ChartSheet& sheet, const PageLayout& layout, const ChartModel& model,
                 const SymbolSet& symbols, ViewToggles toggles, const CellWindow& window,
                 bool wholeChart, TextMeasurer& measurer) {
  // The pen width goes into the grid as well as the pen, so it must be known before the sheet's
  // extent is worked out.
  const std::int32_t penWidth = SheetPenWidth(layout.DotsPerMm);
  const CellGrid grid = CellGrid::Millimetres(layout.CellSizeMm, layout.DotsPerMm, penWidth);
  sheet.SheetWidth = grid.Extent(layout.CellsPerPageX);
  sheet.SheetHeight = grid.Extent(layout.CellsPerPageY);
  PictureRecorder out(sheet.ChartSheetPicture, {sheet.SheetWidth, sheet.SheetHeight});
  out.SetPen({kBlack, penWidth, PenStyle::Solid});

  const ChartCellsView chart{model.ChartCells, model.ChartWidth, model.ChartHeight,
                             model.PaleteItems};
  // The explicit return type keeps this a reference; a plain lambda would return a picture by
  // value.
  const SymbolChooser chooser = [&symbols](int paleteIndex, bool onOwnColour,
                                           int brightness) -> const auto& {
    return SymbolPicture(symbols, paleteIndex, onOwnColour, brightness);
  };
  DrawChartCells(out, chart, toggles, chooser, grid, window);

  // Recorded after the cells, so the lines lie on top of them.
  if (toggles.Has(ViewToggle::TenthLines)) {
    TenthLinesScope scope;
    scope.kind = wholeChart ? TenthLinesScope::Kind::WholeSheet : TenthLinesScope::Kind::SheetPage;
    scope.page = window;
    DrawTenthLines(out, grid, model.ChartWidth, model.ChartHeight, scope, &measurer);
  }
  if (wholeChart && toggles.Has(ViewToggle::CentreMarks))
    DrawCentreMarks(out, grid, model.ChartWidth, model.ChartHeight);
}

}  // namespace

bool BuildChartSheet(ChartSheet& sheet, PageLayout& layout, const ChartModel& model,
                     const SymbolSet& symbols, ViewToggles toggles, const std::string& fileName,
                     int page, PictureTools tools) {
  const BusyScope busy(tools.busy);
  const bool wholeChart = page <= 0;
  // The page is checked against PageParams only when a single page is asked for. The product is
  // formed in std::size_t, so a large chart does not overflow an int.
  if (layout.CellsPerPageX < 1 || layout.CellsPerPageY < 1 ||
      (!wholeChart && std::size_t(page) > layout.PageParams.size()) ||
      model.ChartCells.size() != std::size_t(model.ChartWidth) * std::size_t(model.ChartHeight)) {
    // A print job would otherwise print the last page's picture again.
    sheet.ChartSheetPicture.Clear();
    sheet.ChartSheetPicture.SetExtent({});
    sheet.SheetWidth = sheet.SheetHeight = 0;
    tools.messenger.Error(kMsgChartSheetFailed);
    return false;
  }
  CellWindow window = CellWindow::Whole(model.ChartWidth, model.ChartHeight);
  if (!wholeChart) {
    const TPageParams& params = layout.PageParams[std::size_t(page - 1)];
    // PageParams counts columns and rows from 1, the window from 0: columns 51 to 100 become 50 to
    // 99. The last pair repeats the first cell.
    window = {params.FirstCol - 1, params.FirstRow - 1, params.LastCol - 1,
              params.LastRow - 1,  params.FirstCol - 1, params.FirstRow - 1};
  }
  // Must precede RecordSheet, which takes pen width and grid from it. A request refused above
  // leaves the layout as it was.
  layout.DotsPerMm = layout.OutputDpi / kMmPerInch;
  try {
    RecordSheet(sheet, layout, model, symbols, toggles, window, wholeChart, tools.measurer);
    if (SavePictureFile(sheet.ChartSheetPicture, fileName, tools.measurer)) return true;
  } catch (const std::exception&) {
    // Told below, like a file that cannot be written.
  }
  tools.messenger.Error(kMsgChartSheetFailed);
  return false;
}

}  // namespace kanvista
