// The main window's side of a chart change: the status bar, and the matching options of the
// brand list and the view toggles.
#include "app/main_window.h"
#include "gui/status_panels.h"
#include "views/grid_pane.h"
#include "views/palete_pane.h"
#include "views/picture_pane.h"
#include "views/preview_pane.h"

namespace kanvista {

MatchOptions TForm1::CurrentMatchOptions() const {
  MatchOptions options;
  options.brandIndex = paletePane_->BrandIndex();
  options.excludeTopLeftColor = gridPane_->Toggles().Has(ViewToggle::BareTopLeft);
  return options;
}

void TForm1::MatchingOptionsChanged() { session_.SetMatching(CurrentMatchOptions()); }

void TForm1::ChartChanged(ChartChanges changes) { ShowStatus(changes); }

void TForm1::ShowStatus(ChartChanges changes) {
  if (changes.Has(ChartChange::Picture)) {
    statusBar1_->SetPanelText(3, QStringLiteral(" ") + QString::fromStdString(model_.PicturePath));
    statusBar1_->SetPanelText(2, QString());
  }
  // Matching leaves the texts alone while there is no palette.
  if (changes.Has(ChartChange::Matching) && !model_.PaleteItems.empty()) {
    const PaleteTableTexts& texts = session_.Texts();
    statusBar1_->SetPanelText(2, QString::fromStdString(texts.costPanel));
    statusBar1_->SetPanelText(4, QString::fromStdString(texts.similarityPanel));
  }
}

void TForm1::PictureReplaced() {
  const ChartChanges replaced = ChartChange::Picture | ChartChange::Size;
  for (ChartObserver* pane :
       std::initializer_list<ChartObserver*>{picturePane_, previewPane_, gridPane_, paletePane_})
    pane->ChartChanged(replaced);
  ShowStatus(replaced);
}

const std::array<SkinnedButton*, 6>& TForm1::ViewToggles() const {
  return gridPane_->ToggleButtons();
}

void TForm1::EnsureViewTogglesOn() { gridPane_->EnsureTogglesOn(); }

kanvista::ViewToggles TForm1::CurrentViewToggles() const { return gridPane_->Toggles(); }

}  // namespace kanvista
