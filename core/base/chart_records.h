#pragma once

#include <cstdint>

#include "core/base/color.h"

namespace kanvista {

// One colour of the chart's palette. Entry i is shown to the user as number i + 1.
struct TPaleteItem {
  ColorValue Color = 0;
  std::int32_t ThreadColor = kNoColor;  // RgbColor of the matched thread, or -1
  double Similarity = 0;                // percent, 100 minus the distance to the thread
  std::int32_t CellCount = 0;
  double ThreadLength = 0;  // single strand for all cells of this colour, mm
  std::uint8_t Brightness = 0;
};

struct TChartCell {
  ColorValue Color = 0;
  std::uint8_t PaleteIndex = 0;  // index into PaleteItems; one byte caps the palette at 256
};

constexpr int kMaxPaleteColors = 256;

}  // namespace kanvista
