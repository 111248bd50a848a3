#include "core/render/stitch_tiles.h"

#include <algorithm>
#include <cmath>

namespace kanvista {
namespace {

// Grey levels of the canvas picture, top row first.
constexpr std::uint8_t kCanvasGreys[kCanvasTextureSide][kCanvasTextureSide] = {
    {210, 210, 222, 224, 200, 227, 236}, {200, 200, 236, 253, 200, 227, 236},
    {253, 253, 253, 253, 246, 253, 253}, {249, 236, 249, 236, 227, 236, 236},
    {217, 210, 224, 227, 200, 236, 232}, {236, 236, 253, 253, 238, 253, 253},
    {227, 236, 238, 246, 236, 238, 227}};

std::uint8_t ShadeChannel(std::uint8_t channel, int percent) {
  const int shaded = channel + channel * percent / 100;
  return std::uint8_t(std::clamp(shaded, 0, 255));
}

// A line of `width` pixels (0 counts as 1) from (x0, y0) to (x1, y1) in pixel coordinates,
// the start included and the end left out, clipped to the tile. The width is counted across
// the line's minor axis, as runs of whole pixels: a pixel belongs to the line when it lies
// between the ends and its offset d from the line along that axis is in (-width/2, width/2],
// so a 1-pixel diagonal is exactly the pixels it passes through and each further pixel of
// width adds one parallel diagonal, alternately on either side.
void DrawLine(Raster& tile, int x0, int y0, int x1, int y1, int width, ColorValue color) {
  const double half = std::max(width, 1) / 2.0;
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  const double length2 = dx * dx + dy * dy;
  const double major = std::max(std::abs(dx), std::abs(dy));
  if (major == 0) return;
  for (int y = 0; y < tile.height; ++y)
    for (int x = 0; x < tile.width; ++x) {
      const double px = x - x0;
      const double py = y - y0;
      const double along = (px * dx + py * dy) / length2;
      if (along < 0 || along >= 1) continue;
      const double offset = (px * dy - py * dx) / major;
      if (offset > -half && offset <= half) tile.Set(x, y, color);
    }
}

}  // namespace

const Raster& CanvasTexture() {
  static const Raster canvas = [] {
    Raster picture(kCanvasTextureSide, kCanvasTextureSide);
    for (int y = 0; y < kCanvasTextureSide; ++y)
      for (int x = 0; x < kCanvasTextureSide; ++x) {
        const std::uint8_t grey = kCanvasGreys[y][x];
        picture.Set(x, y, MakeColor(grey, grey, grey));
      }
    return picture;
  }();
  return canvas;
}

ColorValue ShadeColour(ColorValue color, int percent) {
  return MakeColor(ShadeChannel(RedOf(color), percent), ShadeChannel(GreenOf(color), percent),
                   ShadeChannel(BlueOf(color), percent));
}

// k x position / 5 is never a half, so plain rounding serves.
StitchPenWidths StitchPenWidthsAt(int thickness) {
  const int position = std::clamp(thickness, kMinStitchThickness, kMaxStitchThickness);
  const auto width = [position](int times) { return int(std::lround(times * position / 5.0)); };
  return {width(3), width(2), width(1)};
}

void MakeStitchTexture(Raster& tile, ColorValue color, int thickness) {
  if (tile.width != kStitchTileSide || tile.height != kStitchTileSide)
    tile = Raster(kStitchTileSide, kStitchTileSide);
  // The canvas stretched over the tile is the same for every colour.
  static const Raster stretchedCanvas = [] {
    const Raster& canvas = CanvasTexture();
    Raster stretched(kStitchTileSide, kStitchTileSide);
    for (int y = 0; y < kStitchTileSide; ++y)
      for (int x = 0; x < kStitchTileSide; ++x)
        stretched.Set(x, y,
                      canvas.At(x * kCanvasTextureSide / kStitchTileSide,
                                y * kCanvasTextureSide / kStitchTileSide));
    return stretched;
  }();
  tile.rgb = stretchedCanvas.rgb;
  const StitchPenWidths pens = StitchPenWidthsAt(thickness);
  const ColorValue light = ShadeColour(color, 20);
  const ColorValue dark = ShadeColour(color, -20);
  DrawLine(tile, 0, 0, 10, 10, pens.light, light);
  DrawLine(tile, -1, 1, 9, 11, pens.dark, dark);
  DrawLine(tile, 0, 9, 9, 0, pens.light, light);
  DrawLine(tile, 1, 11, 11, 1, pens.dark, dark);
  DrawLine(tile, -3, 11, 7, 1, pens.outer, dark);
  tile.Set(0, 0, ShadeColour(color, 30));
}

StitchTextures::StitchTextures() {
  for (Raster& tile : tiles) tile = Raster(kStitchTileSide, kStitchTileSide);
}

void MakeStitchTexture(StitchTextures& textures, std::size_t index, ColorValue color,
                       int thickness) {
  if (index >= textures.tiles.size()) return;
  MakeStitchTexture(textures.tiles[index], color, thickness);
  ++textures.version;
}

void MakeStitchTextures(StitchTextures& textures, const std::vector<TPaleteItem>& palete,
                        int thickness) {
  const std::size_t count = std::min(palete.size(), textures.tiles.size());
  for (std::size_t i = 0; i < count; ++i)
    MakeStitchTexture(textures.tiles[i], palete[i].Color, thickness);
  ++textures.version;
}

}  // namespace kanvista
