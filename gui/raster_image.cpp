/*
 * Copies a Raster into a QImage or QPixmap; an empty raster gives a null one.
 */
#include "gui/raster_image.h"

#include <algorithm>

namespace kanvista {

QImage ImageOfRaster(const Raster& raster) {
  if (raster.Empty()) return {};
  QImage image(raster.width, raster.height, QImage::Format_RGB888);
  const std::size_t rowBytes = std::size_t(raster.width) * 3;
  // QImage pads its lines to 4 bytes: 5 pixels fill 15 bytes of 16.
  for (int y = 0; y < raster.height; ++y) std::copy_n(raster.Row(y), rowBytes, image.scanLine(y));
  return image;
}

QPixmap PixmapOf(const Raster& raster, qreal devicePixelRatio) {
  QPixmap pixmap = QPixmap::fromImage(ImageOfRaster(raster));
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

}  // namespace kanvista
