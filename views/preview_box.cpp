#include "views/preview_box.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace kanvista {

void PaintPreviewBox(QPainter& painter, const QRect& area, const ChartModel& model,
                     const StitchTextures& textures, PreviewPaintCache& cache, int cellPixels,
                     bool bareTopLeft) {
  if (cellPixels <= 0 || model.ChartWidth <= 0 || model.ChartHeight <= 0 || area.isEmpty()) return;
  cache.tiles.Prepare(textures, model.PaleteItems.size(), cellPixels);
  // Every pixel of an area within the box belongs to a cell, so the image needs no clearing;
  // it is kept, since a new one of a screen's size costs as much as the paint.
  if (cache.pixels.width() < area.width() || cache.pixels.height() < area.height())
    cache.pixels = QImage(area.size().expandedTo(cache.pixels.size()), QImage::Format_RGB32);
  const PictureRect box{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
  PaintPreview({reinterpret_cast<PreviewPixel*>(cache.pixels.bits()),
                std::ptrdiff_t(cache.pixels.bytesPerLine() / 4), box},
               {model.ChartCells, model.ChartWidth, model.ChartHeight, bareTopLeft}, cache.tiles);
  // One pixel per device pixel is left to the painter's scale on a scaled screen.
  painter.drawImage(area.topLeft(), cache.pixels, QRect(QPoint(0, 0), area.size()));
}

PreviewBox::PreviewBox(const ChartModel& model, const StitchTextures& textures, QWidget* parent)
    : PaintBoxView(parent), model_(model), textures_(textures) {}

// The size is set, and the box placed again, only when it differs.
void PreviewBox::SetCellPixels(int cellPixels) {
  cellPixels_ = cellPixels;
  SetPaintBoxSize(QSize(model_.ChartWidth * cellPixels, model_.ChartHeight * cellPixels));
  viewport()->update();
}

void PreviewBox::SetBareTopLeft(bool bare) {
  if (bare == bareTopLeft_) return;
  bareTopLeft_ = bare;
  viewport()->update();
}

void PreviewBox::PaintBox(QPainter& painter, const QRect& area) {
  PaintPreviewBox(painter, area, model_, textures_, cache_, cellPixels_, bareTopLeft_);
}

// Presses off the paint box select nothing.
void PreviewBox::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint() - BoxOrigin();
  if (QRect(QPoint(0, 0), PaintBoxSize()).contains(at)) emit pressed(at);
  PaintBoxView::mousePressEvent(event);
}

void PreviewBox::mouseDoubleClickEvent(QMouseEvent* event) {
  emit doubleClicked(event->position().toPoint() - BoxOrigin());
}

}  // namespace kanvista
