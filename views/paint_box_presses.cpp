/*
 * Listens to a view's viewport through an event filter and reports presses in paint-box
 * coordinates, leaving the events to the view. The filter is a child of the view and is deleted
 * with it, so whatever the callbacks capture must last as long.
 */
#include "views/paint_box_presses.h"

#include <QEvent>
#include <QMouseEvent>

#include "views/paint_box_view.h"

namespace kanvista {
namespace {

class PressFilter : public QObject {
 public:
  PressFilter(PaintBoxView& view, std::function<void(QPoint)> pressed,
              std::function<void()> doubleClicked)
      : QObject(&view),
        view_(view),
        pressed_(std::move(pressed)),
        doubleClicked_(std::move(doubleClicked)) {}

 protected:
  // The base call returns false, so the event goes on to the view. Qt sends the second press of a
  // double click as MouseButtonDblClick, so it does not reach pressed_.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint() - view_.BoxOrigin();
      if (QRect(QPoint(0, 0), view_.PaintBoxSize()).contains(at) && pressed_) pressed_(at);
    } else if (event->type() == QEvent::MouseButtonDblClick && doubleClicked_) {
      doubleClicked_();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  PaintBoxView& view_;
  std::function<void(QPoint)> pressed_;
  std::function<void()> doubleClicked_;
};

}  // namespace

// Each call installs a further filter; callbacks from earlier calls stay active.
void WatchPaintBoxPresses(PaintBoxView& view, std::function<void(QPoint at)> pressed,
                          std::function<void()> doubleClicked) {
  view.viewport()->installEventFilter(
      new PressFilter(view, std::move(pressed), std::move(doubleClicked)));
}

}  // namespace kanvista
