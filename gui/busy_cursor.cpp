/*
 * Pushes and pops a wait cursor on Qt's override stack, so each switch-on needs its own
 * switch-off.
 */
#include "gui/busy_cursor.h"

#include <QApplication>

namespace kanvista {

void SetBusyCursor(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

BusyCursor::BusyCursor() { SetBusyCursor(true); }
BusyCursor::~BusyCursor() { SetBusyCursor(false); }

}  // namespace kanvista
