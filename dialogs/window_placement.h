#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace kanvista {

// Moves `window` so that its outer frame is centred on the available area of its screen (the
// screen of its parent, else the primary one), whether or not its parent is on screen.
void CentreOnScreen(QWidget& window);

// The outer size of a top-level window, frame included: the size that is stored, as its
// position is the frame's too.
QSize OuterSize(const QWidget& window);

// Gives a top-level window an outer size. The frame is known only once a window manager has
// framed the window, so the inner size is corrected then, once.
class OuterSizeKeeper : public QObject {
  Q_OBJECT

 public:
  explicit OuterSizeKeeper(QWidget& window);

  void Resize(QSize outer);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  QSize wanted_;  // invalid once the frame was taken into account
};

// Gives `window` the outer size `outer` through its keeper, made at the first call.
void ResizeOuter(QWidget& window, QSize outer);

}  // namespace kanvista
