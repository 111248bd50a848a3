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
