#pragma once

#include <QImage>
#include <cstdint>

#include "core/base/raster.h"

namespace kanvista {

// The size of ImagePr, the sheet preview of the print dialog, in pixels.
inline constexpr int kSheetPreviewWidth = 355;
inline constexpr int kSheetPreviewHeight = 374;

// What the preview shows: the printable area, the margins in force and the chart's grid.
struct SheetPreviewInput {
  std::int32_t areaWidthMm = 0;   // HS: the printer's printable area
  std::int32_t areaHeightMm = 0;  // VS
  std::int32_t marginLeft = 0;    // mm
  std::int32_t marginRight = 0;
  std::int32_t marginTop = 0;
  std::int32_t marginBottom = 0;
  double cellSizeMm = 0;
  std::int32_t chartWidth = 0;  // cells
  std::int32_t chartHeight = 0;
  const Raster* cellColors = nullptr;  // WorkPicture when the cells show their colour, else null
};

// Where the sheet lies in the preview, in preview pixels. The sheet's long side is the
// preview's less 22 pixels; a square sheet is laid out as landscape.
struct SheetPreviewGeometry {
  int sheetWidth = 0;     // PW
  int sheetHeight = 0;    // PH
  int sheetLeft = 0;      // SX
  int sheetTop = 0;       // SY
  float pixelsPerMm = 0;  // B, single precision as the preview has always computed it
  int marginLeft = 0;     // ML, MT from the sheet's left and top edge
  int marginTop = 0;
  int marginRight = 0;  // MR, MB: the right and bottom margin lines, from the same edges
  int marginBottom = 0;
  int gridWidth = 0;  // GW, GH
  int gridHeight = 0;
};

// False when the area is empty.
bool LayOutSheetPreview(const SheetPreviewInput& input, int imageWidth, int imageHeight,
                        SheetPreviewGeometry& geometry);

// Draws the preview into `image` (ImagePr's picture): background, the sheet's shadow and
// the sheet, the grid and its cell and ten-cell lines, its outline, the red margin lines.
void DrawSheetPreview(QImage& image, const SheetPreviewInput& input,
                      const SheetPreviewGeometry& geometry);

}  // namespace kanvista
