/*
 * Plays a picture onto a painter at a given device position and then puts the painter's state
 * back.
 */
#include "print/page_printing.h"

#include <QPainter>

#include "core/render/vector_picture.h"
#include "gui/qpainter_surface.h"

namespace kanvista {

void DrawPictureAtDots(QPainter& painter, const VectorPicture& picture, QPoint originDots) {
  painter.save();
  painter.resetTransform();
  painter.translate(originDots);
  {
    // The surface is gone before restore() undoes the state changes.
    QPainterSurface surface(painter);
    picture.Play(surface);
  }
  painter.restore();
}

}  // namespace kanvista
