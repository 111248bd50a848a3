#pragma once

#include "core/chart/chart_model.h"
#include "core/threads/color_table_file.h"
#include "core/threads/thread_matching.h"

namespace kanvista {

// The catalogue and the matching of the one chart model.
MatchedChart MatchedPartOf(ChartModel& model);

// Reads model.ColorTable from the catalogue file of model.ProgramFolder.
ColorTableStatus LoadColorTable(ChartModel& model, Messenger& messenger);
// Writes model.ColorTable when model.ColorTableModified is set.
bool SaveColorTable(const ChartModel& model, Messenger& messenger);
bool MatchThreads(ChartModel& model, const ChartSettings& settings, const MatchOptions& options,
                  PaleteTableTexts& texts);

}  // namespace kanvista
