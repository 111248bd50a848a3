/*
 * Fits a sheet of paper into a small preview picture and paints it with its chart grid and
 * margins. LayOutSheetPreview turns millimetres into preview pixels, and DrawSheetPreview needs
 * that result together with the same input. Sheet positions count from the picture's corner, while
 * margins and grid sizes count from the sheet's corner, which is added when drawing. Painting goes
 * from back to front, so the order of the steps decides what stays visible.
 */
#include "print/sheet_preview.h"

#include <QPainter>
#include <cmath>

#include "gui/raster_image.h"

namespace kanvista {
namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double value) { return int(std::nearbyint(value)); }

// The preview's own background: the print dialog's colour.
const QColor kPreviewBackground(236, 233, 216);
const QColor kGridBackground(232, 232, 232);

// A box from (left, top) to (right, bottom) with the right and bottom lines left out, as the
// old canvas drew its rectangles.
void DrawBox(QPainter& painter, int left, int top, int right, int bottom) {
  if (right - left < 1 || bottom - top < 1) return;
  const QPen pen = painter.pen();
  if (painter.brush().style() != Qt::NoBrush)
    painter.fillRect(QRect(left, top, right - left, bottom - top), painter.brush());
  if (pen.style() == Qt::NoPen) return;
  // A wide pen is centred on the outline, as there.
  painter.setBrush(Qt::NoBrush);
  // With a one-pixel pen drawRect covers one pixel more than the rectangle's size, hence the less
  // 1: a box from 0 to 10 has its outline on pixels 0 and 9. The brush stays cleared afterwards,
  // so a caller sets it again before the next filled box.
  painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void Line(QPainter& painter, int x0, int y0, int x1, int y1) {
  painter.drawLine(QPoint(x0, y0), QPoint(x1, y1));
}

}  // namespace

bool LayOutSheetPreview(const SheetPreviewInput& input, int imageWidth, int imageHeight,
                        SheetPreviewGeometry& geometry) {
  const std::int32_t hs = input.areaWidthMm, vs = input.areaHeightMm;
  // `geometry` is left untouched when the area is empty.
  if (hs <= 0 || vs <= 0) return false;
  SheetPreviewGeometry g;
  // The long side is fixed and the short one follows from the proportions. An area of 210 x 297 mm
  // in a 355 x 374 picture gives height 352 and width 210 * 352 / 297 = 248.9, so 249, with the
  // sheet at (53, 11).
  if (vs > hs) {
    g.sheetHeight = imageHeight - 22;
    g.sheetWidth = RoundEven(double(hs * g.sheetHeight) / vs);
  } else {
    g.sheetWidth = imageWidth - 22;
    g.sheetHeight = RoundEven(double(vs * g.sheetWidth) / hs);
  }
  // One scale serves both directions. It comes from the rounded width, here 249 / 210, about 1.186
  // pixels a millimetre.
  g.pixelsPerMm = float(g.sheetWidth) / float(hs);
  const double b = g.pixelsPerMm;
  g.marginLeft = RoundEven(input.marginLeft * b);
  g.marginTop = RoundEven(input.marginTop * b);
  // A right margin of 10 mm is 12 pixels at that scale, so its line lies at 249 - 12 = 237 from
  // the sheet's left edge.
  g.marginRight = g.sheetWidth - RoundEven(input.marginRight * b);
  g.marginBottom = g.sheetHeight - RoundEven(input.marginBottom * b);
  g.sheetLeft = (imageWidth - g.sheetWidth) / 2;
  g.sheetTop = (imageHeight - g.sheetHeight) / 2;
  g.gridWidth = RoundEven(input.chartWidth * input.cellSizeMm * b);
  g.gridHeight = RoundEven(input.chartHeight * input.cellSizeMm * b);
  geometry = g;
  return true;
}

void DrawSheetPreview(QImage& image, const SheetPreviewInput& input,
                      const SheetPreviewGeometry& g) {
  QPainter painter(&image);
  const int iw = image.width(), ih = image.height();
  painter.setPen(QPen(kPreviewBackground, 1));
  painter.setBrush(kPreviewBackground);
  DrawBox(painter, 0, 0, iw, ih);

  const int sx = g.sheetLeft, sy = g.sheetTop;
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(QColor(128, 128, 128));
  // The shadow lies three pixels right and down; the white sheet drawn next leaves only its right
  // and bottom strips showing.
  DrawBox(painter, sx + 3, sy + 3, sx + g.sheetWidth + 3, sy + g.sheetHeight + 3);
  painter.setBrush(Qt::white);
  DrawBox(painter, sx, sy, sx + g.sheetWidth, sy + g.sheetHeight);

  const int gx = sx + g.marginLeft, gy = sy + g.marginTop;
  if (input.cellColors && input.cellColors->width > 0 && input.cellColors->height > 0) {
    // The raster is stretched to the grid's rectangle, whatever its own size.
    painter.drawImage(QRect(gx, gy, g.gridWidth, g.gridHeight), ImageOfRaster(*input.cellColors));
  } else {
    painter.setPen(QPen(Qt::blue, 1));
    painter.setBrush(kGridBackground);
    DrawBox(painter, gx, gy, gx + g.gridWidth, gy + g.gridHeight);
  }

  const double b = g.pixelsPerMm;
  const auto lines = [&](int step, int across, int down) {
    for (int i = 1; i <= down; ++i) {
      // Each position is rounded from the full product, so rounding errors do not add up from line
      // to line. The last cell line falls on the grid's far edge, under the wide blue outline
      // drawn later.
      const int y = gy + RoundEven(i * input.cellSizeMm * step * b);
      Line(painter, gx, y, gx + g.gridWidth, y);
    }
    for (int i = 1; i <= across; ++i) {
      const int x = gx + RoundEven(i * input.cellSizeMm * step * b);
      Line(painter, x, gy, x, gy + g.gridHeight);
    }
  };
  painter.setPen(QPen(Qt::gray, 1));
  lines(1, input.chartWidth, input.chartHeight);
  painter.setPen(QPen(Qt::black, 1));
  // The division drops an incomplete ten: 47 cells get lines after 10, 20, 30 and 40. They come
  // after the grey lines to cover every tenth one.
  lines(10, input.chartWidth / 10, input.chartHeight / 10);

  painter.setPen(QPen(Qt::blue, 3));
  painter.setBrush(Qt::NoBrush);
  DrawBox(painter, gx, gy, gx + g.gridWidth, gy + g.gridHeight);

  painter.setPen(QPen(Qt::red, 1, Qt::DotLine));
  Line(painter, sx + g.marginLeft, sy, sx + g.marginLeft, sy + g.sheetHeight);
  Line(painter, sx, sy + g.marginTop, sx + g.sheetWidth, sy + g.marginTop);
  Line(painter, sx + g.marginRight, sy, sx + g.marginRight, sy + g.sheetHeight);
  Line(painter, sx, sy + g.marginBottom, sx + g.sheetWidth, sy + g.marginBottom);
}

}  // namespace kanvista
