#pragma once

#include <QImage>
#include <QWidget>

#include "core/chart/chart_model.h"

namespace kanvista {

// The 9 x 9 marks of the swatches: a cross on a colour without a thread, a ring in black or
// white on a colour whose thread matches exactly.
const QImage& PaleteCrossMark();
const QImage& PaleteRingMark(bool white);

// Paints the palette strip of `model` onto `painter` (strip pixels), the selected entry on
// `highlight`. Nothing while the palette is empty.
void DrawPaleteStrip(QPainter& painter, const ChartModel& model, const QColor& background,
                     const QColor& highlight);

// The strip ImagePalete: 150 pixels wide and as high as its rows. It tells which swatch a
// press hit; presses elsewhere tell nothing.
class PaleteStrip : public QWidget {
  Q_OBJECT

 public:
  explicit PaleteStrip(const ChartModel& model, QWidget* parent = nullptr);

  // Sets the height for the palette's rows, when it differs, and repaints.
  void Refresh();

 signals:
  void swatchPressed(int paleteNumber);
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  const ChartModel& model_;
};

}  // namespace kanvista
