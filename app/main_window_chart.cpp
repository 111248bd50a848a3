// The main window's side of a chart build: thread matching into the palette table and the
// status bar, the colour count and the finished size, the brand list and the view toggles.
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

#include "app/main_window.h"
#include "core/chart/chart_build.h"
#include "core/chart/chart_session.h"
#include "gui/skinned_button.h"
#include "gui/status_panels.h"
#include "views/picture_view.h"

namespace kanvista {

MatchOptions TForm1::CurrentMatchOptions() const {
  MatchOptions options;
  options.brandIndex = cbVidNitka_->currentIndex();
  options.excludeTopLeftColor = viewToggles_[5]->IsOn();
  return options;
}

void TForm1::ChartChanged(ChartChanges changes) {
  if (changes.Has(ChartChange::Picture)) PictureReplaced();
  if (changes.Has(ChartChange::Matching)) ShowMatching();
  if (changes.Has(ChartChange::Cells))
    ChartBuilt();
  else if (changes.Has(ChartChange::Settings))
    ChartRecalculated();
}

// Matching leaves the texts alone while there is no palette.
void TForm1::ShowMatching() {
  if (model_.PaleteItems.empty()) return;
  const PaleteTableTexts& texts = session_.Texts();
  ShowPaleteTableTexts(texts);
  statusBar1_->SetPanelText(2, QString::fromStdString(texts.costPanel));
  statusBar1_->SetPanelText(4, QString::fromStdString(texts.similarityPanel));
}

// SG_PaleteTable counts its rows the way the texts do: row 0 is the header and row i + 1
// palette entry i. In the QTableWidget that is the horizontal header and row i. The cells
// keep the texts as they are, for the legend to read back.
void TForm1::ShowPaleteTableTexts(const PaleteTableTexts& texts) {
  if (texts.rows.empty()) return;
  const int entries = int(texts.rows.size()) - 1;
  sgPaleteTable_->setRowCount(entries);
  const PaleteTableRow& header = texts.rows[0];
  for (int column = 0; column < kPaleteTableColumns; ++column) {
    const QString text = QString::fromStdString(header[std::size_t(column)]);
    if (QTableWidgetItem* item = sgPaleteTable_->horizontalHeaderItem(column))
      item->setText(text);
    else
      sgPaleteTable_->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
  }
  for (int row = 0; row < entries; ++row) {
    const PaleteTableRow& cells = texts.rows[std::size_t(row) + 1];
    for (int column = 0; column < kPaleteTableColumns; ++column) {
      const QString text = QString::fromStdString(cells[std::size_t(column)]);
      if (QTableWidgetItem* item = sgPaleteTable_->item(row, column))
        item->setText(text);
      else
        sgPaleteTable_->setItem(row, column, new QTableWidgetItem(text));
    }
  }
}

void TForm1::ShowFinishedSize() {
  labelListW_->setText(
      QString::fromStdString(FinishedSizeCmText(model_.ChartWidth, settings_.Krest_mm)));
  labelListH_->setText(
      QString::fromStdString(FinishedSizeCmText(model_.ChartHeight, settings_.Krest_mm)));
}

void TForm1::ChartBuilt() {
  sgPaleteTable_->viewport()->update();
  // Not yet here: the palette strip (DrawPaleteStrip). It lands with the palette panel.
  labelPaleteColors_->setText(QStringLiteral("Цветов: ") +
                              QString::number(model_.PaleteItems.size()));
  // Not yet here: the stitch tiles (MakeStitchTexture for each entry), the preview zoom
  // (UpdatePreviewZoom) and the grid zoom (UpdateGridZoom). They land with the views.
  ShowFinishedSize();
  pbOriginal_->update();
  // Not yet here: the repaint of PB_Preview and PB_Setka, which have nothing to draw yet.
}

void TForm1::ChartRecalculated() {
  sgPaleteTable_->viewport()->update();
  // Not yet here: DrawPaleteStrip, MakeStitchTexture for each entry and UpdatePreviewZoom
  // with the repaint of PB_Preview. They land with the palette panel and the views.
  ShowFinishedSize();
}

void TForm1::CB_VidNitkaChange() {
  session_.SetMatching(CurrentMatchOptions());
  sgPaleteTable_->viewport()->update();
}

// The toggle switched its state when the mouse went down.
void TForm1::ViewToggleClick(SkinnedButton* toggle) {
  toggle->ButtonRelease();
  // Not yet here: UpdateGridZoom and the repaint of PB_Setka, for Im15 also the preview zoom,
  // and the check that not all toggles are off (CheckViewToggles). They land with the grid.
  session_.SetMatching(CurrentMatchOptions());
  sgPaleteTable_->viewport()->update();
}

}  // namespace kanvista
