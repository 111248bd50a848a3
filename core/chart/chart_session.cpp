#include "core/chart/chart_session.h"

#include <new>

#include "core/base/messenger.h"
#include "core/chart/chart_build.h"
#include "core/chart/chart_threads.h"

namespace kanvista {

ChartSession::ChartSession(ChartModel& model, const ChartSettings& settings, BusyIndicator* busy)
    : model_(model), settings_(settings), busy_(busy) {}

void ChartSession::AddObserver(ChartObserver& observer) { observers_.push_back(&observer); }

void ChartSession::Tell(ChartChanges changes) {
  for (ChartObserver* observer : observers_) observer->ChartChanged(changes);
}

bool ChartSession::Match() { return kanvista::MatchThreads(model_, settings_, matching_, texts_); }

bool ChartSession::TakePicture(Raster picture, const std::string& path, Messenger& messenger) {
  return Build(&picture, path, ChartChange::Picture | ChartChange::Size, messenger);
}

bool ChartSession::BuildChart(Messenger& messenger) {
  return Build(nullptr, std::string(), ChartChanges(), messenger);
}

// The chart is built aside and only then becomes the model's, so that a build that fails
// leaves every field of the model as it was. The views repaint under the busy pointer too;
// the failure is reported once it is gone.
bool ChartSession::Build(Raster* newPicture, const std::string& path, ChartChanges alsoChanged,
                         Messenger& messenger) {
  bool built = false;
  {
    // The pointer comes back even when a view fails while it repaints.
    struct BusyScope {
      BusyIndicator* busy;
      explicit BusyScope(BusyIndicator* indicator) : busy(indicator) {
        if (busy) busy->SetBusy(true);
      }
      ~BusyScope() {
        if (busy) busy->SetBusy(false);
      }
    } scope(busy_);
    std::vector<TPaleteItem> palete;
    std::vector<TChartCell> cells;
    try {
      built = BuildPaleteAndCells(newPicture ? *newPicture : model_.WorkPicture, palete, cells);
    } catch (const std::bad_alloc&) {
      built = false;
    }
    if (built) {
      if (newPicture != nullptr) {
        model_.WorkPicture = std::move(*newPicture);
        model_.ChartWidth = model_.WorkPicture.width;
        model_.ChartHeight = model_.WorkPicture.height;
        model_.PicturePath = path;
        model_.SelectedPaleteNumber = 1;
      }
      model_.PaleteItems = std::move(palete);
      model_.ChartCells = std::move(cells);
      Match();
      Tell(alsoChanged | ChartChange::Palete | ChartChange::Cells | ChartChange::Matching);
    }
  }
  if (!built) messenger.Error(kMsgChartBuildFailed);
  return built;
}

void ChartSession::RecalcChart() {
  Match();
  Tell(ChartChange::Matching | ChartChange::Settings);
}

void ChartSession::SetMatching(const MatchOptions& options) {
  matching_ = options;
  MatchThreads();
}

void ChartSession::MatchThreads() {
  Match();
  Tell(ChartChange::Matching);
}

}  // namespace kanvista
