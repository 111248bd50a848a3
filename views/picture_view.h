#pragma once

#include <QImage>
#include <QWidget>

#include "core/base/raster.h"

namespace kanvista {

// A paint box that shows a picture at one screen pixel per picture pixel.
class PictureView : public QWidget {
  Q_OBJECT

 public:
  explicit PictureView(QWidget* parent = nullptr);

  // Takes a copy of `picture` and sizes the box to it.
  void SetPicture(const Raster& picture);
  const QImage& Picture() const { return picture_; }

 signals:
  // A mouse button went down at `at`, in picture pixels.
  void pressed(QPoint at);
  // The pointer moved over the picture, at this picture pixel.
  void PointerAt(QPoint at);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace kanvista
