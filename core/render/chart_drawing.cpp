/*
 * Draws a chart's cells, tenth lines and centre marks on a DrawingSurface, with CellGrid turning
 * cell positions into pixels or printer dots. CellWindow picks the cells and shifts them to the
 * grid's origin; VisibleCellRange builds such a window from a repaint area. Cells must be drawn
 * before the lines and marks, since their fill would cover them. No state is kept between calls,
 * but the pen, brush and font set here stay selected on the surface.
 */
#include "core/render/chart_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace kanvista {
namespace {

// Halves go to the even neighbour, as everywhere in the program's arithmetic.
int RoundEven(double value) { return int(std::nearbyint(value)); }

}  // namespace

// millimetres_ stays 0 here, and that is what InPixels tests.
CellGrid CellGrid::Pixels(int cellPixels) {
  CellGrid grid;
  grid.cellPixels_ = cellPixels;
  grid.penWidth_ = 1;
  return grid;
}

// cellSizeMm must not be 0, or InPixels would take this for a pixel grid with cells of size 0.
CellGrid CellGrid::Millimetres(double cellSizeMm, double dotsPerMm, int penWidth) {
  CellGrid grid;
  grid.millimetres_ = cellSizeMm;
  grid.dotsPerMm_ = dotsPerMm;
  grid.penWidth_ = penWidth;
  return grid;
}

int CellGrid::Near(int k) const {
  if (InPixels()) return k * cellPixels_;
  return RoundEven(k * millimetres_ * dotsPerMm_);
}

// The edge is rounded from its own distance to the origin, not added up from rounded cells, so
// errors don't build up: with 2 mm cells at 11.8 dots, position 1 runs from 24 (23.6) to 47
// (47.2).
int CellGrid::Far(int k) const {
  if (InPixels()) return k * cellPixels_ + cellPixels_;
  const double nearMm = k * millimetres_;
  return RoundEven((nearMm + millimetres_) * dotsPerMm_);
}

PictureRect CellGrid::CellBox(int column, int row) const {
  // On screen the extra pixel is the shared outline; on paper the pen's width.
  const int extension = InPixels() ? 1 : penWidth_;
  // At 8 pixels a cell, cell 0 gets (0, 0, 9, 9) and cell 1 starts at 8, so the two share pixel
  // column 8.
  return {Near(column), Near(row), Far(column) + extension, Far(row) + extension};
}

PictureRect CellGrid::SymbolBox(int column, int row) const {
  if (InPixels()) return {Near(column) + 1, Near(row) + 1, Far(column), Far(row)};
  return {Near(column), Near(row), Far(column), Far(row)};
}

int CellGrid::Extent(int cells) const {
  if (InPixels()) return cells * cellPixels_;
  return RoundEven(cells * millimetres_ * dotsPerMm_);
}

CellWindow CellWindow::Whole(int chartWidth, int chartHeight) {
  return {0, 0, chartWidth - 1, chartHeight - 1, 0, 0};
}

// Taking 1 off the left edge brings in the cell whose right outline lies there: at 8 pixels a
// cell, left = 8 gives column 1 and left = 9 column 2. An area from 0 to 20 gives columns 1 to 3
// and bounds 0 to 32.
std::optional<VisibleCells> VisibleCellRange(const PictureRect& area, int cellPixels,
                                             int chartWidth, int chartHeight) {
  if (cellPixels <= 0) return std::nullopt;
  // Columns and rows from 1; C++ division truncates toward zero, as the rule wants, so an area
  // from pixel 0 starts at cell 1.
  const int c0 = (area.left - 1) / cellPixels + 1;
  const int r0 = (area.top - 1) / cellPixels + 1;
  const int c1 = (area.right - 1) / cellPixels + 1;
  const int r1 = (area.bottom - 1) / cellPixels + 1;
  if (c0 < 0 || r0 < 0 || c1 <= 0 || r1 <= 0) return std::nullopt;
  VisibleCells visible;
  visible.bounds = {(c0 - 1) * cellPixels, (r0 - 1) * cellPixels, (c1 + 1) * cellPixels,
                    (r1 + 1) * cellPixels};
  // Only the window is clipped to the chart; the bounds keep the unclipped range. An area past the
  // last column leaves lastColumn below firstColumn, which Empty reports.
  visible.window.firstColumn = std::max(c0, 1) - 1;
  visible.window.firstRow = std::max(r0, 1) - 1;
  visible.window.lastColumn = std::min(c1, chartWidth) - 1;
  visible.window.lastRow = std::min(r1, chartHeight) - 1;
  return visible;
}

void DrawChartCells(DrawingSurface& surface, const ChartCellsView& chart, ViewToggles toggles,
                    const SymbolChooser& symbols, const CellGrid& grid, const CellWindow& window) {
  if (window.Empty() || chart.cells.empty()) return;
  const bool fill = toggles.Has(ViewToggle::CellColor);
  const bool outline = toggles.Has(ViewToggle::CellOutline);
  // Calling an empty SymbolChooser would throw, so it counts as symbols switched off.
  const bool drawSymbols = toggles.Has(ViewToggle::Symbols) && symbols;
  const bool bareTopLeft = toggles.Has(ViewToggle::BareTopLeft);
  const int bareIndex = chart.cells.front().PaleteIndex;
  // Window ends beyond the chart are cut here and negative starts in the loops, so row[x] stays
  // within the chart's width and height.
  const int lastColumn = std::min(window.lastColumn, chart.width - 1);
  const int lastRow = std::min(window.lastRow, chart.height - 1);

  // Pen and brush are set only when they change: on a surface that records, a pen a cell
  // would double the picture.
  PicturePen pen{kBlack, grid.PenWidth(), PenStyle::Solid};
  PictureBrush brush{kWhite, false};
  // Makes the first cell set both pen and brush, since what the surface has selected on entry is
  // unknown.
  bool selected = false;
  for (int y = std::max(0, window.firstRow); y <= lastRow; ++y) {
    const TChartCell* row = chart.cells.data() + std::size_t(y) * std::size_t(chart.width);
    const int gridRow = y - window.originRow;
    for (int x = std::max(0, window.firstColumn); x <= lastColumn; ++x) {
      const TChartCell& cell = row[x];
      const int gridColumn = x - window.originColumn;
      const ColorValue fillColor = fill ? cell.Color : kWhite;
      const ColorValue penColor = outline ? kBlack : fillColor;
      if (!selected || brush.color != fillColor) {
        brush.color = fillColor;
        surface.SetBrush(brush);
      }
      if (!selected || pen.color != penColor) {
        pen.color = penColor;
        surface.SetPen(pen);
      }
      selected = true;
      surface.Rectangle(grid.CellBox(gridColumn, gridRow));
      if (!drawSymbols || (bareTopLeft && cell.PaleteIndex == bareIndex)) continue;
      // An index past the palette falls back on the brightness of the cell's own colour.
      const int brightness = cell.PaleteIndex < chart.palete.size()
                                 ? chart.palete[cell.PaleteIndex].Brightness
                                 : ColorBrightness(cell.Color);
      const std::shared_ptr<const VectorPicture>& picture =
          symbols(cell.PaleteIndex, fill, brightness);
      // StretchPicture puts the surface's own pen and brush back, so the colours remembered above
      // still hold for the next cell.
      if (picture) surface.StretchPicture(picture, grid.SymbolBox(gridColumn, gridRow));
    }
  }
}

namespace {

void Line(DrawingSurface& surface, PicturePoint from, PicturePoint to) {
  surface.MoveTo(from);
  surface.LineTo(to);
}

// Page numbers beside the lines: rows to the left, columns above, each on a white box.
struct PageNumbers {
  DrawingSurface& surface;
  TextMeasurer& measurer;
  PictureFont font;
  double cellMm;
  double dotsPerMm;

  // Opaque text takes its background from the current brush, so white must be selected before Text
  // is called.
  PictureSize Select(int number, std::string& text) {
    text = std::to_string(number);
    surface.SetFont(font);
    surface.SetBrush({kWhite, false});
    return measurer.MeasureText(font, text);
  }
  // lowerEdgeMm is the line below the row, and the number is centred in the cell above it. A text
  // 20 dots wide starts at -20 - 4 = -24, which leaves a gap of 4 before the grid.
  void Row(int number, double lowerEdgeMm) {
    std::string text;
    const PictureSize size = Select(number, text);
    const int x = -size.width - RoundEven(0.2 * size.width);
    const int y =
        RoundEven((lowerEdgeMm - cellMm) * dotsPerMm + (cellMm * dotsPerMm - size.height) / 2.0);
    surface.Text({x, y}, text, kTextOpaque);
  }
  // The same with the axes swapped: centred across the cell left of the line, a fifth of the
  // text's height above the grid.
  void Column(int number, double rightEdgeMm) {
    std::string text;
    const PictureSize size = Select(number, text);
    const int x =
        RoundEven((rightEdgeMm - cellMm) * dotsPerMm + (cellMm * dotsPerMm - size.width) / 2.0);
    const int y = -size.height - RoundEven(0.2 * size.height);
    surface.Text({x, y}, text, kTextOpaque);
  }
};

void DrawPageLines(DrawingSurface& surface, const CellGrid& grid, const CellWindow& page,
                   TextMeasurer* measurer) {
  const double s = grid.CellSizeMm();
  const double d = grid.DotsPerMm();
  surface.SetPen({kBlack, 4 * grid.PenWidth(), PenStyle::Solid});
  std::optional<PageNumbers> numbers;
  if (measurer) {
    PictureFont font;
    font.name = "Arial";
    font.height = RoundEven(s / 1.5 * d);
    font.color = kBlack;
    numbers.emplace(PageNumbers{surface, *measurer, font, s, d});
  }
  // Chart rows and columns count from 1 here, as they are numbered.
  const int firstRow = page.firstRow + 1;
  const int firstColumn = page.firstColumn + 1;
  const int pageRight = grid.Extent(page.lastColumn - page.firstColumn + 1);
  const int pageBottom = grid.Extent(page.lastRow - page.firstRow + 1);
  for (int w = firstRow; w <= page.lastRow + 1; ++w) {
    if (w % 10 != 0) continue;
    // Distance from the page's top to the lower edge of row w: on a page starting at row 46 with 2
    // mm cells, row 50 gives 4 x 2 + 2 = 10 mm.
    const double y = (w - firstRow) * s + s;
    const int at = RoundEven(y * d);
    Line(surface, {0, at}, {pageRight, at});
    if (numbers) numbers->Row(w, y);
  }
  for (int k = firstColumn; k <= page.lastColumn + 1; ++k) {
    if (k % 10 != 0) continue;
    const double x = (k - firstColumn) * s + s;
    const int at = RoundEven(x * d);
    Line(surface, {at, 0}, {at, pageBottom});
    if (numbers) numbers->Column(k, x);
  }
}

}  // namespace

void DrawTenthLines(DrawingSurface& surface, const CellGrid& grid, int chartWidth, int chartHeight,
                    const TenthLinesScope& scope, TextMeasurer* measurer) {
  using Kind = TenthLinesScope::Kind;
  if (scope.kind == Kind::SheetPage) {
    DrawPageLines(surface, grid, scope.page, measurer);
    return;
  }
  PictureRect across = scope.bounds;
  int width = 2;
  if (scope.kind == Kind::WholeSheet) {
    width = 3 * grid.PenWidth();
    across = {0, 0, grid.Extent(chartWidth), grid.Extent(chartHeight)};
  }
  surface.SetPen({kBlack, width, PenStyle::Solid});
  const auto lineAt = [&](int k) {
    return grid.InPixels() ? 10 * k * grid.CellPixels()
                           : RoundEven(10.0 * k * grid.CellSizeMm() * grid.DotsPerMm());
  };
  // Lines are placed over the whole chart; the bounds only limit how far each one runs. 45 rows
  // give 4 lines, and 40 rows also give 4, the last on the bottom edge.
  for (int k = 1; k <= chartHeight / 10; ++k)
    Line(surface, {across.left, lineAt(k)}, {across.right, lineAt(k)});
  for (int k = 1; k <= chartWidth / 10; ++k)
    Line(surface, {lineAt(k), across.top}, {lineAt(k), across.bottom});
}

void DrawCentreMarks(DrawingSurface& surface, const CellGrid& grid, int chartWidth,
                     int chartHeight) {
  const int m =
      grid.InPixels() ? grid.CellPixels() / 2 : RoundEven(grid.CellSizeMm() / 2 * grid.DotsPerMm());
  // With an odd size the mark sits before the middle: 45 columns put it at the line after column
  // 22.
  const int cx = grid.Extent(chartWidth / 2);
  const int cy = grid.Extent(chartHeight / 2);
  const int right = grid.Extent(chartWidth);
  const int bottom = grid.Extent(chartHeight);
  surface.SetPen({kBlack, grid.PenWidth(), PenStyle::Solid});
  surface.SetBrush({kCentreMarkColor, false});
  const std::array<std::array<PicturePoint, 3>, 4> marks = {{
      {{{cx - m, 0}, {cx + m, 0}, {cx, m}}},
      {{{cx - m, bottom}, {cx, bottom - m}, {cx + m, bottom}}},
      {{{0, cy - m}, {m, cy}, {0, cy + m}}},
      {{{right, cy - m}, {right - m, cy}, {right, cy + m}}},
  }};
  for (const auto& mark : marks) surface.Polygon(mark);
}

}  // namespace kanvista
