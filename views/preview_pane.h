#pragma once

#include <QWidget>

#include "core/chart/chart_session.h"
#include "gui/widget_parts.h"
#include "settings/stored_layout.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QSlider;

namespace kanvista {

class ButtonFaces;

// The preview pane P_Preview: its zoom, the full-screen and export buttons, the finished size
// in centimetres, the preview and the stitch thickness slider.
class PreviewPane : public QWidget, public ChartObserver {
  Q_OBJECT

 public:
  PreviewPane(ChartSession& session, ButtonFaces& faces, const HoverWatch& watch);

  void ChartChanged(ChartChanges changes) override;

  // CB_Preview, TrackBarW and PanelTrackBarW of the stored layout.
  void CollectLayout(MainWindowLayout& main) const;
  void ApplyLayout(const MainWindowLayout& main);

 private:
  void ShowFinishedSize();
  // The slider's panel is drawn red until the slider has been moved once, then in the
  // button-face colour.
  bool TrackBarWMoved() const;
  void SetTrackBarWMoved(bool moved);

  ChartSession& session_;
  QScrollArea* sbPreview_ = nullptr;
  QComboBox* cbPreview_ = nullptr;
  QLabel* labelListW_ = nullptr;
  QLabel* labelListH_ = nullptr;
  QSlider* trackBarW_ = nullptr;
  QWidget* panelTrackBarW_ = nullptr;
};

}  // namespace kanvista
