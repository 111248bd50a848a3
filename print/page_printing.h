#pragma once

#include <QPoint>

class QPainter;

namespace kanvista {

class VectorPicture;

// Draws `picture` at its own extent, one picture unit to one device dot, its top-left corner
// `originDots` from the printable area's corner. The painter works on a printer set to its own
// resolution, so its units are device dots. Text and lines stay text and lines: a PDF queue
// keeps the numbers as text.
void DrawPictureAtDots(QPainter& painter, const VectorPicture& picture, QPoint originDots);

}  // namespace kanvista
