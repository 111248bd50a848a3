#pragma once

#include "views/paint_box_view.h"

#include "core/chart/chart_model.h"
#include "core/render/preview_paint.h"
#include "core/render/stitch_tiles.h"

class QPainter;

namespace kanvista {

// What a preview box keeps from paint to paint: the stretched tiles and the pixels of the
// last area painted.
struct PreviewPaintCache {
  PreviewTiles tiles;
  QImage pixels;
};

// The paint of both preview boxes: the cells that hold `area` (box pixels, within the box),
// each stitch tile stretched to cellPixels + 1 by pixel replication.
void PaintPreviewBox(QPainter& painter, const QRect& area, const ChartModel& model,
                     const StitchTextures& textures, PreviewPaintCache& cache, int cellPixels,
                     bool bareTopLeft);

// A preview scroll box with its paint box, SB_Preview with PB_Preview or SB_Preview2 with
// PB_Preview2 (the viewport): cellPixels a cell, W x cellPixels by H x cellPixels pixels. It
// tells of presses on the paint box, in paint-box pixels; the pane decides what they select.
class PreviewBox : public PaintBoxView {
  Q_OBJECT

 public:
  PreviewBox(const ChartModel& model, const StitchTextures& textures, QWidget* parent = nullptr);

  int CellPixels() const { return cellPixels_; }
  // Sizes the box to the chart at cellPixels a cell (0 x 0 without a chart).
  void SetCellPixels(int cellPixels);
  void SetBareTopLeft(bool bare);

 signals:
  void pressed(QPoint at);
  void doubleClicked(QPoint at);

 protected:
  void PaintBox(QPainter& painter, const QRect& area) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  const ChartModel& model_;
  const StitchTextures& textures_;
  PreviewPaintCache cache_;
  int cellPixels_ = 0;
  bool bareTopLeft_ = false;
};

}  // namespace kanvista
