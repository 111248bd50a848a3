/*
 * Shows one raster in a widget of the same size: SetPicture converts it once and keeps the image,
 * and each paint copies just the exposed part.
 */
#include "app/picture_view.h"

#include <QPaintEvent>
#include <QPainter>

namespace kanvista {

QImage ImageOfRaster(const Raster& raster) {
  if (raster.Empty()) return {};
  QImage image(raster.width, raster.height, QImage::Format_RGB888);
  const std::size_t rowBytes = std::size_t(raster.width) * 3;
  // QImage pads rows to four bytes and a raster does not, so rows are copied singly: width 5 puts
  // 15 bytes into a 16-byte line.
  for (int y = 0; y < raster.height; ++y) std::copy_n(raster.Row(y), rowBytes, image.scanLine(y));
  return image;
}

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(0, 0);
}

void PictureView::SetPicture(const Raster& picture) {
  picture_ = ImageOfRaster(picture);
  resize(picture_.size());
  update();
}

void PictureView::paintEvent(QPaintEvent* event) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  const QRect area = event->rect() & picture_.rect();
  painter.drawImage(area.topLeft(), picture_, area);
}

}  // namespace kanvista
