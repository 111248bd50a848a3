#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "views/paint_box_placement.h"

class QPainter;

namespace kanvista {

// A scroll box (SB_...) with its paint box (PB_...) of any size, up to tens of thousands of
// pixels: the viewport paints only the part of the paint box in view, so no widget of the paint
// box's size exists. Paint-box coordinates have (0, 0) at the paint box's top-left corner
// whatever the scroll position; the paint box is centred where it is smaller than the view.
class PaintBoxView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit PaintBoxView(QWidget* parent = nullptr);

  QSize PaintBoxSize() const { return paintBox_; }
  // Resizes the paint box and places it again (PlacePaintBox), when it differs.
  void SetPaintBoxSize(QSize size);
  // Centres the paint box where it is smaller and restores the scroll positions in proportion
  // to the new extent. Runs on every resize of the scroll box.
  void PlacePaintBox();
  void ScrollToOrigin();

  const PaintBoxPlacement& Placement() const { return placement_; }
  // Where paint-box point (0, 0) lies in the viewport at the present scroll position.
  QPoint BoxOrigin() const;
  // The part of the paint box that shows, in paint-box coordinates.
  QRect VisibleBoxRect() const;
  // Repaints a rectangle given in paint-box coordinates.
  void UpdateBoxRect(const QRect& area);

 signals:
  // The pointer moved over the paint box, at this paint-box pixel.
  void PointerOverBox(QPoint at);
  // The pointer moved over the scroll box outside its paint box.
  void PointerOffBox();

 protected:
  // Paints `area` (paint-box coordinates, within the paint box) with the painter's origin at
  // the paint box's (0, 0) and its clip set to the area.
  virtual void PaintBox(QPainter& painter, const QRect& area) = 0;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  QSize paintBox_{0, 0};
  PaintBoxPlacement placement_;
};

}  // namespace kanvista
