#pragma once

#include <cstdint>

namespace kanvista {

// What a step of the core changed, for the views to repaint.
enum class ChartChange : std::uint8_t {
  Picture = 1 << 0,    // WorkPicture, its path and size were replaced
  Palete = 1 << 1,     // PaleteItems: colours and counts
  Cells = 1 << 2,      // ChartCells
  Matching = 1 << 3,   // threads, materials and the palette-table texts
  Size = 1 << 4,       // ChartWidth and ChartHeight
  Settings = 1 << 5,   // the calibration and material values the views show
  Colors = 1 << 6,     // palette colours recoloured in WorkPicture, the cells and the entries
  Selection = 1 << 7,  // SelectedPaleteNumber
};

struct ChartChanges {
  std::uint8_t flags = 0;

  constexpr ChartChanges() = default;
  constexpr ChartChanges(ChartChange change) : flags(std::uint8_t(change)) {}
  constexpr bool Has(ChartChange change) const { return (flags & std::uint8_t(change)) != 0; }
  constexpr bool Empty() const { return flags == 0; }
  constexpr ChartChanges operator|(ChartChanges other) const {
    ChartChanges both;
    both.flags = std::uint8_t(flags | other.flags);
    return both;
  }
  friend bool operator==(const ChartChanges&, const ChartChanges&) = default;
};

constexpr ChartChanges operator|(ChartChange a, ChartChange b) {
  return ChartChanges(a) | ChartChanges(b);
}

// Told once, after the core has done all of its own steps.
class ChartObserver {
 public:
  virtual ~ChartObserver() = default;
  virtual void ChartChanged(ChartChanges changes) = 0;
};

// Shown while a long step runs (the busy pointer).
class BusyIndicator {
 public:
  virtual ~BusyIndicator() = default;
  virtual void SetBusy(bool busy) = 0;
};

}  // namespace kanvista
