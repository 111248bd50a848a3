#pragma once

#include <optional>

namespace kanvista {

// The palette strip ImagePalete: swatch cells of 37 x 47 pixels, four to a row, in palette
// order, the first cell's origin at (7, 7). Coordinates are strip pixels.
constexpr int kPaleteStripWidth = 150;
constexpr int kPaleteCellWidth = 37;
constexpr int kPaleteCellHeight = 47;
constexpr int kPaleteCellsPerRow = 4;
constexpr int kPaleteStripMargin = 7;

struct StripPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const StripPoint&, const StripPoint&) = default;
};

// The origin of entry k's cell (k from 0).
StripPoint PaleteCellOrigin(int entry);

// Rows x 47 + 7, with ceil(entries / 4) rows and at least one.
int PaleteStripHeight(int entries);

// The palette number (from 1) a press at (x, y) selects: the cell of column x div 37 and row
// y div 47; nothing past the fourth column, above or left of the strip, or past the last entry.
std::optional<int> PaleteNumberAt(int x, int y, int entries);

}  // namespace kanvista
