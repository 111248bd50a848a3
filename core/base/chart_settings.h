#pragma once

#include <cstdint>
#include <string>

namespace kanvista {

// The calibration and material values shared by the whole program. The settings store
// loads and saves them; the core reads them when it matches threads and sizes the chart.
struct ChartSettings {
  std::int32_t KoeffWHCells = 7;  // screen pixels per cell in the preview at 100 %
  double Krest_mm = 1.852;        // size of one stitch cell on the canvas, mm
  std::int32_t nitka = 0;         // strands stitched with (2 once loaded)
  std::int32_t PrCol = 0;         // permitted shade-matching percentage (7 once loaded)
  std::int32_t Motok_m = 48;      // skein length, metres
  std::int32_t Motok_stoim = 80;  // price of one skein
  std::int32_t Koeff_pogr = 1;    // error coefficient of thread consumption
  std::string LastFileName;       // picture path the store held at start
};

// The values of a first run, before the settings store holds any: 2 strands, 7 % tolerance,
// 1,852 mm stitches, 48 m skeins at 80 each.
inline ChartSettings FirstRunSettings() {
  ChartSettings settings;
  settings.KoeffWHCells = 7;
  settings.Krest_mm = 1.852;
  settings.nitka = 2;
  settings.PrCol = 7;
  settings.Motok_m = 48;
  settings.Motok_stoim = 80;
  settings.Koeff_pogr = 1;
  return settings;
}

}  // namespace kanvista
