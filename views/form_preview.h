#pragma once

#include <QDialog>

#include "core/chart/chart_model.h"
#include "core/render/stitch_tiles.h"
#include "settings/stored_layout.h"

class QComboBox;

namespace kanvista {

class PreviewBox;

// The separate preview window: its own zoom CB_Preview2 and the preview PB_Preview2 in
// SB_Preview2, painted like the pane's.
class TFormPreview : public QDialog {
  Q_OBJECT

 public:
  TFormPreview(const ChartModel& model, const StitchTextures& textures, int koeffWHCells,
               QWidget* parent = nullptr);

  // Preview2CellSize and the size of PB_Preview2 from CB_Preview2; with no chart loaded the
  // box becomes 0 x 0, without a warning.
  void UpdatePreview2Zoom();
  void SetKoeffWHCells(int koeffWHCells) { koeffWHCells_ = koeffWHCells; }
  void SetBareTopLeft(bool bare);
  int Preview2CellSize() const;
  PreviewBox* Box() const { return pbPreview2_; }
  QComboBox* ZoomList() const { return cbPreview2_; }

  void CollectLayout(PreviewLayout& layout) const;
  void ApplyLayout(const PreviewLayout& layout);

 private:
  const ChartModel& model_;
  int koeffWHCells_;
  QComboBox* cbPreview2_ = nullptr;
  PreviewBox* pbPreview2_ = nullptr;
};

}  // namespace kanvista
