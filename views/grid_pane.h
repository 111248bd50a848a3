#pragma once

#include <QWidget>
#include <array>

#include "core/chart/chart_session.h"
#include "core/render/view_toggles.h"
#include "gui/widget_parts.h"
#include "settings/stored_layout.h"

class QComboBox;
class QScrollArea;

namespace kanvista {

class ButtonFaces;
class SkinnedButton;

// The chart pane P_Setka: its tool bar (zoom, export, print and the six view toggles) and the
// chart grid.
class GridPane : public QWidget, public ChartObserver {
  Q_OBJECT

 public:
  GridPane(ChartSession& session, ButtonFaces& faces, const HoverWatch& watch);

  void ChartChanged(ChartChanges changes) override;

  // Im10 .. Im15 in that order.
  const std::array<SkinnedButton*, kViewToggleCount>& ToggleButtons() const { return toggles_; }
  ViewToggles Toggles() const;
  // When all six toggles are off, switches all six on.
  void EnsureTogglesOn();

  // CB_Setka and SB1 .. SB6 of the stored layout.
  void CollectLayout(MainWindowLayout& main) const;
  void ApplyLayout(const MainWindowLayout& main);

 signals:
  // A toggle was clicked; the toggles are as Toggles() says.
  void TogglesChanged();

 private:
  ChartSession& session_;
  std::array<SkinnedButton*, kViewToggleCount> toggles_{};
  QComboBox* cbSetka_ = nullptr;
  QScrollArea* sbSetka_ = nullptr;
};

}  // namespace kanvista
