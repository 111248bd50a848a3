/*
 * Hands the parts of the chart model to the catalogue and matching functions of the same names,
 * which overloading tells apart by their parameter types.
 */
#include "core/chart/chart_threads.h"

namespace kanvista {

MatchedChart MatchedPartOf(ChartModel& model) {
  return {model.PaleteItems, model.ChartCells, model.ChartWidth, model.ChartHeight,
          model.ColorTable};
}

ColorTableStatus LoadColorTable(ChartModel& model, Messenger& messenger) {
  return LoadColorTable(CatalogueFiles{model.ProgramFolder, model.ColorTable}, messenger);
}

bool SaveColorTable(const ChartModel& model, Messenger& messenger) {
  // The model is const here, so ColorTableModified is still set after a successful save.
  return SaveColorTable(
      CatalogueToSave{model.ProgramFolder, model.ColorTable, model.ColorTableModified}, messenger);
}

bool MatchThreads(ChartModel& model, const ChartSettings& settings, const MatchOptions& options,
                  PaleteTableTexts& texts) {
  return MatchThreads(MatchedPartOf(model), settings, options, texts);
}

}  // namespace kanvista
