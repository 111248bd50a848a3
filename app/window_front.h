#pragma once

class QWidget;

namespace kanvista {

// Restores `window` when it is minimised, raises it and gives it the keyboard focus, also
// when the request comes from another process rather than from a click on this one.
void BringToFront(QWidget* window);

}  // namespace kanvista
