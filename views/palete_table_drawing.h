#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

#include "views/palete_cell_look.h"
#include "views/symbol_set.h"

namespace kanvista {

// Draws one cell of SG_PaleteTable into `cell` (right and bottom as Qt counts them) by its
// look: the background, the swatch or its grey cross, the text from (left + 2, top + 2) on
// one line with "&" as itself and cut at the cell's right edge, the black symbol. A failure
// in one cell leaves the next ones alone.
void DrawPaleteCell(QPainter& painter, const QRect& cell, const PaleteCellLook& look,
                    const QString& text, const QFont& font, const QPalette& palette,
                    const SymbolSet* symbols);

// The cells of the palette entries (rows 1 and below).
class PaleteTableDelegate final : public QStyledItemDelegate {
 public:
  explicit PaleteTableDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
  void SetSymbols(const SymbolSet* symbols) { symbols_ = symbols; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  const SymbolSet* symbols_ = nullptr;
};

// The header row, row 0 of the table: bold, centred unless wider than its column.
class PaleteHeaderView final : public QHeaderView {
 public:
  explicit PaleteHeaderView(QWidget* parent = nullptr);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

}  // namespace kanvista
