/*
 * Writes the stitch preview to a BMP file and tells the user when that fails. WritePreviewBmp
 * prepares the tiles once, then paints and writes the picture band by band, so the whole raster is
 * never held in memory here. ExportPreview wraps it and turns its result into a warning, an error
 * or silent success.
 */
#include "views/preview_export.h"

#include <algorithm>
#include <new>

#include "core/base/messenger.h"
#include "core/codecs/bmp_band_writer.h"
#include "core/render/preview_paint.h"

namespace kanvista {
namespace {

// About 16 MB of pixels a band.
constexpr std::size_t kBandPixels = std::size_t(4) << 20;

}  // namespace

std::string MsgPreviewExportTooLarge(const std::string& zoomText, int width, int height) {
  return "Размеры экспортируемого файла слишком велики для обработки.\n\nПри текущем масштабе (" +
         zoomText + ") размеры рисунка составляют " + std::to_string(width) + "х" +
         std::to_string(height) +
         "пикселей.\n\nПопытайтесь повторить экспорт при меньшем масштабе предварительного "
         "просмотра.";
}

// Reports through its result alone and shows no message. A missing chart, a cell size of zero or
// less and a lack of memory for the tiles all give Failed.
PreviewExportResult WritePreviewBmp(const std::string& path, const ChartModel& model,
                                    const StitchTextures& textures, int cellPixels,
                                    bool bareTopLeft) {
  if (cellPixels <= 0 || model.ChartWidth <= 0 || model.ChartHeight <= 0)
    return PreviewExportResult::Failed;
  const PictureSize size = PreviewRasterSize(model.ChartWidth, model.ChartHeight, cellPixels);
  PreviewTiles tiles;
  try {
    tiles.Prepare(textures, model.PaleteItems.size(), cellPixels);
  } catch (const std::bad_alloc&) {
    return PreviewExportResult::Failed;
  }
  const PreviewChart chart{model.ChartCells, model.ChartWidth, model.ChartHeight, bareTopLeft};
  // Wider pictures get fewer rows per band: 4194304 pixels at a width of 10000 make 419 rows. The
  // lower limit of 1 covers a width above 4194304, where the division gives 0.
  const int bandRows = int(std::max<std::size_t>(1, kBandPixels / std::size_t(size.width)));
  const BmpWriteResult result =
      WriteBandedBmp24(path, size.width, size.height, bandRows, [&](BmpBand& band) {
        // The rectangle is in coordinates of the whole picture, right and bottom exclusive, so
        // each band continues where the last one ended: rows 0 to 419, then 419 to 838.
        PaintPreview(
            {band.pixels, band.width, {0, band.firstRow, band.width, band.firstRow + band.rows}},
            chart, tiles);
        return true;
      });
  switch (result) {
    case BmpWriteResult::Ok:
      return PreviewExportResult::Ok;
    case BmpWriteResult::TooLarge:
      return PreviewExportResult::TooLarge;
    case BmpWriteResult::Failed:
      break;
  }
  return PreviewExportResult::Failed;
}

bool ExportPreview(const std::string& path, const ChartModel& model, const StitchTextures& textures,
                   int cellPixels, bool bareTopLeft, const std::string& zoomText,
                   Messenger& messenger) {
  switch (WritePreviewBmp(path, model, textures, cellPixels, bareTopLeft)) {
    case PreviewExportResult::Ok:
      return true;
    case PreviewExportResult::TooLarge: {
      // The result carries no size, so it is computed again from the same inputs for the message.
      const PictureSize size = PreviewRasterSize(model.ChartWidth, model.ChartHeight, cellPixels);
      messenger.Warning(MsgPreviewExportTooLarge(zoomText, size.width, size.height));
      return false;
    }
    case PreviewExportResult::Failed:
      break;
  }
  // Only Failed gets here, so the user sees exactly one message for each unsuccessful export.
  messenger.Error(kMsgExportFailed);
  return false;
}

}  // namespace kanvista
