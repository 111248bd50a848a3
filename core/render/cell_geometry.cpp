#include "core/render/cell_geometry.h"

#include <algorithm>

namespace kanvista {

int CellPixelsForZoom(int zoomPercent, int koeffWHCells) {
  return std::clamp(zoomPercent * koeffWHCells / 100, kMinCellPixels, kMaxCellPixels);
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
  if (cellPixels <= 0 || x < 0 || y < 0) return std::nullopt;
  const CellPosition cell{x / cellPixels, y / cellPixels};
  if (cell.column >= chartWidth || cell.row >= chartHeight) return std::nullopt;
  return cell;
}

}  // namespace kanvista
