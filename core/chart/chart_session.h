#pragma once

#include <string>
#include <vector>

#include "core/base/chart_settings.h"
#include "core/chart/chart_change.h"
#include "core/chart/chart_model.h"
#include "core/threads/palete_table_texts.h"
#include "core/threads/thread_matching.h"

namespace kanvista {

class Messenger;

inline constexpr const char* kMsgChartBuildFailed = "Ошибка загрузки графического файла.";
// Replacing a colour by its thread's when it has none.
inline constexpr const char* kMsgNoSimilarThread = "В палитре цветов подобный оттенок не найден.";

// The chart model with the steps that keep it whole: building a chart also matches its
// threads, with the matching options held here. Each step tells the observers once, after it
// has done all of its own work.
class ChartSession {
 public:
  ChartSession(ChartModel& model, const ChartSettings& settings, BusyIndicator* busy = nullptr);

  void AddObserver(ChartObserver& observer);

  ChartModel& Model() { return model_; }
  const ChartModel& Model() const { return model_; }
  const ChartSettings& Settings() const { return settings_; }
  const MatchOptions& Matching() const { return matching_; }
  // The palette table and status-bar texts of the last matching.
  const PaleteTableTexts& Texts() const { return texts_; }

  // `picture` becomes WorkPicture, with its path, and the chart is built. When the build
  // fails, after reporting, the whole model stays as it was and nothing is told.
  bool TakePicture(Raster picture, const std::string& path, Messenger& messenger);

  // Rebuilds PaleteItems and ChartCells from WorkPicture and matches them. False, after
  // reporting, when the picture cannot become a chart (more than 256 colours, no memory).
  bool BuildChart(Messenger& messenger);

  // Matching again after the settings changed; the palette and cells stay.
  void RecalcChart();

  // Matching again after the options or the catalogue changed.
  void SetMatching(const MatchOptions& options);
  void MatchThreads();

  // Palette number (from 1) `number` becomes the selected one; false, and nothing told, for a
  // number outside the palette.
  bool SelectPalete(int number);
  // The colour of the cell at (column, row), both from 0, becomes the selected one; false
  // outside the chart.
  bool SelectPaleteOfCell(int column, int row);

  // Recolours palette number `number` (from 1) everywhere: every pixel of WorkPicture and
  // every cell of its old colour value (so also those of another entry of the same colour)
  // take `newColor`, and so does the entry; counts, indexes, order and the selection stay.
  // Then matches again. False, and nothing told, for a number outside the palette or a
  // colour the entry already has.
  bool ReplacePaleteColor(int number, ColorValue newColor);

 private:
  // Builds from `newPicture`, which then becomes WorkPicture with `path`, or from
  // WorkPicture when it is null.
  bool Build(Raster* newPicture, const std::string& path, ChartChanges alsoChanged,
             Messenger& messenger);
  // False for an empty palette, which leaves the texts as they were.
  bool Match();
  void Tell(ChartChanges changes);

  ChartModel& model_;
  const ChartSettings& settings_;
  BusyIndicator* busy_;
  MatchOptions matching_;
  PaleteTableTexts texts_;
  std::vector<ChartObserver*> observers_;
};

}  // namespace kanvista
