#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kanvista {

// Cell sizes on screen are in pixels a cell side; a zoom is in percent of the calibrated size.

// The zooms of the grid's list CB_Setka and of the preview's lists CB_Preview, CB_Preview2,
// in their item order.
inline constexpr std::array<int, 6> kGridZoomPercents = {100, 150, 200, 300, 500, 1000};
inline constexpr std::array<int, 8> kPreviewZoomPercents = {20, 50, 75, 100, 150, 200, 500, 1000};

inline constexpr int kMinCellPixels = 2;
inline constexpr int kMaxCellPixels = 50;

// zoomPercent x koeffWHCells div 100, held within 2 to 50 pixels.
int CellPixelsForZoom(int zoomPercent, int koeffWHCells);

// The zoom of a zoom list's text, UTF-8: a text of more than two characters loses its last one
// (the "%"), and the rest is read as a whole number; anything else counts as 100.
int ZoomPercentOfText(std::string_view text);

// The zoom of a list item, or nothing for an index outside the list.
std::optional<int> GridZoomPercent(int itemIndex);
std::optional<int> PreviewZoomPercent(int itemIndex);

struct CellPosition {
  int column = 0;  // from 0, left to right
  int row = 0;     // from 0, top to bottom
};

// The cell under a point of a view drawn at cellPixels a cell; nothing outside the chart or
// when the view has no cell size yet.
// The status bar's read-out of the cell under the pointer at (x, y) of a view drawn at
// cellPixels a cell: the column and the row from 1, each as its number when it lies in the
// chart and as one space when not, decided apart. Nothing while the view has no cell size.
struct PointerReadOut {
  std::string column;
  std::string row;
  friend bool operator==(const PointerReadOut&, const PointerReadOut&) = default;
};
std::optional<PointerReadOut> ReadOutAt(int x, int y, int cellPixels, int chartWidth,
                                        int chartHeight);

std::optional<CellPosition> CellAtPoint(int x, int y, int cellPixels, int chartWidth,
                                        int chartHeight);

}  // namespace kanvista
