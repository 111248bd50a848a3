#include "views/preview_box.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace kanvista {

void PaintPreviewBox(QPainter& painter, const QRect& area, const ChartModel& model,
                     const StitchTextures& textures, PreviewTiles& tiles, int cellPixels,
                     bool bareTopLeft) {
  if (cellPixels <= 0 || model.ChartWidth <= 0 || model.ChartHeight <= 0 || area.isEmpty()) return;
  tiles.Prepare(textures, model.PaleteItems.size(), cellPixels);
  // One pixel per device pixel is left to the painter's scale on a scaled screen.
  QImage image(area.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  const PictureRect box{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
  PaintPreview({reinterpret_cast<PreviewPixel*>(image.bits()),
                std::ptrdiff_t(image.bytesPerLine() / 4), box},
               {model.ChartCells, model.ChartWidth, model.ChartHeight, bareTopLeft}, tiles);
  painter.drawImage(area.topLeft(), image);
}

PreviewBox::PreviewBox(const ChartModel& model, const StitchTextures& textures, QWidget* parent)
    : QWidget(parent), model_(model), textures_(textures) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(0, 0);
}

void PreviewBox::SetCellPixels(int cellPixels) {
  cellPixels_ = cellPixels;
  const QSize size(model_.ChartWidth * cellPixels, model_.ChartHeight * cellPixels);
  if (this->size() != size) resize(size);
  update();
}

void PreviewBox::SetBareTopLeft(bool bare) {
  if (bare == bareTopLeft_) return;
  bareTopLeft_ = bare;
  update();
}

void PreviewBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect() & rect();
  painter.fillRect(area, Qt::white);
  PaintPreviewBox(painter, area, model_, textures_, tiles_, cellPixels_, bareTopLeft_);
}

void PreviewBox::mousePressEvent(QMouseEvent* event) {
  emit pressed(event->position().toPoint());
  QWidget::mousePressEvent(event);
}

void PreviewBox::mouseDoubleClickEvent(QMouseEvent* event) {
  emit doubleClicked(event->position().toPoint());
}

}  // namespace kanvista
