/*
 * Judges by the chart's two sides alone, not by the picture or its cells.
 */
#include "core/chart/chart_model.h"

#include "core/base/messenger.h"

namespace kanvista {

bool CheckChartLoaded(const ChartModel& model, Messenger& messenger) {
  if (model.ChartWidth > 0 && model.ChartHeight > 0) return true;
  messenger.Warning(kMsgLoadPictureFirst);
  return false;
}

}  // namespace kanvista
