/*
 * Shows its own converted copy of a raster, with the widget sized to match, so widget coordinates
 * are picture pixels and the mouse signals need no conversion. Later changes to the raster appear
 * only after another SetPicture.
 */
#include "views/picture_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "gui/raster_image.h"

namespace kanvista {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
  // Qt does not erase the background first, so paintEvent has to cover the exposed area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, moves would arrive only while a button is held.
  setMouseTracking(true);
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

void PictureView::mousePressEvent(QMouseEvent* event) {
  emit pressed(event->position().toPoint());
  QWidget::mousePressEvent(event);
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
  emit PointerAt(event->position().toPoint());
  // Taken here: passed on, the move would reach the scroll box, which blanks the read-out.
  event->accept();
}

}  // namespace kanvista
