#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "core/render/vector_picture.h"
#include "gui/qpainter_surface.h"

namespace kanvista::test {

// Our own playback of a picture onto white, one picture unit a pixel times `scale`.
inline QImage Played(const VectorPicture& picture, double scale = 1) {
  const PictureSize extent = picture.Extent();
  QImage image(int(extent.width * scale + 0.5), int(extent.height * scale + 0.5),
               QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  DrawPicture(painter, picture, QRectF(0, 0, image.width(), image.height()));
  return image;
}

inline bool Dark(QRgb pixel) { return qGray(pixel) < 128; }

// The rows of ink (dark pixels) within a column range: first and last, -1 when none.
inline std::pair<int, int> InkRows(const QImage& image, int left, int right) {
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = left; x < right && x < image.width(); ++x)
      if (Dark(image.pixel(x, y))) {
        if (first < 0) first = y;
        last = y;
      }
  return {first, last};
}

inline int ChannelDifference(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

}  // namespace kanvista::test
