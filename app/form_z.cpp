/*
 * Sets up the splash completely in the constructor: the picture decides the window's size and
 * outline, and the window is centred on the primary screen.
 */
#include "app/form_z.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "app/picture_region.h"
#include "app/resources.h"

namespace kanvista {
namespace {

QImage SplashPicture() {
  InitResources();
  return QImage(QStringLiteral(":/splash.png"));
}

}  // namespace

TFormZ::TFormZ(QImage picture, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      image1_(picture.isNull() ? SplashPicture() : std::move(picture)) {
  setObjectName(QStringLiteral("TFormZ"));
  setWindowTitle(QStringLiteral("Заставка"));
  // Qt no longer clears the background, so paintEvent has to fill the whole window itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  QPalette background = palette();
  background.setColor(QPalette::Window, Qt::white);
  setPalette(background);
  // With no picture to load, a white box of 328x130 is shown.
  setFixedSize(image1_.isNull() ? QSize(328, 130) : image1_.size());

  const QRegion region = PictureRegion(image1_);
  // An empty region sets no mask, which leaves the window rectangular.
  if (!region.isEmpty()) setMask(region);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->geometry();
    move(available.center() - rect().center());
  }
}

void TFormZ::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // White shows through wherever the picture is transparent.
  painter.fillRect(rect(), Qt::white);
  painter.drawImage(0, 0, image1_);
}

}  // namespace kanvista
