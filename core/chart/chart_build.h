#pragma once

#include <string>

#include "core/chart/chart_model.h"

namespace kanvista {

// Palette and cells of a picture, without the refresh steps. Fails (returns false) on more
// than 256 colours, leaving `palete` and `cells` as they were.
bool BuildPaleteAndCells(const Raster& picture, std::vector<TPaleteItem>& palete,
                         std::vector<TChartCell>& cells);

// The finished size of `cells` cells in centimetres as the size labels show it: "18,8".
std::string FinishedSizeCmText(int cells, double krestMm);

}  // namespace kanvista
