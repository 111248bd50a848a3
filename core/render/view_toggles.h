#pragma once

#include <array>
#include <cstdint>

namespace kanvista {

// What the chart grid, its raster export and the printed sheet draw, as one set of flags. The
// tool bar shows them as the buttons Im10 to Im15; the settings keep them as SB1 to SB6.
enum class ViewToggle : std::uint8_t {
  Symbols = 1 << 0,      // Im10, SB2: the symbol of each cell
  CellColor = 1 << 1,    // Im11, SB1: each cell filled with its colour, else white
  TenthLines = 1 << 2,   // Im12, SB4: every tenth grid line heavier
  CellOutline = 1 << 3,  // Im13, SB3: each cell outlined in black
  CentreMarks = 1 << 4,  // Im14, SB5: the four centre marks
  BareTopLeft = 1 << 5,  // Im15, SB6: the top-left cell's colour is bare canvas
};

inline constexpr int kViewToggleCount = 6;

// The toggles in button order, Im10 to Im15.
inline constexpr std::array<ViewToggle, kViewToggleCount> kViewTogglesByButton = {
    ViewToggle::Symbols,     ViewToggle::CellColor,   ViewToggle::TenthLines,
    ViewToggle::CellOutline, ViewToggle::CentreMarks, ViewToggle::BareTopLeft};

// The toggles in the order of the stored values SB1 to SB6.
inline constexpr std::array<ViewToggle, kViewToggleCount> kViewTogglesByStoredValue = {
    ViewToggle::CellColor,  ViewToggle::Symbols,     ViewToggle::CellOutline,
    ViewToggle::TenthLines, ViewToggle::CentreMarks, ViewToggle::BareTopLeft};

// The index into kViewTogglesByButton of a toggle.
constexpr int ButtonIndexOf(ViewToggle toggle) {
  for (int i = 0; i < kViewToggleCount; ++i)
    if (kViewTogglesByButton[std::size_t(i)] == toggle) return i;
  return -1;
}

struct ViewToggles {
  std::uint8_t flags = 0x3F;  // all on

  constexpr bool Has(ViewToggle toggle) const { return (flags & std::uint8_t(toggle)) != 0; }
  constexpr void Set(ViewToggle toggle, bool on) {
    flags = on ? std::uint8_t(flags | std::uint8_t(toggle))
               : std::uint8_t(flags & ~std::uint8_t(toggle));
  }
  constexpr bool NoneOn() const { return flags == 0; }

  friend bool operator==(const ViewToggles&, const ViewToggles&) = default;
};

}  // namespace kanvista
