/*
 * Paints small charts into pixel buffers and compares single pixels with the colour of the cell
 * expected there. Chart lays out the cells, StitchTextures holds a texture per palette index,
 * PreviewTiles scales those to the cell size, and Paint runs PaintPreview over a rectangle that
 * may be a part of the preview or reach beyond it. Prepare has to run before Paint, and again once
 * a texture has changed. Neighbouring cells overlap by one outline pixel, so a tile is one pixel
 * wider than its cell.
 */
#include "core/render/preview_paint.h"

#include <gtest/gtest.h>

#include <vector>

namespace kanvista {
namespace {

// A chart of `width` x `height` cells whose palette index is given by `index`.
struct TinyChart {
  std::vector<TChartCell> cells;
  int width = 0;
  int height = 0;
  PreviewChart View(bool bareTopLeft = false) const { return {cells, width, height, bareTopLeft}; }
};

// Cells go row by row, so `indexes` needs width * height values: for a 2 x 2 chart {0, 1, 2, 3}
// puts 2 at the start of the second row.
TinyChart Chart(int width, int height, const std::vector<std::uint8_t>& indexes) {
  TinyChart chart{std::vector<TChartCell>(indexes.size()), width, height};
  for (std::size_t i = 0; i < indexes.size(); ++i) chart.cells[i].PaleteIndex = indexes[i];
  return chart;
}

// Tiles in plain colours, so that each pixel tells which cell was drawn there.
StitchTextures PlainTiles(std::size_t count) {
  StitchTextures textures;
  for (std::size_t i = 0; i < count; ++i) textures.tiles[i].Fill(ColorValue(i + 1));
  // The tiles are filled directly here, so the redraw is counted by hand.
  ++textures.version;
  return textures;
}

std::vector<PreviewPixel> Paint(const TinyChart& chart, const PreviewTiles& tiles, PictureRect area,
                                bool bareTopLeft = false) {
  const int width = area.right - area.left;
  // Zero marks a pixel that was not painted; PlainTiles begins at colour 1, which keeps palette
  // index 0 distinct from it. The right and bottom edges of `area` are exclusive.
  std::vector<PreviewPixel> pixels(std::size_t(width) * std::size_t(area.bottom - area.top), 0);
  PaintPreview({pixels.data(), width, area}, chart.View(bareTopLeft), tiles);
  return pixels;
}

TEST(PreviewPaintTest, EachPixelShowsItsCellAndTheLastCellsOutline) {
  const TinyChart chart = Chart(2, 2, {0, 1, 2, 3});
  const StitchTextures textures = PlainTiles(4);
  PreviewTiles tiles;
  tiles.Prepare(textures, 4, 3);
  const PictureSize whole = PreviewRasterSize(2, 2, 3);
  // Two cells of 3 pixels and the closing outline: 2 * 3 + 1 = 7.
  ASSERT_EQ(whole, (PictureSize{7, 7}));
  const std::vector<PreviewPixel> pixels = Paint(chart, tiles, {0, 0, 7, 7});
  const auto at = [&](int x, int y) { return pixels[std::size_t(y) * 7 + std::size_t(x)]; };
  EXPECT_EQ(at(0, 0), PreviewPixelOf(1));
  EXPECT_EQ(at(3, 0), PreviewPixelOf(2)) << "the right neighbour is drawn over the overlap";
  EXPECT_EQ(at(6, 6), PreviewPixelOf(4)) << "the extra pixel is the last cell's";
  EXPECT_EQ(at(2, 3), PreviewPixelOf(3));
}

TEST(PreviewPaintTest, APartPaintsTheSamePixelsAsTheWhole) {
  const TinyChart chart = Chart(5, 4, {0, 1, 2, 1, 0, 2, 2, 1, 0, 1, 1, 0, 0, 2, 2, 2, 1, 0, 1, 0});
  StitchTextures textures;
  for (std::size_t i = 0; i < 3; ++i) MakeStitchTexture(textures, i, ColorValue(i * 999999), 7);
  PreviewTiles tiles;
  tiles.Prepare(textures, 3, 7);
  const PictureSize whole = PreviewRasterSize(5, 4, 7);
  const std::vector<PreviewPixel> all = Paint(chart, tiles, {0, 0, whole.width, whole.height});
  // The edges cut through cells: with 7-pixel cells x = 6 is the last column of cell 0 and x = 28
  // the first of cell 4. The part is 29 - 6 = 23 pixels wide, which is the row length used below.
  const PictureRect part{6, 13, 29, 27};
  const std::vector<PreviewPixel> some = Paint(chart, tiles, part);
  for (int y = part.top; y < part.bottom; ++y)
    for (int x = part.left; x < part.right; ++x)
      ASSERT_EQ(some[std::size_t(y - part.top) * 23 + std::size_t(x - part.left)],
                all[std::size_t(y) * std::size_t(whole.width) + std::size_t(x)])
          << x << ", " << y;
}

TEST(PreviewPaintTest, TheTopLeftColourShowsBareCanvasWhenExcluded) {
  const TinyChart chart = Chart(3, 1, {1, 0, 1});
  const StitchTextures textures = PlainTiles(2);
  PreviewTiles tiles;
  tiles.Prepare(textures, 2, 7);
  // Cells 0 and 2 share the top-left cell's index 1, so both turn bare; they start at x = 0 and x
  // = 14, the other colour at x = 7.
  const std::vector<PreviewPixel> pixels = Paint(chart, tiles, {0, 0, 22, 8}, true);
  EXPECT_EQ(pixels[0], PreviewPixelOf(CanvasTexture().At(0, 0)));
  EXPECT_EQ(pixels[14], PreviewPixelOf(CanvasTexture().At(0, 0)));
  EXPECT_EQ(pixels[7], PreviewPixelOf(1)) << "other colours keep their stitches";
}

TEST(PreviewPaintTest, PixelsOutsideThePreviewAreLeftAlone) {
  const TinyChart chart = Chart(1, 1, {0});
  const StitchTextures textures = PlainTiles(1);
  PreviewTiles tiles;
  tiles.Prepare(textures, 1, 2);
  // The area starts at x = -2, so pixels[i] is x = i - 2: the 3-pixel preview fills entries 2 to
  // 4, with blank ones on both sides.
  const std::vector<PreviewPixel> pixels = Paint(chart, tiles, {-2, 0, 6, 1});
  EXPECT_EQ(pixels[0], 0u);
  EXPECT_EQ(pixels[2], PreviewPixelOf(1));
  EXPECT_EQ(pixels[4], PreviewPixelOf(1)) << "the outline pixel at 2";
  EXPECT_EQ(pixels[5], 0u);
}

TEST(PreviewTilesTest, StretchByPixelReplicationAndFollowTheRedraws) {
  StitchTextures textures;
  textures.tiles[0].Set(9, 9, kWhite);
  ++textures.version;
  PreviewTiles tiles;
  tiles.Prepare(textures, 1, 19);
  ASSERT_EQ(tiles.Side(), 20);
  EXPECT_EQ(tiles.TileRow(0, 19)[19], PreviewPixelOf(kWhite));
  EXPECT_EQ(tiles.TileRow(0, 18)[18], PreviewPixelOf(kWhite)) << "two pixels per tile pixel";
  EXPECT_EQ(tiles.TileRow(0, 17)[17], PreviewPixelOf(kBlack));
  // The corner was black until now, so tiles kept from the first Prepare would fail the check
  // below. White lightened by 30 percent stays white.
  MakeStitchTexture(textures, 0, kWhite, 0);
  tiles.Prepare(textures, 1, 19);
  EXPECT_EQ(tiles.TileRow(0, 0)[0], PreviewPixelOf(ShadeColour(kWhite, 30)));
}

}  // namespace
}  // namespace kanvista
