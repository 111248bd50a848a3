#pragma once

#include <array>
#include <optional>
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

// A zoom list's text as a percentage: the last character (the "%") dropped when the text is
// longer than two characters, and 100 for what is then not a whole number.
int ZoomPercentFromText(std::string_view text);

// The zoom of a list item, or nothing for an index outside the list.
std::optional<int> GridZoomPercent(int itemIndex);
std::optional<int> PreviewZoomPercent(int itemIndex);

struct CellPosition {
  int column = 0;  // from 0, left to right
  int row = 0;     // from 0, top to bottom
};

// The cell under a point of a view drawn at cellPixels a cell; nothing outside the chart or
// when the view has no cell size yet.
std::optional<CellPosition> CellAtPoint(int x, int y, int cellPixels, int chartWidth,
                                        int chartHeight);

}  // namespace kanvista
