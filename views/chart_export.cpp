/*
 * Exports the chart grid as a BMP file one band of rows at a time, and words the two messages
 * shown around an export. WriteBandedBmp24 drives the work: it calls back with a pixel buffer and
 * a row range, and the callback draws just those rows. The chart view, symbol chooser and stamps
 * are set up once and shared by the bands.
 */
#include "views/chart_export.h"

#include <algorithm>

#include "core/codecs/bmp_band_writer.h"
#include "core/render/grid_drawing.h"
#include "core/render/pixel_surface.h"
#include "views/chart_drawing_inputs.h"
#include "views/symbol_stamps.h"

namespace kanvista {
namespace {

// About 16 MB of pixels a band.
constexpr int kBandPixels = 4 << 20;

}  // namespace

std::string OverwriteQuestion(const std::string& fileName) {
  return "Файл \"" + fileName + "\" уже существует. Заменить его?";
}

std::string ChartTooLargeMessage(const std::string& zoomText, int width, int height) {
  return "Размеры экспортируемого файла слишком велики для обработки.\n\nПри текущем масштабе (" +
         zoomText + ") размеры рисунка составляют " + std::to_string(width) + "х" +
         std::to_string(height) +
         "пикселей.\n\nПопытайтесь повторить экспорт при меньшем масштабе сетки.";
}

ChartExportResult WriteChartRaster(const std::string& path, const ChartModel& model,
                                   ViewToggles toggles, const SymbolSet& symbols, int cellPixels,
                                   SymbolStamps* stamps) {
  // A cell list shorter than width times height is refused, a longer one passes. The product is
  // taken in size_t so that it cannot overflow int.
  if (cellPixels <= 0 || model.ChartWidth <= 0 || model.ChartHeight <= 0 ||
      model.ChartCells.size() < std::size_t(model.ChartWidth) * std::size_t(model.ChartHeight))
    return ChartExportResult::Failed;
  const GridRasterSize size = ChartRasterSize(model.ChartWidth, model.ChartHeight, cellPixels);
  SymbolStamps ownStamps;
  StampSource* source = stamps ? static_cast<StampSource*>(stamps) : &ownStamps;
  const ChartCellsView chart = ViewOfChart(model);
  const SymbolChooser chooser = SymbolChooserOf(symbols);
  // A raster 5001 pixels wide gets 4194304 / 5001 = 838 rows a band. The minimum of 1 covers a row
  // wider than the whole budget.
  const int bandRows = std::max(1, kBandPixels / size.width);
  const BmpWriteResult result =
      WriteBandedBmp24(path, size.width, size.height, bandRows, [&](BmpBand& band) {
        PixelSurface surface({band.pixels, band.width, band.rows, band.width, 0, band.firstRow},
                             source);
        // Rows are numbered within the whole raster and the last is inclusive: 838 rows from row
        // 838 are 838 to 1675.
        DrawGridRasterRows(surface, chart, toggles, chooser, cellPixels, band.firstRow,
                           band.firstRow + band.rows - 1);
        return true;
      });
  switch (result) {
    case BmpWriteResult::Ok:
      return ChartExportResult::Ok;
    case BmpWriteResult::TooLarge:
      return ChartExportResult::TooLarge;
    case BmpWriteResult::Failed:
      break;
  }
  return ChartExportResult::Failed;
}

}  // namespace kanvista
