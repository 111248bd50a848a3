#pragma once

#include <QPoint>
#include <functional>

namespace kanvista {

class PaintBoxView;

// Tells of mouse-button presses on a view's paint box, at the paint-box pixel, and of double
// clicks anywhere in its viewport; presses around a smaller, centred box tell nothing.
void WatchPaintBoxPresses(PaintBoxView& view, std::function<void(QPoint at)> pressed,
                          std::function<void()> doubleClicked);

}  // namespace kanvista
