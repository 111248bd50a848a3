#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "core/base/chart_records.h"
#include "core/render/drawing_surface.h"
#include "core/render/vector_picture.h"
#include "core/render/view_toggles.h"

namespace kanvista {

// The one drawing of the chart's cells, tenth lines and centre marks, shared by the grid on
// screen, its raster export and the printed chart sheet. Each output passes in its geometry
// (CellGrid), which cells it draws (CellWindow) and, for the lines, how far they run
// (TenthLinesScope); everything else is decided here, once.
//
// Rectangles handed to the surface follow the metafile convention: right and bottom are
// exclusive, so a box from (0, 0) to (8, 8) covers 8 x 8 pixels or dots, outline included.
//
// A printed page of columns FirstCol..LastCol and rows FirstRow..LastRow (from 1), recorded:
//
//   const CellGrid grid = CellGrid::Millimetres(cellSizeMm, dotsPerMm, penW);
//   const CellWindow page{FirstCol - 1, FirstRow - 1, LastCol - 1, LastRow - 1,
//                         FirstCol - 1, FirstRow - 1};
//   surface.SetPen({kBlack, penW, PenStyle::Solid});
//   DrawChartCells(surface, chart, toggles, symbols, grid, page);
//   if (toggles.Has(ViewToggle::TenthLines))
//     DrawTenthLines(surface, grid, W, H, {TenthLinesScope::Kind::SheetPage, {}, page}, &measurer);
//
// and the whole chart with CellWindow::Whole(W, H), Kind::WholeSheet and DrawCentreMarks.

// The chart as the drawing reads it. Cell (x, y), both from 0, is cells[y * width + x].
struct ChartCellsView {
  std::span<const TChartCell> cells;
  int width = 0;   // cells across
  int height = 0;  // cells down
  std::span<const TPaleteItem> palete;
};

// The symbol picture for a cell: the palette index, whether it sits on a fill of its own
// colour (the cell-colour toggle) and that colour's brightness, 0..100. The views hand in
// SymbolPicture over their symbol set.
using SymbolChooser = std::function<const std::shared_ptr<const VectorPicture>&(
    int paleteIndex, bool onOwnColour, int brightness)>;

// Where cell positions land on a surface. A position counts cells from the surface's origin,
// from 0; the chart cell drawn there is given by the window's origin (CellWindow).
class CellGrid {
 public:
  // Screen and raster export: cellPixels a cell side; each square is cellPixels + 1 across,
  // so its right and bottom outline lies on its neighbours' left and top one; a 1-pixel
  // outline, and the symbol inset by that pixel.
  static CellGrid Pixels(int cellPixels);
  // Printed sheet: cellSizeMm a cell side at dotsPerMm, each edge rounded once to a dot; each
  // square reaches penWidth dots into its right and lower neighbours, the outline is penWidth
  // wide and the symbol fills the square without the extension.
  static CellGrid Millimetres(double cellSizeMm, double dotsPerMm, int penWidth);

  bool InPixels() const { return millimetres_ == 0; }
  int CellPixels() const { return cellPixels_; }
  double CellSizeMm() const { return millimetres_; }
  double DotsPerMm() const { return dotsPerMm_; }
  int PenWidth() const { return penWidth_; }

  // The left (top) edge of position k and the right (bottom) edge, before any extension.
  int Near(int k) const;
  int Far(int k) const;
  // The square drawn for the cell at (column, row) and the box its symbol is stretched into.
  PictureRect CellBox(int column, int row) const;
  PictureRect SymbolBox(int column, int row) const;
  // The edge after `cells` whole cells from the origin: the extent of a run of cells.
  int Extent(int cells) const;

 private:
  int cellPixels_ = 0;
  double millimetres_ = 0;
  double dotsPerMm_ = 0;
  int penWidth_ = 1;
};

// The chart cells to draw, inclusive and from 0, and the chart cell that sits at position
// (0, 0) of the grid: (0, 0) on screen and in the export, the page's first cell on a sheet.
struct CellWindow {
  int firstColumn = 0;
  int firstRow = 0;
  int lastColumn = -1;
  int lastRow = -1;
  int originColumn = 0;
  int originRow = 0;

  bool Empty() const { return lastColumn < firstColumn || lastRow < firstRow; }
  // Every cell of a chart, at its own place.
  static CellWindow Whole(int chartWidth, int chartHeight);
};

// The cells that hold a repaint area's pixels (left, top, right, bottom; right and bottom
// exclusive) on a grid of cellPixels a cell, clipped to the chart, with the pixel bounds of
// that range (xMin = first column x cellPixels, xMax = (last + 2) x cellPixels, the same
// down), the span the tenth lines on screen run across. The window is empty for an area past
// the chart's last cells; nothing at all for an area before its origin or without a cell size.
struct VisibleCells {
  CellWindow window;
  PictureRect bounds;
};
std::optional<VisibleCells> VisibleCellRange(const PictureRect& area, int cellPixels,
                                             int chartWidth, int chartHeight);

// Draws the window's cells row by row from the top, each left to right: the fill (the cell's
// colour with CellColor, else white), the outline (black with CellOutline, else the fill's
// colour) and, with Symbols, the symbol stretched into the symbol box, unless BareTopLeft is on
// and the cell has the palette index of the chart's cell (0, 0). The symbol is chosen with
// onOwnColour = CellColor and the brightness of the cell's palette colour. Leaves a pen of the
// grid's width and a solid brush selected.
void DrawChartCells(DrawingSurface& surface, const ChartCellsView& chart, ViewToggles toggles,
                    const SymbolChooser& symbols, const CellGrid& grid, const CellWindow& window);

// How far the tenth lines run and where they go.
struct TenthLinesScope {
  enum class Kind {
    // Screen: pixel lines 2 wide after every tenth row and column of the chart, running across
    // `bounds` (the visible range's bounds).
    ScreenRange,
    // Raster export: the same lines across the whole raster, `bounds` being (0, 0) to its size.
    WholeRaster,
    // A printed page of the window's cells: lines 4 pen widths wide after every chart row and
    // column that is a multiple of 10, across the page's cells, each numbered beside the grid
    // (rows to the left, columns above, at negative coordinates) in Arial on a white box.
    SheetPage,
    // The whole chart on a sheet: lines 3 pen widths wide, no numbers.
    WholeSheet,
  };
  Kind kind = Kind::ScreenRange;
  PictureRect bounds;
  CellWindow page;  // SheetPage only
};

// The heavier line after every tenth row and column, over the cells. The page numbers need
// `measurer` for their size; with none they are left out.
void DrawTenthLines(DrawingSurface& surface, const CellGrid& grid, int chartWidth, int chartHeight,
                    const TenthLinesScope& scope, TextMeasurer* measurer = nullptr);

// The four red triangles pointing at the grid line after column width div 2 and row height div
// 2, on the outer edges of the whole chart: top, bottom, left, right, in that order. Half a
// cell deep, outlined in black with the grid's outline width. Pages carry none.
void DrawCentreMarks(DrawingSurface& surface, const CellGrid& grid, int chartWidth,
                     int chartHeight);

inline constexpr ColorValue kCentreMarkColor = 255;  // red

}  // namespace kanvista
