#pragma once

#include "core/chart/chart_model.h"
#include "core/render/chart_drawing.h"
#include "views/symbol_set.h"

namespace kanvista {

// What the one chart drawing reads, taken from the chart model and the symbol set.

inline ChartCellsView ViewOfChart(const ChartModel& model) {
  return {model.ChartCells, model.ChartWidth, model.ChartHeight, model.PaleteItems};
}

// SymbolPicture over the set: the rule of the black and white variants stays in one place.
inline SymbolChooser SymbolChooserOf(const SymbolSet& symbols) {
  return [&symbols](int paleteIndex, bool onOwnColour,
                    int brightness) -> const std::shared_ptr<const VectorPicture>& {
    return SymbolPicture(symbols, paleteIndex, onOwnColour, brightness);
  };
}

}  // namespace kanvista
