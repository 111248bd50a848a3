/*
 * Turns zooms into cell sizes, zoom list texts and item indexes into percentages, and view pixels
 * into chart cells. The functions share no state.
 */
#include "core/render/cell_geometry.h"

#include <algorithm>
#include <charconv>

namespace kanvista {

// The division comes last, so 150 percent of 13 gives 1950 / 100 = 19; 20 percent of 8 gives 1 and
// is raised to 2.
int CellPixelsForZoom(int zoomPercent, int koeffWHCells) {
  return std::clamp(zoomPercent * koeffWHCells / 100, kMinCellPixels, kMaxCellPixels);
}

int ZoomPercentOfText(std::string_view text) {
  std::size_t characters = 0;
  std::size_t lastStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
    ++characters;
    lastStart = i;
  }
  // lastStart is a byte offset, so the cut drops a whole character even when it takes several
  // bytes: "100%" leaves "100", while "50" stays.
  if (characters > 2) text = text.substr(0, lastStart);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check turns away trailing text such as "12a"; a number too large for int shows up as
  // an error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 100;
  return value;
}

std::optional<PointerReadOut> ReadOutAt(int x, int y, int cellPixels, int chartWidth,
                                        int chartHeight) {
  if (cellPixels <= 0) return std::nullopt;
  // Truncating division, as the rule has it: a pixel left of the chart still reads column 1.
  const int column = x / cellPixels + 1;
  const int row = y / cellPixels + 1;
  PointerReadOut readOut;
  // At 10 pixels a cell, x = -1 gives column 1, but x = -10 gives 0 and so a space.
  readOut.column = column >= 1 && column <= chartWidth ? std::to_string(column) : " ";
  readOut.row = row >= 1 && row <= chartHeight ? std::to_string(row) : " ";
  return readOut;
}

std::optional<int> GridZoomPercent(int itemIndex) {
  if (itemIndex < 0 || itemIndex >= int(kGridZoomPercents.size())) return std::nullopt;
  return kGridZoomPercents[std::size_t(itemIndex)];
}

std::optional<int> PreviewZoomPercent(int itemIndex) {
  if (itemIndex < 0 || itemIndex >= int(kPreviewZoomPercents.size())) return std::nullopt;
  return kPreviewZoomPercents[std::size_t(itemIndex)];
}

std::optional<CellPosition> CellAtPoint(int x, int y, int cellPixels, int chartWidth,
                                        int chartHeight) {
  // Negative points are turned away before the division, which would truncate -1 / 10 to cell 0.
  if (cellPixels <= 0 || x < 0 || y < 0) return std::nullopt;
  const CellPosition cell{x / cellPixels, y / cellPixels};
  if (cell.column >= chartWidth || cell.row >= chartHeight) return std::nullopt;
  return cell;
}

}  // namespace kanvista
