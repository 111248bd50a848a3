/*
 * Paints the palette as a grid of numbered swatches and reports which one a mouse press hit.
 * Painting and hit test both read the chart model, held by reference, and both take positions from
 * the strip layout helpers, so the two have to stay in step. The widget starts with no height;
 * Refresh must run after the number of entries changes, because painting does not resize. The
 * model is not changed here: the signals leave that to their receivers.
 */
#include "views/palete_strip.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/render/palete_strip_layout.h"
#include "gui/qt_color.h"

namespace kanvista {
namespace {

const QColor kFrameGrey(128, 128, 128);

// Pixels that draw leaves alone stay transparent, so the swatch shows through a mark laid over it.
QImage MakeMark(const std::function<void(QPainter&)>& draw) {
  QImage mark(9, 9, QImage::Format_ARGB32);
  mark.fill(Qt::transparent);
  QPainter painter(&mark);
  draw(painter);
  return mark;
}

}  // namespace

const QImage& PaleteCrossMark() {
  static const QImage cross = MakeMark([](QPainter& painter) {
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    for (int k = 0; k < 9; ++k) {
      painter.drawPoint(k, k);
      painter.drawPoint(8 - k, k);
    }
    // A second pixel per row thickens both diagonals: at k = 1, (2, 1) and (6, 1) join (1, 1) and
    // (7, 1). Stopping before row 8 keeps x within 0 to 8.
    for (int k = 1; k < 8; ++k) {
      painter.drawPoint(k + 1, k);
      painter.drawPoint(7 - k, k);
    }
  });
  return cross;
}

const QImage& PaleteRingMark(bool white) {
  static const auto ring = [](QColor colour) {
    return MakeMark([colour](QPainter& painter) {
      painter.setPen(QPen(colour, 1));
      // A ring of whole pixels, round at nine pixels across.
      painter.drawLine(3, 0, 5, 0);
      painter.drawLine(3, 8, 5, 8);
      painter.drawLine(0, 3, 0, 5);
      painter.drawLine(8, 3, 8, 5);
      // Three pixels at each corner close the ring: (2, 1) meets the top side's end (3, 0)
      // diagonally, and (1, 2) meets (0, 3).
      for (auto [x, y] : {std::pair{1, 1},
                          {2, 1},
                          {1, 2},
                          {6, 1},
                          {7, 1},
                          {7, 2},
                          {1, 6},
                          {1, 7},
                          {2, 7},
                          {7, 6},
                          {7, 7},
                          {6, 7}})
        painter.drawPoint(x, y);
    });
  };
  static const QImage black = ring(Qt::black);
  static const QImage whiteRing = ring(Qt::white);
  return white ? whiteRing : black;
}

void DrawPaleteStrip(QPainter& painter, const ChartModel& model, const QColor& background,
                     const QColor& highlight) {
  const int entries = int(model.PaleteItems.size());
  if (entries == 0) return;
  painter.fillRect(QRect(0, 0, kPaleteStripWidth, PaleteStripHeight(entries)), background);
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(8);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  for (int k = 0; k < entries; ++k) {
    const TPaleteItem& entry = model.PaleteItems[std::size_t(k)];
    const StripPoint origin = PaleteCellOrigin(k);
    const int x0 = origin.x;
    const int y0 = origin.y;
    // Palette numbers count from 1, so a SelectedPaleteNumber of 0 highlights no cell.
    const bool selected = k + 1 == model.SelectedPaleteNumber;
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (selected) painter.fillRect(QRect(x0, y0, 30, 40), highlight);
    painter.setPen(Qt::white);
    painter.drawLine(x0, y0 + 40, x0, y0);
    painter.drawLine(x0, y0, x0 + 30, y0);
    // Drawn after the white edges, the grey ones take the shared corners at bottom left and top
    // right.
    painter.setPen(kFrameGrey);
    painter.drawLine(x0, y0 + 40, x0 + 30, y0 + 40);
    painter.drawLine(x0 + 30, y0 + 40, x0 + 30, y0);
    // The square from (x0 + 4, y0 + 4) to (x0 + 26, y0 + 26), its edge inside.
    painter.setBrush(ToQColor(std::int32_t(entry.Color)));
    painter.drawRect(x0 + 4, y0 + 4, 21, 21);
    const QColor thread =
        entry.ThreadColor == kNoColor ? QColor(Qt::white) : ToQColor(entry.ThreadColor);
    painter.setPen(thread);
    painter.setBrush(thread);
    // The lower right half of the square takes the thread's colour; the upper left half keeps the
    // palette colour for comparison.
    const QPoint triangle[] = {{x0 + 5, y0 + 25}, {x0 + 25, y0 + 5}, {x0 + 25, y0 + 25}};
    painter.drawPolygon(triangle, 3);
    painter.setBrush(Qt::NoBrush);
    // The cross lies wholly in the thread's half: its first pixel has offsets 16 + 16 = 32, past
    // the diagonal, where they add up to 30.
    if (entry.ThreadColor == kNoColor) painter.drawImage(x0 + 16, y0 + 16, PaleteCrossMark());
    if (entry.Similarity == 100)
      painter.drawImage(x0 + 12, y0 + 12, PaleteRingMark(IsDark(entry.Color)));
    const QString number = QString::number(k + 1);
    painter.setPen(selected ? Qt::white : Qt::black);
    // Centres the number in the 30 pixel cell: a number 12 pixels wide starts at x0 + 9.
    const int textX = x0 + (30 - metrics.horizontalAdvance(number)) / 2;
    // drawText takes the baseline, so the ascent is added to put the top of the text at y0 + 26.
    painter.drawText(textX, y0 + 26 + metrics.ascent(), number);
  }
}

PaleteStrip::PaleteStrip(const ChartModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
  setObjectName(QStringLiteral("ImagePalete"));
  resize(kPaleteStripWidth, 0);
}

// Nothing changes while the palette is empty.
void PaleteStrip::Refresh() {
  if (model_.PaleteItems.empty()) return;
  const int height = PaleteStripHeight(int(model_.PaleteItems.size()));
  if (this->height() != height) resize(kPaleteStripWidth, height);
  // Repaints even at an unchanged height, since colours or the selection may differ.
  update();
}

void PaleteStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawPaleteStrip(painter, model_, palette().color(QPalette::Button),
                  palette().color(QPalette::Highlight));
}

void PaleteStrip::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (const auto number = PaleteNumberAt(at.x(), at.y(), int(model_.PaleteItems.size())))
    emit swatchPressed(*number);
}

// No number is sent: Qt delivers an ordinary press before the double click, so swatchPressed has
// already reported the swatch under the pointer.
void PaleteStrip::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(); }

}  // namespace kanvista
