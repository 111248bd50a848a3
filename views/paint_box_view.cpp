/*
 * Keeps the paint box as a mere size and placement behind a viewport, with no widget of its own.
 * PlacePaintBox recomputes the placement when the box or the widget changes size, and painting,
 * partial updates and pointer reports all convert between viewport and box through BoxOrigin.
 */
#include "views/paint_box_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

namespace kanvista {

PaintBoxView::PaintBoxView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Without tracking, Qt sends move events only while a button is held, and PointerOverBox would
  // stay silent on a plain hover.
  viewport()->setMouseTracking(true);
  // The paint box covers its part of the viewport; the rest is the scroll box's background.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBoxView::SetPaintBoxSize(QSize size) {
  if (size == paintBox_) return;
  paintBox_ = size;
  PlacePaintBox();
  viewport()->update();
}

void PaintBoxView::PlacePaintBox() {
  const int frame = frameWidth();
  const int barExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  // The old scroll state has to be read before the bars are reset below, or the ratio would be
  // lost.
  const ScrollAxis oldX{h->maximum(), h->value()};
  const ScrollAxis oldY{v->maximum(), v->value()};
  // Measured from the widget's outer size, because the viewport's own size already depends on the
  // bars showing now.
  placement_ = PlacePaintBoxIn(width() - 2 * frame, height() - 2 * frame, barExtent,
                               paintBox_.width(), paintBox_.height(), oldX, oldY);
  // Scrolled to 0 first, so the new ranges do not clamp the position being restored.
  h->setValue(0);
  v->setValue(0);
  h->setRange(0, placement_.horizontal.maximum);
  v->setRange(0, placement_.vertical.maximum);
  h->setPageStep(std::max(1, placement_.viewportWidth));
  v->setPageStep(std::max(1, placement_.viewportHeight));
  h->setSingleStep(20);
  v->setSingleStep(20);
  h->setValue(placement_.horizontal.value);
  v->setValue(placement_.vertical.value);
  // Setting the values above shifts the old pixels through scrollContentsBy; as the offset may
  // have changed too, everything is painted anew.
  viewport()->update();
}

void PaintBoxView::ScrollToOrigin() {
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
}

// Negative once scrolled: offset 0 at scroll 120 gives -120, while a centred box with offset 40
// gives 40.
QPoint PaintBoxView::BoxOrigin() const {
  return QPoint(placement_.offset.left - horizontalScrollBar()->value(),
                placement_.offset.top - verticalScrollBar()->value());
}

QRect PaintBoxView::VisibleBoxRect() const {
  return viewport()->rect().translated(-BoxOrigin()).intersected(QRect(QPoint(0, 0), paintBox_));
}

void PaintBoxView::UpdateBoxRect(const QRect& area) {
  viewport()->update(area.translated(BoxOrigin()));
}

void PaintBoxView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QPoint origin = BoxOrigin();
  const QRect box(origin, paintBox_);
  // The viewport is marked opaque, so Qt does not clear it first and the part around the box must
  // be filled here.
  const QRegion around = QRegion(event->rect()).subtracted(QRegion(box));
  for (const QRect& part : around) painter.fillRect(part, palette().window());
  const QRect area = event->rect().intersected(box).translated(-origin);
  if (area.isEmpty()) return;
  // The translation comes before the clip, since setClipRect takes its rectangle in the painter's
  // current coordinates.
  painter.translate(origin);
  painter.setClipRect(area);
  PaintBox(painter, area);
}

void PaintBoxView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  PlacePaintBox();
}

// Only the strip that came into view is painted again.
void PaintBoxView::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

void PaintBoxView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint() - BoxOrigin();
  if (QRect(QPoint(0, 0), paintBox_).contains(at))
    emit PointerOverBox(at);
  else
    emit PointerOffBox();
  QAbstractScrollArea::mouseMoveEvent(event);
}

// A pointer leaving the viewport sends no further move event, so Leave has to report it.
bool PaintBoxView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Leave) emit PointerOffBox();
  return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace kanvista
