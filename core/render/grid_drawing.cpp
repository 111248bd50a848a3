/*
 * Composes the chart's picture at a whole number of pixels a cell, for a repaint area or for a
 * band of raster rows. Both paths pick a CellWindow, draw its cells, then lay the tenth lines and
 * the centre marks over them, each behind its toggle. Cells drawn any later would cover the lines.
 */
#include "core/render/grid_drawing.h"

#include <algorithm>

namespace kanvista {

GridRasterSize ChartRasterSize(int chartWidth, int chartHeight, int cellPixels) {
  return {chartWidth * cellPixels + 1, chartHeight * cellPixels + 1};
}

void DrawGridArea(DrawingSurface& surface, const ChartCellsView& chart, ViewToggles toggles,
                  const SymbolChooser& symbols, int cellPixels, const PictureRect& area) {
  const auto visible = VisibleCellRange(area, cellPixels, chart.width, chart.height);
  if (!visible) return;
  const CellGrid grid = CellGrid::Pixels(cellPixels);
  DrawChartCells(surface, chart, toggles, symbols, grid, visible->window);
  if (toggles.Has(ViewToggle::TenthLines))
    DrawTenthLines(surface, grid, chart.width, chart.height,
                   {TenthLinesScope::Kind::ScreenRange, visible->bounds, {}});
  if (toggles.Has(ViewToggle::CentreMarks))
    DrawCentreMarks(surface, grid, chart.width, chart.height);
}

void DrawGridRasterRows(DrawingSurface& surface, const ChartCellsView& chart, ViewToggles toggles,
                        const SymbolChooser& symbols, int cellPixels, int firstRow, int lastRow) {
  // The divisions below need a positive cell size.
  if (cellPixels <= 0) return;
  const GridRasterSize size = ChartRasterSize(chart.width, chart.height, cellPixels);
  const CellGrid grid = CellGrid::Pixels(cellPixels);
  // A cell row covers cellPixels + 1 pixel rows: the row above a band's first pixel row may
  // reach into it with its lower outline.
  CellWindow window = CellWindow::Whole(chart.width, chart.height);
  // At 8 pixels a cell, a band from pixel row 8 starts with cell row 0, whose lower outline is
  // that row; one from pixel row 9 starts with cell row 1.
  window.firstRow = std::max(0, (firstRow - 1) / cellPixels);
  // The raster's last pixel row is only an outline: with 10 rows of 8 pixels, 80 / 8 = 10 is cut
  // to 9.
  window.lastRow = std::min(chart.height - 1, lastRow / cellPixels);
  DrawChartCells(surface, chart, toggles, symbols, grid, window);
  if (toggles.Has(ViewToggle::TenthLines))
    DrawTenthLines(surface, grid, chart.width, chart.height,
                   {TenthLinesScope::Kind::WholeRaster, {0, 0, size.width, size.height}, {}});
  if (toggles.Has(ViewToggle::CentreMarks))
    DrawCentreMarks(surface, grid, chart.width, chart.height);
}

}  // namespace kanvista
