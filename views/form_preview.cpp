/*
 * Shows the chart in a separate resizable dialog with its own zoom list above a preview box. A
 * change of the list's index leads to UpdatePreview2Zoom, which turns the zoom text into a cell
 * size and hands it to the box. The box and the dialog share one chart model, held by reference,
 * so the model must outlive the window.
 */
#include "views/form_preview.h"

#include <QComboBox>
#include <QLabel>

#include "core/render/cell_geometry.h"
#include "gui/widget_parts.h"
#include "views/preview_box.h"
#include "views/preview_zoom.h"

namespace kanvista {

TFormPreview::TFormPreview(const ChartModel& model, const StitchTextures& textures,
                           int koeffWHCells, QWidget* parent)
    : QDialog(parent), model_(model), koeffWHCells_(koeffWHCells) {
  setObjectName(QStringLiteral("FormPreview"));
  setWindowTitle(QStringLiteral("Предварительный просмотр"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  setMinimumSize(640, 480);
  resize(640, 480);
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(8);
  setFont(font);

  QVBoxLayout* layout = Column(this);
  QWidget* bar = MakePanel("Panel1", this);
  bar->setFixedHeight(31);
  QHBoxLayout* barLayout = Row(bar, 4, 6);
  barLayout->addWidget(MakeLabel("Label1", QStringLiteral("Масштаб:"), bar));
  cbPreview2_ = MakeList("CB_Preview2", PreviewZoomItems(), 3, bar);
  barLayout->addWidget(cbPreview2_);
  barLayout->addStretch(1);
  layout->addWidget(bar);

  // The box places itself again whenever SB_Preview2 is resized.
  pbPreview2_ = new PreviewBox(model_, textures, this);
  pbPreview2_->setObjectName(QStringLiteral("SB_Preview2"));
  pbPreview2_->viewport()->setObjectName(QStringLiteral("PB_Preview2"));
  layout->addWidget(pbPreview2_, 1);

  // Connected after the box exists, since the slot uses it. The list's initial choice therefore
  // triggers nothing, and the first cell size comes from a later zoom change or a direct call.
  connect(cbPreview2_, &QComboBox::currentIndexChanged, this, &TFormPreview::UpdatePreview2Zoom);
}

void TFormPreview::UpdatePreview2Zoom() {
  // The factor is read at this moment, so a new value from SetKoeffWHCells has no effect until
  // this runs again.
  const int cellPixels =
      CellPixelsForZoom(ZoomPercentOfText(cbPreview2_->currentText().toStdString()), koeffWHCells_);
  pbPreview2_->SetCellPixels(cellPixels);
}

void TFormPreview::SetBareTopLeft(bool bare) { pbPreview2_->SetBareTopLeft(bare); }

int TFormPreview::Preview2CellSize() const { return pbPreview2_->CellPixels(); }

void TFormPreview::CollectLayout(PreviewLayout& layout) const {
  layout.CB_Preview2 = cbPreview2_->currentIndex();
  layout.FPreview_w = width();
  layout.FPreview_h = height();
  // The position includes the window frame while the size above excludes it, matching what move
  // and resize expect in ApplyLayout.
  layout.FPreview_l = frameGeometry().left();
  layout.FPreview_t = frameGeometry().top();
}

void TFormPreview::ApplyLayout(const PreviewLayout& layout) {
  // This also updates the zoom through currentIndexChanged, but only when the stored index differs
  // from the current one.
  cbPreview2_->setCurrentIndex(layout.CB_Preview2);
  // The minimum size still applies: a stored 500 x 300 opens as 640 x 480.
  resize(layout.FPreview_w, layout.FPreview_h);
  move(layout.FPreview_l, layout.FPreview_t);
}

}  // namespace kanvista
