#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

#include "core/chart/chart_session.h"
#include "gui/widget_parts.h"
#include "settings/stored_layout.h"

class QColorDialog;
class QComboBox;
class QLabel;
class QScrollArea;
class QTableWidget;

namespace kanvista {

class ButtonFaces;
class Messenger;
class PaleteStrip;
class PaleteTableDelegate;
class SkinnedButton;
class StatusPanels;
struct SymbolSet;

// The palette pane P_PaleteTable: the palette table SG_PaleteTable and, beside it, the thread
// brand, the colour count, the palette strip and its status bar.
class PaletePane : public QWidget, public ChartObserver {
  Q_OBJECT

 public:
  PaletePane(ChartSession& session, ButtonFaces& faces, const HoverWatch& watch);

  void ChartChanged(ChartChanges changes) override;

  // Where the warnings go, and the symbols ImageTekSxCombo shows; both live as long as the
  // main window.
  void SetMessenger(std::function<Messenger&()> messenger) { messenger_ = std::move(messenger); }
  // The symbols of the table's column "Символ" and of ImageTekSxCombo.
  void SetSymbols(const SymbolSet* symbols);

  // ButM01 and every double click on the strip, the preview and the grid: the selected
  // colour replaced by one picked in ColorDialogPalete.
  void ButM01Click();
  // ButM02: the selected colour replaced by its matched thread's.
  void ButM02Click();
  void ReplaceThroughDialog();
  // The colour ColorDialogPalete starts from, remembered from run to run.
  QColor ColorDialogColor() const { return colorDialogColor_; }
  void SetColorDialogColor(const QColor& color) { colorDialogColor_ = color; }
  PaleteStrip* Strip() const { return imagePalete_; }

  // The selected index of CB_VidNitka.
  int BrandIndex() const;

  // CB_VidNitka and the table's column widths of the stored layout.
  void CollectLayout(MainWindowLayout& main, PaleteTableLayout& table) const;
  void ApplyLayout(const MainWindowLayout& main, const PaleteTableLayout& table);

 signals:
  void BrandChanged();

 private:
  void ShowPaleteTableTexts(const PaleteTableTexts& texts);
  // The strip's other half: StatusBarPalete and ImageTekSxCombo for the selected colour.
  void ShowSelectedColor();

  ChartSession& session_;
  QScrollArea* scrollBoxPalete_ = nullptr;
  QTableWidget* sgPaleteTable_ = nullptr;
  PaleteTableDelegate* delegate_ = nullptr;
  QComboBox* cbVidNitka_ = nullptr;
  QLabel* labelPaleteColors_ = nullptr;
  QLabel* imageTekSxCombo_ = nullptr;
  StatusPanels* statusBarPalete_ = nullptr;
  PaleteStrip* imagePalete_ = nullptr;
  SkinnedButton* butM01_ = nullptr;
  SkinnedButton* butM02_ = nullptr;
  std::function<Messenger&()> messenger_;
  const SymbolSet* symbols_ = nullptr;
  QColor colorDialogColor_ = Qt::black;
};

}  // namespace kanvista
