#pragma once

#include "core/render/chart_drawing.h"

namespace kanvista {

// The chart grid in whole pixels, cellPixels a cell: the screen's paint of a repaint area and
// the raster export, both drawing the one cell routine with the differences between them.

// The raster of the chart export: one more pixel than the cells each way, for the right and
// bottom outline of the last cells.
struct GridRasterSize {
  int width = 0;
  int height = 0;
};
GridRasterSize ChartRasterSize(int chartWidth, int chartHeight, int cellPixels);

// The paint of `area` (right and bottom exclusive) on screen: the cells of the visible range,
// the tenth lines across that range only, the centre marks whatever the area. Nothing for an
// area before the chart's origin.
void DrawGridArea(DrawingSurface& surface, const ChartCellsView& chart, ViewToggles toggles,
                  const SymbolChooser& symbols, int cellPixels, const PictureRect& area);

// Rows firstRow to lastRow (pixels, inclusive) of the chart export: every cell that reaches
// them, the tenth lines across the whole raster, the centre marks. Drawing every band of the
// raster this way gives the whole raster.
void DrawGridRasterRows(DrawingSurface& surface, const ChartCellsView& chart, ViewToggles toggles,
                        const SymbolChooser& symbols, int cellPixels, int firstRow, int lastRow);

}  // namespace kanvista
