#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/base/color.h"

namespace kanvista {

// How one cell of the palette table SG_PaleteTable is drawn. Rows count as the table counts
// them: row 0 the header, row k palette entry k - 1; column 0 is the fixed column.
struct PaleteCellLook {
  enum class Background { Highlight, ButtonFace, LightYellow, White };
  enum class Align { None, Centre, Left };

  Background background = Background::White;
  // Columns 1 and 3 of the entries: the colour filling the whole cell, or the grey cross.
  bool swatch = false;
  std::optional<ColorValue> swatchColor;
  ColorValue textColor = kBlack;
  bool bold = false;
  Align align = Align::None;
  // Column 2 of the entries: the black symbol of this palette index in a 20 x 20 square.
  std::optional<int> symbolIndex;
};

inline constexpr ColorValue kPaleteTextBlue = MakeColor(0, 0, 183);
inline constexpr ColorValue kPaleteAmountsBackground = MakeColor(255, 255, 210);
inline constexpr ColorValue kSwatchCrossColor = MakeColor(128, 128, 128);
inline constexpr int kPaleteSymbolSide = 20;

// `textWidth` is the width of the cell's text in the table's font and `cellWidth` the column's,
// both in pixels: a header wider than its column is drawn from the left.
PaleteCellLook LookOfPaleteCell(int column, int row, bool selected, const std::string& text,
                                int textWidth, int cellWidth);

// A swatch text as a colour: a whole number from 0 to 16999999 is one; anything else (no thread
// matched, "-1") is none.
std::optional<ColorValue> SwatchColorOf(const std::string& text);

}  // namespace kanvista
