#pragma once

#include <array>
#include <cstdint>

#include "core/base/chart_records.h"
#include "core/base/raster.h"

namespace kanvista {

// The finished look of one stitch: a 10 x 10 pixel tile per palette colour, drawn once and then
// only stretched into each cell of the preview.
constexpr int kStitchTileSide = 10;
constexpr int kCanvasTextureSide = 7;

// The stitch thickness slider TrackBarW runs from 0 (thinnest) to 10; 7 at first.
constexpr int kMinStitchThickness = 0;
constexpr int kMaxStitchThickness = 10;
constexpr int kDefaultStitchThickness = 7;

// The 7 x 7 grey picture of bare canvas.
const Raster& CanvasTexture();

// Each channel c becomes c + c * percent div 100 (truncated toward zero), at most 255.
ColorValue ShadeColour(ColorValue color, int percent);

// The pen widths of a stitch in pixels at a slider position: the two light lines of the cross
// (3 s), the two dark lines beside them (2 s) and the outer dark line (s), s = position / 5,
// rounded. A width of 0 is drawn 1 pixel wide.
struct StitchPenWidths {
  int light = 0;
  int dark = 0;
  int outer = 0;
  friend bool operator==(const StitchPenWidths&, const StitchPenWidths&) = default;
};
StitchPenWidths StitchPenWidthsAt(int thickness);

// Draws one tile: canvas, the cross in light and dark shades of `color`, the corner pixel
// lighter still.
void MakeStitchTexture(Raster& tile, ColorValue color, int thickness);

// StitchTextures: one tile per palette index, all 256 made blank at the start.
struct StitchTextures {
  std::array<Raster, kMaxPaleteColors> tiles;
  // Counts every redraw, so that views keeping stretched copies know when to make them again.
  std::uint64_t version = 0;

  StitchTextures();
  const Raster& operator[](std::size_t index) const { return tiles[index]; }
};

// MakeStitchTexture for one palette entry, and for every entry of a palette.
void MakeStitchTexture(StitchTextures& textures, std::size_t index, ColorValue color,
                       int thickness);
void MakeStitchTextures(StitchTextures& textures, const std::vector<TPaleteItem>& palete,
                        int thickness);

}  // namespace kanvista
