/*
 * Changes the chart model and keeps its palette, cells and thread matching in step. A change of
 * colours or options runs in a fixed order: alter the model, run Match() over it, then Tell() the
 * observers which parts differ. TakePicture and BuildChart share Build, which differs for them
 * only in where the picture comes from; selecting a colour skips the matching. Observers are
 * called directly from Tell(), so it must follow the model work, or they would read old texts.
 */
#include "core/chart/chart_session.h"

#include <algorithm>
#include <new>

#include "core/base/messenger.h"
#include "core/chart/chart_build.h"
#include "core/chart/chart_threads.h"

namespace kanvista {

ChartSession::ChartSession(ChartModel& model, const ChartSettings& settings, BusyIndicator* busy)
    : model_(model), settings_(settings), busy_(busy) {}

// Keeps a pointer without owning it, so the observer must outlive the session's last Tell(). One
// added twice is called twice.
void ChartSession::AddObserver(ChartObserver& observer) { observers_.push_back(&observer); }

void ChartSession::Tell(ChartChanges changes) {
  for (ChartObserver* observer : observers_) observer->ChartChanged(changes);
}

// The qualified name is needed: plain MatchThreads would find the member without parameters, which
// itself calls this method.
bool ChartSession::Match() { return kanvista::MatchThreads(model_, settings_, matching_, texts_); }

bool ChartSession::TakePicture(Raster picture, const std::string& path, Messenger& messenger) {
  return Build(&picture, path, ChartChange::Picture | ChartChange::Size, messenger);
}

bool ChartSession::BuildChart(Messenger& messenger) {
  // The empty path goes unused: with a null picture, Build leaves PicturePath, the sizes and the
  // selection alone.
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
      // Only reads the new picture; it is moved into the model after success, so a failure costs
      // nothing.
      built = BuildPaleteAndCells(newPicture ? *newPicture : model_.WorkPicture, palete, cells);
    } catch (const std::bad_alloc&) {
      // Running out of memory ends like too many colours: built stays false and the same message
      // follows.
      built = false;
    }
    if (built) {
      if (newPicture != nullptr) {
        model_.WorkPicture = std::move(*newPicture);
        // Sizes are read from WorkPicture because *newPicture has just been moved from.
        model_.ChartWidth = model_.WorkPicture.width;
        model_.ChartHeight = model_.WorkPicture.height;
        model_.PicturePath = path;
        model_.SelectedPaleteNumber = 1;
      }
      model_.PaleteItems = std::move(palete);
      model_.ChartCells = std::move(cells);
      // Has to follow the two moves above, since it matches the palette and cells held by the
      // model.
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

namespace kanvista {

bool ChartSession::SelectPalete(int number) {
  if (number < 1 || std::size_t(number) > model_.PaleteItems.size()) return false;
  model_.SelectedPaleteNumber = std::uint16_t(number);
  Tell(ChartChange::Selection);
  return true;
}

bool ChartSession::SelectPaleteOfCell(int column, int row) {
  // The cell count is checked as well as the sides: a 10 x 5 chart needs 50 cells before CellAt
  // may index it.
  if (column < 0 || row < 0 || column >= model_.ChartWidth || row >= model_.ChartHeight ||
      model_.ChartCells.size() < std::size_t(model_.ChartWidth) * std::size_t(model_.ChartHeight))
    return false;
  // PaleteIndex counts from 0 and palette numbers from 1, so index 0 selects number 1.
  return SelectPalete(model_.CellAt(column, row).PaleteIndex + 1);
}

bool ChartSession::ReplacePaleteColor(int number, ColorValue newColor) {
  if (number < 1 || std::size_t(number) > model_.PaleteItems.size()) return false;
  TPaleteItem& entry = model_.PaleteItems[std::size_t(number) - 1];
  const ColorValue oldColor = entry.Color;
  if (newColor == oldColor) return false;
  Raster& picture = model_.WorkPicture;
  const std::uint8_t oldRgb[3] = {RedOf(oldColor), GreenOf(oldColor), BlueOf(oldColor)};
  const std::uint8_t newRgb[3] = {RedOf(newColor), GreenOf(newColor), BlueOf(newColor)};
  // Cell k is pixel k, row by row from the top.
  const std::size_t pixels = std::min(picture.PixelCount(), model_.ChartCells.size());
  std::uint8_t* rgb = picture.rgb.data();
  // rgb advances in the loop header, so the continue below still moves on to the next pixel.
  for (std::size_t k = 0; k < pixels; ++k, rgb += 3) {
    if (rgb[0] != oldRgb[0] || rgb[1] != oldRgb[1] || rgb[2] != oldRgb[2]) continue;
    rgb[0] = newRgb[0];
    rgb[1] = newRgb[1];
    rgb[2] = newRgb[2];
    // PaleteIndex is left alone, so the cell still points at its own entry.
    model_.ChartCells[k].Color = newColor;
  }
  entry.Color = newColor;
  // Brightness is derived from the colour and has to change with it, before the matching runs.
  entry.Brightness = ColorBrightness(newColor);
  Match();
  Tell(ChartChange::Colors | ChartChange::Palete | ChartChange::Cells | ChartChange::Matching);
  return true;
}

}  // namespace kanvista
