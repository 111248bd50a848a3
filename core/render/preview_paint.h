#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/base/chart_records.h"
#include "core/render/drawing_surface.h"
#include "core/render/stitch_tiles.h"

namespace kanvista {

// The finished-look preview, painted pixel by pixel. Pixels are 32-bit words 0xFFRRGGBB (the
// layout of a screen image); a preview box of cellPixels a cell is width x cellPixels + 1
// pixels across, each cell's tile stretched over cellPixels + 1 pixels so that it overlaps its
// right and lower neighbours by one pixel, which are drawn over it.

using PreviewPixel = std::uint32_t;

constexpr PreviewPixel PreviewPixelOf(ColorValue color) {
  return 0xFF000000u | (PreviewPixel(RedOf(color)) << 16) | (PreviewPixel(GreenOf(color)) << 8) |
         PreviewPixel(BlueOf(color));
}

// The stitch tiles and the canvas stretched to one cell size by pixel replication, so the
// stitches stay sharp. Remade when the size or the tiles change.
class PreviewTiles {
 public:
  // Stretches the first `count` tiles and the canvas unless they are already at that size and
  // version.
  void Prepare(const StitchTextures& textures, std::size_t count, int cellPixels);

  int CellPixels() const { return cellPixels_; }
  int Side() const { return cellPixels_ + 1; }
  // How many palette indexes have a stretched tile.
  std::size_t Count() const { return count_; }
  // Row `y` of the stretched tile of a palette index.
  const PreviewPixel* TileRow(std::size_t index, int y) const {
    return pixels_.data() + (index * std::size_t(Side()) + std::size_t(y)) * std::size_t(Side());
  }
  const PreviewPixel* CanvasRow(int y) const { return canvas_.data() + std::size_t(y) * Side(); }

 private:
  int cellPixels_ = 0;
  std::size_t count_ = 0;
  std::uint64_t version_ = ~std::uint64_t(0);
  std::vector<PreviewPixel> pixels_;
  std::vector<PreviewPixel> canvas_;
};

// The chart as the preview reads it; cell (x, y) is cells[y * width + x].
struct PreviewChart {
  std::span<const TChartCell> cells;
  int width = 0;
  int height = 0;
  // With the toggle Im15 on, the cells of the top-left cell's palette index show bare canvas.
  bool bareTopLeft = false;
};

// A block of pixels to paint: `area` in preview-box pixels (right and bottom exclusive), its
// pixels row after row `stride` words apart.
struct PreviewTarget {
  PreviewPixel* pixels = nullptr;
  std::ptrdiff_t stride = 0;
  PictureRect area;
};

// The whole preview with the outline pixel of the last cells: width x cellPixels + 1 by
// height x cellPixels + 1. The box on screen is one pixel less each way.
PictureSize PreviewRasterSize(int chartWidth, int chartHeight, int cellPixels);

// Paints the cells that hold the target's pixels; pixels outside the box are left as they
// were. The result is that of stretching every cell's picture in row order.
void PaintPreview(const PreviewTarget& target, const PreviewChart& chart,
                  const PreviewTiles& tiles);

}  // namespace kanvista
