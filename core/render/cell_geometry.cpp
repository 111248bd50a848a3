#include "core/render/cell_geometry.h"

#include <algorithm>
#include <charconv>

namespace kanvista {

int CellPixelsForZoom(int zoomPercent, int koeffWHCells) {
  return std::clamp(zoomPercent * koeffWHCells / 100, kMinCellPixels, kMaxCellPixels);
}

int ZoomPercentFromText(std::string_view text) {
  if (text.size() > 2) text.remove_suffix(1);
  int percent = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), percent);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 100;
  return percent;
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
