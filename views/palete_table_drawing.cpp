/*
 * Paints the palette table's cells and its header through one shared routine. The delegate and the
 * header view each gather text, font, width and selection, ask LookOfPaleteCell how the cell
 * should look, and hand the answer to DrawPaleteCell. Rules on colours, alignment and symbols
 * therefore belong in the look, while this code only carries them out. Rows are counted with the
 * header as row 0, so the delegate shifts the model's rows by one.
 */
#include "views/palete_table_drawing.h"

#include <QPainter>
#include <exception>

#include "gui/qpainter_surface.h"

namespace kanvista {
namespace {

QColor ToQColor(ColorValue color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

// Highlight and button face follow the widget's palette, whereas the light yellow and the white
// are fixed colours whatever the desktop theme.
QColor BackgroundOf(const PaleteCellLook& look, const QPalette& palette) {
  switch (look.background) {
    case PaleteCellLook::Background::Highlight:
      return palette.color(QPalette::Highlight);
    case PaleteCellLook::Background::ButtonFace:
      return palette.color(QPalette::Button);
    case PaleteCellLook::Background::LightYellow:
      return ToQColor(kPaleteAmountsBackground);
    case PaleteCellLook::Background::White:
      break;
  }
  return QColor(255, 255, 255);
}

QFont FontOf(const QFont& base, bool bold) {
  QFont font = base;
  font.setBold(bold);
  return font;
}

// Paints in layers, background, swatch, text, symbol, so a later one covers an earlier one. It
// leaves pen, font and render hints changed; DrawPaleteCell restores them.
void Draw(QPainter& painter, const QRect& cell, const PaleteCellLook& look, const QString& text,
          const QFont& font, const QPalette& palette, const SymbolSet* symbols) {
  // Edges as the table counts them: right and bottom exclusive.
  const int left = cell.left(), top = cell.top();
  // QRect::right() is the last pixel inside, so the exclusive edge is computed: left 10 and width
  // 20 give 30, where cell.right() gives 29.
  const int right = left + cell.width(), bottom = top + cell.height();
  painter.fillRect(cell, BackgroundOf(look, palette));
  if (look.swatch) {
    if (look.swatchColor) {
      painter.fillRect(cell, ToQColor(*look.swatchColor));
    } else {
      // Lines leave out their end point.
      painter.setPen(QPen(ToQColor(kSwatchCrossColor), 0));
      // Qt draws the end point too, so each end is set one pixel back: in a 20 by 20 cell at the
      // origin this line runs from (3, 3) to (16, 16), not to (17, 17).
      painter.drawLine(QPoint(left + 3, top + 3), QPoint(right - 4, bottom - 4));
      painter.drawLine(QPoint(right - 3, top + 3), QPoint(left + 4, bottom - 4));
    }
  }
  if (look.align != PaleteCellLook::Align::None && !text.isEmpty()) {
    painter.setFont(font);
    painter.setPen(ToQColor(look.textColor));
    const int horizontal =
        look.align == PaleteCellLook::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
    // A QRect made from two points includes both, hence the - 1 on the exclusive edges.
    painter.drawText(QRect(QPoint(left + 2, top + 2), QPoint(right - 1, bottom - 1)),
                     Qt::TextSingleLine | Qt::AlignTop | horizontal, text);
  }
  // The symbol is left out without a symbol set, for an index at or past kSymbolCount, and for an
  // empty slot.
  if (look.symbolIndex && symbols && *look.symbolIndex < kSymbolCount) {
    const auto& picture = symbols->SymbolsBlack[std::size_t(*look.symbolIndex)];
    if (picture) {
      painter.setRenderHint(QPainter::Antialiasing);
      DrawPicture(painter, *picture, QRectF(left, top, kPaleteSymbolSide, kPaleteSymbolSide));
    }
  }
}

}  // namespace

void DrawPaleteCell(QPainter& painter, const QRect& cell, const PaleteCellLook& look,
                    const QString& text, const QFont& font, const QPalette& palette,
                    const SymbolSet* symbols) {
  // The painter is shared by all cells, so clip, pen and antialiasing must not leak into the next
  // one. The catch below lets restore run after a failed draw as well, keeping save and restore
  // paired.
  painter.save();
  painter.setClipRect(cell);
  try {
    Draw(painter, cell, look, text, font, palette, symbols);
  } catch (const std::exception&) {
    // A cell that cannot be drawn stays as far as it got; the table goes on.
  }
  painter.restore();
}

void PaleteTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const QString text = index.data(Qt::DisplayRole).toString();
  const int row = index.row() + 1;
  const QFont font = FontOf(option.font, false);
  // The text is measured in the same font it is drawn in; a different one would make the look's
  // comparison with the column width wrong.
  const PaleteCellLook look = LookOfPaleteCell(
      index.column(), row, (option.state & QStyle::State_Selected) != 0, text.toStdString(),
      QFontMetrics(font).horizontalAdvance(text), option.rect.width());
  DrawPaleteCell(*painter, option.rect, look, text, font, option.palette, symbols_);
}

PaleteHeaderView::PaleteHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(false);
  setHighlightSections(false);
}

// Passes row 0, which stands for the header, and no symbols. The text is empty while no model is
// set.
void PaleteHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  const QString text =
      model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
  const QFont font = FontOf(this->font(), true);
  const PaleteCellLook look =
      LookOfPaleteCell(logicalIndex, 0, false, text.toStdString(),
                       QFontMetrics(font).horizontalAdvance(text), rect.width());
  DrawPaleteCell(*painter, rect, look, text, font, palette(), nullptr);
  // The fixed row's lines, as the table draws them between its cells.
  painter->save();
  // These lines lie on the section's own last column and row, so they must follow the cell's
  // background fill, which would cover them.
  painter->setPen(palette().color(QPalette::Mid));
  painter->drawLine(rect.topRight(), rect.bottomRight());
  painter->drawLine(rect.bottomLeft(), rect.bottomRight());
  painter->restore();
}

}  // namespace kanvista
