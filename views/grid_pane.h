#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "core/chart/chart_session.h"
#include "core/render/view_toggles.h"
#include "gui/widget_parts.h"
#include "settings/stored_layout.h"
#include "views/symbol_set.h"

class QComboBox;
class QTimer;

namespace kanvista {

class ButtonFaces;
class GridView;
class Messenger;
class SkinnedButton;

inline constexpr const char* kMsgAllTogglesOff = "Все кнопки визуализации отключены!";

// The chart pane P_Setka: its tool bar (zoom, export, print and the six view toggles) and the
// chart grid.
class GridPane : public QWidget, public ChartObserver {
  Q_OBJECT

 public:
  using MessengerSource = std::function<Messenger&()>;

  GridPane(ChartSession& session, const SymbolSet& symbols, MessengerSource messenger,
           ButtonFaces& faces, const HoverWatch& watch);
  ~GridPane() override;

  void ChartChanged(ChartChanges changes) override;

  // Im10 .. Im15 in that order.
  const std::array<SkinnedButton*, kViewToggleCount>& ToggleButtons() const { return toggles_; }
  ViewToggles Toggles() const;
  // When all six toggles are off, switches all six on.
  void EnsureTogglesOn();

  // CB_Setka, SB1 .. SB6 and SaveDial2 of the stored layout.
  void CollectLayout(MainWindowLayout& main) const;
  void ApplyLayout(const MainWindowLayout& main);
  // The chart export's last file name (SaveDial2).
  QString exportFileName;

  // GridCellSize from CB_Setka and KoeffWHCells, PB_Setka at the chart's size and placed in
  // SB_Setka. Warns and changes nothing when no chart is loaded.
  void UpdateGridZoom();
  int GridCellSize() const;
  GridView& Grid() const { return *sbSetka_; }
  // The warning when all six toggles are off.
  void CheckViewToggles();

  // The chart export of Im07 (the button's click).
  void Im07Click();
  // How the export asks for its file: the save dialog, or what a test puts in. Empty: cancelled.
  void SetExportFileChooser(std::function<QString()> chooser) { chooseExportFile_ = chooser; }

  // The zoom-error blink of PanelErrorZoom while the export's size warning is open.
  bool ZoomErrorFlag() const { return zoomError_; }
  void TimerErrorZoomTick();

  // The hidden animation: started by a click on the picture's height, stopped by one on the
  // preview's height.
  void StartAnimation();
  void StopAnimation();
  void Timer1Tick();
  bool AnimationRunning() const { return animationRunning_; }
  // Clicks on `start` (LabelImageV_H) start the animation, clicks on `stop` (LabelListH) stop it.
  void WatchAnimationLabels(QWidget* start, QWidget* stop);

 signals:
  // A toggle was clicked; the toggles are as Toggles() says.
  void TogglesChanged();
  // Im15 was clicked, before TogglesChanged: the preview follows the bare-canvas colour.
  void BareTopLeftToggled();
  // The pointer moved over PB_Setka: the column and row for the status bar's panels 0 and 1.
  void ReadOut(const QString& column, const QString& row);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ToggleClicked(SkinnedButton* toggle);
  QString ChooseExportFile();
  void SetZoomPanelRed(bool red);

  ChartSession& session_;
  const SymbolSet& symbols_;
  MessengerSource messenger_;
  std::array<SkinnedButton*, kViewToggleCount> toggles_{};
  SkinnedButton* im07_ = nullptr;
  QComboBox* cbSetka_ = nullptr;
  QWidget* panelErrorZoom_ = nullptr;
  GridView* sbSetka_ = nullptr;
  std::function<QString()> chooseExportFile_;
  QTimer* timerErrorZoom_ = nullptr;
  bool zoomError_ = false;
  int blinkCounter_ = 0;
  QTimer* timer1_ = nullptr;
  QWidget* animationStart_ = nullptr;
  QWidget* animationStop_ = nullptr;
  int animationStep_ = 0;
  bool animationRunning_ = false;
};

}  // namespace kanvista
