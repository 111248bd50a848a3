/*
 * Checks the chart as it ends up in pixels: the drawing routines paint through a PixelSurface into
 * a plain array, which is flushed before the tests read it. Symbols arrive as ready-made stamps
 * from a StampSource, and a solid red one makes them easy to find. One group of tests looks at
 * single pixels whose place can be worked out from the cell size. Another paints the same chart
 * whole and in pieces, and demands equal pixels, because a buffer may cover just a band or strip
 * of the raster.
 */
#include "core/render/grid_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/render/pixel_surface.h"

namespace kanvista {
namespace {

constexpr std::uint32_t kWhitePixel = 0xFFFFFFFFu;
constexpr std::uint32_t kBlackPixel = 0xFF000000u;
constexpr std::uint32_t kRedPixel = 0xFFFF0000u;

// Pixels of a surface that starts white.
struct Pixels {
  // The origin is the raster pixel that data[0] stands for; it differs from (0, 0) for a band or
  // strip.
  int width, height, originX, originY;
  std::vector<std::uint32_t> data;
  Pixels(int w, int h, int x = 0, int y = 0)
      : width(w), height(h), originX(x), originY(y), data(std::size_t(w) * h, kWhitePixel) {}
  // The buffer points into `data`, so this object must stay alive and its vector must not be
  // resized while a surface paints on it. Rows follow one another without padding, hence the width
  // a second time.
  PixelBuffer Buffer() { return {data.data(), width, height, width, originX, originY}; }
  // Takes raster coordinates, so a piece and the whole can be read with the same x and y. There is
  // no range check: the pixel has to lie inside the piece.
  std::uint32_t At(int x, int y) const {
    return data[std::size_t(y - originY) * width + std::size_t(x - originX)];
  }
};

// Every symbol a solid stamp of one colour, which the test can find in the pixels.
class SolidStamps final : public StampSource {
 public:
  explicit SolidStamps(std::uint32_t pixel) : pixel_(pixel) {}
  // One stamp is reused: each call overwrites its size and pixels, so a returned pointer describes
  // its stamp only until the next call.
  const PictureStamp* StampOf(const VectorPicture&, int width, int height) override {
    pixels_.assign(std::size_t(width) * height, pixel_);
    stamp_ = {width, height, pixels_.data()};
    return &stamp_;
  }

 private:
  std::uint32_t pixel_;
  std::vector<std::uint32_t> pixels_;
  PictureStamp stamp_;
};

// A chart of two colours in a checker pattern: a dark green (brightness 20) and a light yellow.
struct Checker {
  std::vector<TChartCell> cells;
  std::vector<TPaleteItem> palete;
  std::shared_ptr<const VectorPicture> symbol = std::make_shared<VectorPicture>();
  int width, height;
  Checker(int w, int h) : width(w), height(h) {
    palete.resize(2);
    palete[0].Color = MakeColor(0, 130, 0);
    palete[0].Brightness = ColorBrightness(palete[0].Color);
    palete[1].Color = MakeColor(250, 250, 120);
    palete[1].Brightness = ColorBrightness(palete[1].Color);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const auto index = std::uint8_t((x + y) % 2);
        cells.push_back({palete[index].Color, index});
      }
  }
  ChartCellsView View() const { return {cells, width, height, palete}; }
  // Index, colour and brightness are ignored, as one symbol serves both colours. The reference
  // leads into this object, which must outlive the chooser.
  SymbolChooser Chooser() const {
    return [this](int, bool, int) -> const std::shared_ptr<const VectorPicture>& { return symbol; };
  }
};

ViewToggles Only(std::initializer_list<ViewToggle> on) {
  ViewToggles toggles{0};
  for (ViewToggle toggle : on) toggles.Set(toggle, true);
  return toggles;
}

struct RasterSizeCase {
  const char* name;
  int width, height, cellPixels;
  int rasterWidth, rasterHeight;
};

class ChartRasterSizeTest : public ::testing::TestWithParam<RasterSizeCase> {};

TEST_P(ChartRasterSizeTest, HoldsTheCellsAndTheClosingOutline) {
  const RasterSizeCase& c = GetParam();
  const GridRasterSize size = ChartRasterSize(c.width, c.height, c.cellPixels);
  EXPECT_EQ(size.width, c.rasterWidth);
  EXPECT_EQ(size.height, c.rasterHeight);
}

// The extra pixel is the outline that closes the last cell: 100 x 14 + 1 = 1401. Just the sizes
// are computed here; at four bytes a pixel the largest raster would take about 6.4 GB.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ChartRasterSizeTest,
    ::testing::Values(RasterSizeCase{"HundredByEightyAtTwoHundredPercent", 100, 80, 14, 1401, 1121},
                      RasterSizeCase{"LargestChartAtTwoHundredPercent", 800, 800, 14, 11201, 11201},
                      RasterSizeCase{"LargestChartAtFiveHundredPercent", 800, 800, 35, 28001,
                                     28001},
                      RasterSizeCase{"LargestChartAtFiftyPixels", 800, 800, 50, 40001, 40001}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridDrawingTest, ACellIsItsOutlineAndFillAndTheSymbolInside) {
  const Checker chart(3, 3);
  SolidStamps stamps(kRedPixel);
  Pixels pixels(22, 22);
  PixelSurface surface(pixels.Buffer(), &stamps);
  // The last two values are the first and last pixel row, both included: 0 to 21 are the 3 x 7 + 1
  // rows of the raster.
  DrawGridRasterRows(surface, chart.View(),
                     Only({ViewToggle::CellColor, ViewToggle::CellOutline, ViewToggle::Symbols}),
                     chart.Chooser(), 7, 0, 21);
  surface.Flush();
  // Cell (1, 0): outline columns 7 and 14, the symbol in 8..13, nothing of the fill left.
  EXPECT_EQ(pixels.At(7, 3), kBlackPixel);
  EXPECT_EQ(pixels.At(14, 3), kBlackPixel);
  EXPECT_EQ(pixels.At(10, 0), kBlackPixel);
  EXPECT_EQ(pixels.At(8, 1), kRedPixel);
  EXPECT_EQ(pixels.At(13, 6), kRedPixel);
  // The last pixel column and row are the outline of the last cells.
  EXPECT_EQ(pixels.At(21, 10), kBlackPixel);
  EXPECT_EQ(pixels.At(10, 21), kBlackPixel);
}

// Twelve cells each way are enough for a tenth line, and the stamps are red, so a toggle that was
// ignored would leave a pixel that is not white.
TEST(GridDrawingTest, WithEveryToggleOffTheExportIsWhite) {
  const Checker chart(12, 12);
  SolidStamps stamps(kRedPixel);
  Pixels pixels(12 * 5 + 1, 12 * 5 + 1);
  PixelSurface surface(pixels.Buffer(), &stamps);
  DrawGridRasterRows(surface, chart.View(), ViewToggles{0}, chart.Chooser(), 5, 0, 60);
  surface.Flush();
  for (std::uint32_t pixel : pixels.data) ASSERT_EQ(pixel, kWhitePixel);
}

TEST(GridDrawingTest, BandsOfTheExportMakeTheWholeRaster) {
  const Checker chart(23, 21);
  SolidStamps stamps(kRedPixel);
  const int cs = 7;
  const GridRasterSize size = ChartRasterSize(23, 21, cs);
  Pixels whole(size.width, size.height);
  {
    PixelSurface surface(whole.Buffer(), &stamps);
    DrawGridRasterRows(surface, chart.View(), ViewToggles{}, chart.Chooser(), cs, 0,
                       size.height - 1);
    surface.Flush();
  }
  // The raster is 148 rows high. Bands of 1, 5 and 13 rows cut through cells, and bands of 7 keep
  // step with them and leave a last band of one row, the closing outline alone.
  for (const int bandRows : {1, 5, 7, 13}) {
    SCOPED_TRACE(bandRows);
    for (int first = 0; first < size.height; first += bandRows) {
      const int rows = std::min(bandRows, size.height - first);
      // The band's origin is its first raster row, so the chart is drawn at its usual coordinates
      // and what falls outside the band must not reach the array.
      Pixels band(size.width, rows, 0, first);
      PixelSurface surface(band.Buffer(), &stamps);
      DrawGridRasterRows(surface, chart.View(), ViewToggles{}, chart.Chooser(), cs, first,
                         first + rows - 1);
      surface.Flush();
      for (int y = first; y < first + rows; ++y)
        for (int x = 0; x < size.width; ++x)
          ASSERT_EQ(band.At(x, y), whole.At(x, y)) << x << "," << y;
    }
  }
}

// The first strip starts at 140 = 20 x 7, where two columns share an outline. The second takes in
// pixel rows 69 and 70, the line after row 10. The third holds x = 210 and y = 140, where two
// tenth lines cross. A strip therefore also needs the cells and lines that only touch it.
TEST(GridDrawingTest, ARepaintedStripMatchesTheWholePaintThere) {
  const Checker chart(60, 40);
  SolidStamps stamps(kRedPixel);
  const int cs = 7;
  Pixels whole(420, 280);
  {
    PixelSurface surface(whole.Buffer(), &stamps);
    DrawGridArea(surface, chart.View(), ViewToggles{}, chart.Chooser(), cs, {0, 0, 420, 280});
    surface.Flush();
  }
  // Strips that came into view after scrolling: on a cell edge, inside cells, a tenth line.
  for (const PictureRect strip : {PictureRect{140, 0, 160, 280}, PictureRect{0, 69, 420, 72},
                                  PictureRect{203, 133, 211, 150}}) {
    Pixels part(strip.right - strip.left, strip.bottom - strip.top, strip.left, strip.top);
    PixelSurface surface(part.Buffer(), &stamps);
    DrawGridArea(surface, chart.View(), ViewToggles{}, chart.Chooser(), cs, strip);
    surface.Flush();
    for (int y = strip.top; y < strip.bottom; ++y)
      for (int x = strip.left; x < strip.right; ++x)
        ASSERT_EQ(part.At(x, y), whole.At(x, y)) << x << "," << y;
  }
}

TEST(GridDrawingTest, TenthLinesAreTwoPixelsOnTheLineAndTheMarksRed) {
  const Checker chart(20, 20);
  Pixels pixels(141, 141);
  // No stamp source is needed, since the symbols are switched off.
  PixelSurface surface(pixels.Buffer(), nullptr);
  DrawGridRasterRows(surface, chart.View(), Only({ViewToggle::TenthLines, ViewToggle::CentreMarks}),
                     chart.Chooser(), 7, 0, 140);
  surface.Flush();
  // The line after row 10 covers pixel rows 69 and 70, across the whole raster.
  EXPECT_EQ(pixels.At(0, 69), kBlackPixel);
  EXPECT_EQ(pixels.At(140, 70), kBlackPixel);
  EXPECT_EQ(pixels.At(30, 71), kWhitePixel);
  EXPECT_EQ(pixels.At(30, 68), kWhitePixel);
  // The top mark (67, 0), (73, 0), (70, 3): red inside, black along its edges, over the line.
  EXPECT_EQ(pixels.At(72, 0), kBlackPixel);
  // The line after column 10 covers this pixel too, so red here shows that the mark is painted
  // over the line. The tip is at 20 / 2 x 7 = 70, and the slanted edge passes through (72, 1),
  // which is why that pixel is black.
  EXPECT_EQ(pixels.At(70, 1), kRedPixel);
  EXPECT_EQ(pixels.At(72, 1), kBlackPixel);
  EXPECT_EQ(pixels.At(74, 1), kWhitePixel);
}

TEST(PixelSurfaceTest, StampsBlendOverTheFillByTheirCoverage) {
  Pixels pixels(4, 1);
  // Half-covered black over white, an empty pixel, an opaque green one.
  class Half final : public StampSource {
   public:
    std::uint32_t pixels[4] = {0x80000000u, 0x80000000u, 0, 0xFF00FF00u};
    // The stamp points at the array beside it in the same object, so a copy would still refer to
    // the pixels of the first.
    PictureStamp stamp{4, 1, pixels};
    const PictureStamp* StampOf(const VectorPicture&, int, int) override { return &stamp; }
  } stamps;
  PixelSurface surface(pixels.Buffer(), &stamps);
  surface.StretchPicture(std::make_shared<VectorPicture>(), {0, 0, 4, 1});
  surface.Flush();
  // Black at alpha 128 leaves 255 - 128 = 127 of the white, which is 0x7F in each channel, and the
  // result stays opaque. The pixel of value 0 changes nothing, and the opaque green replaces what
  // was there.
  EXPECT_EQ(pixels.At(0, 0), 0xFF7F7F7Fu);
  EXPECT_EQ(pixels.At(2, 0), kWhitePixel);
  EXPECT_EQ(pixels.At(3, 0), 0xFF00FF00u);
}

}  // namespace
}  // namespace kanvista
