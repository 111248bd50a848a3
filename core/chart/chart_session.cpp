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
  model_.WorkPicture = std::move(picture);
  model_.ChartWidth = model_.WorkPicture.width;
  model_.ChartHeight = model_.WorkPicture.height;
  model_.PicturePath = path;
  model_.SelectedPaleteNumber = 1;
  return Build(ChartChange::Picture | ChartChange::Size, messenger);
}

bool ChartSession::BuildChart(Messenger& messenger) { return Build(ChartChanges(), messenger); }

// The views repaint under the busy pointer too; the failure is reported once it is gone.
bool ChartSession::Build(ChartChanges alsoChanged, Messenger& messenger) {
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
    try {
      // On failure the palette and the cells stay as they were.
      built = BuildPaleteAndCells(model_.WorkPicture, model_.PaleteItems, model_.ChartCells);
    } catch (const std::bad_alloc&) {
      built = false;
    }
    if (built) {
      Match();
      Tell(alsoChanged | ChartChange::Palete | ChartChange::Cells | ChartChange::Matching);
    } else if (!alsoChanged.Empty()) {
      Tell(alsoChanged);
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
