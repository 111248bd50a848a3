#pragma once

#include <QWidget>

#include "core/chart/chart_session.h"
#include "gui/widget_parts.h"
#include "settings/stored_layout.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QTableWidget;

namespace kanvista {

class ButtonFaces;
class PaleteTableDelegate;
struct SymbolSet;
class StatusPanels;

// The palette pane P_PaleteTable: the palette table SG_PaleteTable and, beside it, the thread
// brand, the colour count, the palette strip and its status bar.
class PaletePane : public QWidget, public ChartObserver {
  Q_OBJECT

 public:
  PaletePane(ChartSession& session, ButtonFaces& faces, const HoverWatch& watch);

  void ChartChanged(ChartChanges changes) override;

  // The symbols of the table's column "Символ".
  void SetSymbols(const SymbolSet* symbols);

  // The selected index of CB_VidNitka.
  int BrandIndex() const;

  // CB_VidNitka and the table's column widths of the stored layout.
  void CollectLayout(MainWindowLayout& main, PaleteTableLayout& table) const;
  void ApplyLayout(const MainWindowLayout& main, const PaleteTableLayout& table);

 signals:
  void BrandChanged();

 private:
  void ShowPaleteTableTexts(const PaleteTableTexts& texts);

  ChartSession& session_;
  QScrollArea* scrollBoxPalete_ = nullptr;
  QTableWidget* sgPaleteTable_ = nullptr;
  PaleteTableDelegate* delegate_ = nullptr;
  QComboBox* cbVidNitka_ = nullptr;
  QLabel* labelPaleteColors_ = nullptr;
  QLabel* imageTekSxCombo_ = nullptr;
  StatusPanels* statusBarPalete_ = nullptr;
};

}  // namespace kanvista
