/*
 * Maps palette entries to places on the strip, and presses on the strip back to palette numbers,
 * in whole-number arithmetic.
 */
#include "core/render/palete_strip_layout.h"

#include <algorithm>

namespace kanvista {

// Entry 5 is column 1, row 1, so its origin is (37 + 7, 47 + 7) = (44, 54).
StripPoint PaleteCellOrigin(int entry) {
  return {entry % kPaleteCellsPerRow * kPaleteCellWidth + kPaleteStripMargin,
          entry / kPaleteCellsPerRow * kPaleteCellHeight + kPaleteStripMargin};
}

int PaleteStripHeight(int entries) {
  const int rows = std::max(1, (entries + kPaleteCellsPerRow - 1) / kPaleteCellsPerRow);
  return rows * kPaleteCellHeight + kPaleteStripMargin;
}

std::optional<int> PaleteNumberAt(int x, int y, int entries) {
  if (entries <= 0 || x < 0 || y < 0) return std::nullopt;
  const int column = x / kPaleteCellWidth;
  const int row = y / kPaleteCellHeight;
  // Four cells span 148 of the strip's 150 pixels; without this check a press at 148 would count
  // as the next row's first cell.
  if (column >= kPaleteCellsPerRow) return std::nullopt;
  const int number = row * kPaleteCellsPerRow + column + 1;
  if (number < 1 || number > entries) return std::nullopt;
  return number;
}

}  // namespace kanvista
