/*
 * Places and sizes top-level windows by their outer frame. ResizeOuter finds or makes the window's
 * keeper, which sets an inner size at once and, while the frame still measures nothing, remembers
 * the wanted outer size. The keeper's event filter then corrects the inner size at the first move,
 * resize or show that finds a frame.
 */
#include "dialogs/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kanvista {

void CentreOnScreen(QWidget& window) {
  const QWidget* parent = window.parentWidget();
  QScreen* screen = parent != nullptr ? parent->screen() : window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // Before the first showing the frame is not known yet; the inner size stands for it.
  const QSize frame = window.isVisible() ? window.frameGeometry().size() : window.size();
  const QRect available = screen->availableGeometry();
  // The available area need not start at 0: with x 1920, width 1280 and a frame 800 wide, the
  // window goes to 2160.
  window.move(available.x() + (available.width() - frame.width()) / 2,
              available.y() + (available.height() - frame.height()) / 2);
}

namespace {

QSize FrameMargins(const QWidget& window) {
  return window.frameGeometry().size() - window.geometry().size();
}

}  // namespace

QSize OuterSize(const QWidget& window) { return window.frameGeometry().size(); }

OuterSizeKeeper::OuterSizeKeeper(QWidget& window) : QObject(&window), window_(window) {
  window_.installEventFilter(this);
}

void OuterSizeKeeper::Resize(QSize outer) {
  const QSize margins = FrameMargins(window_);
  window_.resize(outer - margins);
  wanted_ = margins.isNull() ? outer : QSize();
}

bool OuterSizeKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && wanted_.isValid() &&
      (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
       event->type() == QEvent::Show)) {
    const QSize margins = FrameMargins(window_);
    if (!margins.isNull()) {
      // Cleared before the resize, which can send a Resize event straight back into this filter;
      // the invalid size stops a second correction. With 800 x 600 wanted and margins of 16 x 39,
      // the inner size becomes 784 x 561.
      const QSize outer = wanted_;
      wanted_ = QSize();
      window_.resize(outer - margins);
    }
  }
  return QObject::eventFilter(watched, event);
}

void ResizeOuter(QWidget& window, QSize outer) {
  auto* keeper = window.findChild<OuterSizeKeeper*>(QString(), Qt::FindDirectChildrenOnly);
  if (keeper == nullptr) keeper = new OuterSizeKeeper(window);
  keeper->Resize(outer);
}

}  // namespace kanvista
