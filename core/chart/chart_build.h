#pragma once

#include <string>

#include "core/base/chart_settings.h"
#include "core/chart/chart_model.h"

namespace kanvista {

class Messenger;

// What the windows do around a chart build. Every step has an empty default so that the
// core runs on its own (tests, the command-line tool).
class ChartRefresh {
 public:
  virtual ~ChartRefresh() = default;
  virtual void SetBusy(bool /*busy*/) {}
  // Thread matching and materials, with the palette-table texts and status-bar totals.
  virtual void MatchThreads() {}
  // After a build: palette table, palette strip, colour count, stitch tiles, preview and
  // grid zoom, finished-size labels, repaint of preview and grid.
  virtual void ChartBuilt() {}
  // After a recalculation: palette table, palette strip, stitch tiles, preview zoom,
  // finished-size labels, repaint of the preview.
  virtual void ChartRecalculated() {}
};

inline constexpr const char* kMsgChartBuildFailed = "Ошибка загрузки графического файла.";

// Rebuilds PaleteItems and ChartCells from WorkPicture. The palette is ordered by the
// decimal texts of the colours, descending as text: 8421504, 65280, 255, 16777215, ...
// Returns false (after reporting) when the picture cannot become a chart.
bool BuildChart(ChartModel& model, ChartRefresh& refresh, Messenger& messenger);

// Refreshes matching and the settings-dependent views; the palette and cells stay.
void RecalcChart(ChartModel& model, ChartRefresh& refresh);

// Palette and cells of a picture, without the refresh steps. Fails (returns false) on more
// than 256 colours, leaving `palete` and `cells` as they were.
bool BuildPaleteAndCells(const Raster& picture, std::vector<TPaleteItem>& palete,
                         std::vector<TChartCell>& cells);

// The finished size of `cells` cells in centimetres as the size labels show it: "18,8".
std::string FinishedSizeCmText(int cells, double krestMm);

}  // namespace kanvista
