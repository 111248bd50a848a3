#pragma once

#include <QWidget>
#include <functional>

#include "core/chart/chart_session.h"
#include "core/render/stitch_tiles.h"
#include "gui/widget_parts.h"
#include "settings/stored_layout.h"

class QComboBox;
class QLabel;
class QSlider;

namespace kanvista {

class ButtonFaces;
class Messenger;
class PreviewBox;
class SkinnedButton;
class TFormPreview;

// Where a pane's messages go; the main window may change it while it lives.
using MessengerSource = std::function<Messenger&()>;

// The preview pane P_Preview: its zoom, the full-screen and export buttons, the finished size
// in centimetres, the preview and the stitch thickness slider. It keeps the stitch tiles in
// step with the palette and the slider, and owns the separate preview window.
class PreviewPane : public QWidget, public ChartObserver {
  Q_OBJECT

 public:
  PreviewPane(ChartSession& session, StitchTextures& textures, ButtonFaces& faces,
              const HoverWatch& watch);

  void SetMessenger(MessengerSource messenger) { messenger_ = std::move(messenger); }

  void ChartChanged(ChartChanges changes) override;

  // PreviewCellSize from CB_Preview and the size of PB_Preview. With `warn` a missing chart is
  // reported (a change of the zoom list); a chart step calls it without.
  void UpdatePreviewZoom(bool warn);
  int PreviewCellSize() const;
  // The toggle Im15: the top-left cell's colour as bare canvas, in both preview boxes.
  void SetBareTopLeft(bool bare);
  bool BareTopLeft() const { return bareTopLeft_; }
  int StitchThickness() const;

  PreviewBox* Box() const { return pbPreview_; }
  TFormPreview* PreviewWindow() const { return formPreview_; }

  // CB_Preview, TrackBarW, PanelTrackBarW and SaveDial1 of the stored layout, and the
  // separate window's key.
  void CollectLayout(MainWindowLayout& main, PreviewLayout& window) const;
  void ApplyLayout(const MainWindowLayout& main, const PreviewLayout& window);

  // Im06 and Im19.
  void Im06Click();
  // Im06 after its dialog: the overwrite question, then the export with its messages.
  bool ExportPreviewTo(const QString& fileName);
  void Im19Click();

 signals:
  // A double click on the preview: replace the selected colour through the colour dialog.
  void ReplaceColorRequested();
  // The pointer read-out of the cell under the pointer: column and row, " " outside the chart.
  void ReadOut(const QString& column, const QString& row);

 private:
  void TrackBarWChange();
  void ShowFinishedSize();
  // The slider's panel is drawn red until the slider has been moved once, then in the
  // button-face colour.
  bool TrackBarWMoved() const;
  void SetTrackBarWMoved(bool moved);
  Messenger& UserMessenger() const { return messenger_(); }

  ChartSession& session_;
  StitchTextures& textures_;
  MessengerSource messenger_;
  PreviewBox* pbPreview_ = nullptr;
  QComboBox* cbPreview_ = nullptr;
  QLabel* labelListW_ = nullptr;
  QLabel* labelListH_ = nullptr;
  QSlider* trackBarW_ = nullptr;
  QWidget* panelTrackBarW_ = nullptr;
  SkinnedButton* im06_ = nullptr;
  SkinnedButton* im19_ = nullptr;
  TFormPreview* formPreview_ = nullptr;
  QString saveDialogFileName_;
  bool bareTopLeft_ = false;
};

}  // namespace kanvista
