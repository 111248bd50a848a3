/*
 * Decides a palette cell's look from its position, selection and text alone, drawing nothing; the
 * rules are tried in order and the first match wins.
 */
#include "views/palete_cell_look.h"

#include <charconv>

namespace kanvista {

// The whole text must be a number: "12a" stops early and gives none, as does an empty text.
std::optional<ColorValue> SwatchColorOf(const std::string& text) {
  long long value = -1;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) value = -1;
  // The upper bound exceeds 0xFFFFFF (16777215), so 16777216 is accepted and masked to 0.
  if (value < 0 || value > 16999999) return std::nullopt;
  // Values past 0xFFFFFF keep only their colour bytes.
  return ColorValue(value) & 0xFFFFFFu;
}

PaleteCellLook LookOfPaleteCell(int column, int row, bool selected, const std::string& text,
                                int textWidth, int cellWidth) {
  using Background = PaleteCellLook::Background;
  using Align = PaleteCellLook::Align;
  PaleteCellLook look;
  const bool fixed = row == 0 || column == 0;
  if (selected)
    look.background = Background::Highlight;
  else if (fixed)
    look.background = Background::ButtonFace;
  else if (column >= 8 && column <= 11)
    look.background = Background::LightYellow;
  else
    look.background = Background::White;

  const bool swatchColumn = !fixed && (column == 1 || column == 3);
  if (swatchColumn) {
    look.swatch = true;
    // A swatch with no colour here is the case for the grey cross.
    look.swatchColor = SwatchColorOf(text);
  }
  // The row is not tested, so the headers of columns 5 and 6 are blue as well.
  look.textColor = selected ? kWhite : (column == 5 || column == 6) ? kPaleteTextBlue : kBlack;
  look.bold = row == 0;
  // The header is settled first, so the column rules below apply to entries only.
  if (row == 0) {
    look.align = textWidth > cellWidth ? Align::Left : Align::Centre;
  } else if (column == 1 || column == 3) {
    look.align = Align::None;
  } else if (column == 2 || column == 5 || column == 6) {
    look.align = Align::Left;
  } else {
    look.align = Align::Centre;
  }
  if (column == 2 && row >= 1) look.symbolIndex = row - 1;
  return look;
}

}  // namespace kanvista
