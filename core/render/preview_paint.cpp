/*
 * Paints a chart preview by copying rows of tiles stretched beforehand to the cell size.
 * PreviewTiles::Prepare must run first, since PaintPreview takes the cell size from the tiles and
 * paints nothing while it is 0. PaintPreview clips the target to the preview box, finds the cells
 * it touches and copies, for each pixel row, one run per cell.
 */
#include "core/render/preview_paint.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/render/chart_drawing.h"

namespace kanvista {
namespace {

// Pixel replication of a side x side picture onto `out` (out x out pixels).
void Stretch(const Raster& source, int out, PreviewPixel* target) {
  // Since y < out, the source row stays below the source height: 10 rows stretched to 21 give 20 *
  // 10 / 21 = 9 for the last one.
  for (int y = 0; y < out; ++y) {
    const int sy = y * source.height / out;
    for (int x = 0; x < out; ++x)
      target[std::size_t(y) * std::size_t(out) + std::size_t(x)] =
          PreviewPixelOf(source.At(x * source.width / out, sy));
  }
}

}  // namespace

void PreviewTiles::Prepare(const StitchTextures& textures, std::size_t count, int cellPixels) {
  // Clamped before the comparison, so that asking for too many tiles does not force a remake.
  // Tiles made for a larger count are kept when fewer are wanted.
  count = std::min(count, textures.tiles.size());
  if (cellPixels == cellPixels_ && count <= count_ && textures.version == version_) return;
  cellPixels_ = std::max(cellPixels, 1);
  count_ = count;
  version_ = textures.version;
  const int side = Side();
  const std::size_t tilePixels = std::size_t(side) * std::size_t(side);
  pixels_.assign(count * tilePixels, 0);
  canvas_.assign(tilePixels, 0);
  for (std::size_t i = 0; i < count; ++i)
    Stretch(textures.tiles[i], side, pixels_.data() + i * tilePixels);
  Stretch(CanvasTexture(), side, canvas_.data());
}

PictureSize PreviewRasterSize(int chartWidth, int chartHeight, int cellPixels) {
  return {chartWidth * cellPixels + 1, chartHeight * cellPixels + 1};
}

void PaintPreview(const PreviewTarget& target, const PreviewChart& chart,
                  const PreviewTiles& tiles) {
  const int ps = tiles.CellPixels();
  // The size test also guarantees that cells[0] and the rows read below exist.
  if (ps <= 0 || chart.width <= 0 || chart.height <= 0 ||
      chart.cells.size() < std::size_t(chart.width) * std::size_t(chart.height))
    return;
  const PictureSize whole = PreviewRasterSize(chart.width, chart.height, ps);
  const int left = std::max(target.area.left, 0);
  const int right = std::min(target.area.right, whole.width);
  const int top = std::max(target.area.top, 0);
  const int bottom = std::min(target.area.bottom, whole.height);
  if (left >= right || top >= bottom) return;
  // The cells of the grid's visible range; each pixel shows the last cell drawn over it, its
  // own cell, or for the outline pixel after the last row or column the last cell.
  const std::optional<VisibleCells> visible =
      VisibleCellRange({left, top, right, bottom}, ps, chart.width, chart.height);
  if (!visible) return;
  const int firstColumn = visible->window.firstColumn;
  const int lastColumn = visible->window.lastColumn;
  const std::uint8_t bareIndex = chart.cells[0].PaleteIndex;
  for (int y = top; y < bottom; ++y) {
    // With 5 rows of 8 pixels, y = 40 would be row 5; it is clamped to row 4, and tileY = 40 - 32
    // = 8 is the tile's ninth and last row.
    const int row = std::min(y / ps, chart.height - 1);
    const int tileY = y - row * ps;
    // Shifted back by the area's left edge, so that out can be indexed by preview x directly.
    PreviewPixel* out =
        target.pixels + std::ptrdiff_t(y - target.area.top) * target.stride - target.area.left;
    const TChartCell* cells = chart.cells.data() + std::size_t(row) * std::size_t(chart.width);
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const int x0 = column * ps;
      if (x0 >= right) break;
      // Only the last column paints its extra pixel; elsewhere that pixel belongs to the next
      // cell.
      const int x1 = column == chart.width - 1 ? x0 + ps + 1 : x0 + ps;
      const int from = std::max(x0, left);
      const int to = std::min(x1, right);
      if (to <= from) continue;
      const std::uint8_t index = cells[column].PaleteIndex;
      const PreviewPixel* tileRow =
          (chart.bareTopLeft && index == bareIndex) || index >= tiles.Count()
              ? tiles.CanvasRow(tileY)
              : tiles.TileRow(index, tileY);
      std::memcpy(out + from, tileRow + (from - x0), std::size_t(to - from) * sizeof(PreviewPixel));
    }
  }
}

}  // namespace kanvista
