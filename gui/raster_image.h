#pragma once

#include <QImage>
#include <QPixmap>

#include "core/base/raster.h"

namespace kanvista {

// The raster as a 24-bit image (Raster rows are packed R, G, B without padding).
QImage ImageOfRaster(const Raster& raster);

// The raster as a pixmap of one device pixel per picture pixel, also on a scaled screen.
QPixmap PixmapOf(const Raster& raster, qreal devicePixelRatio);

}  // namespace kanvista
