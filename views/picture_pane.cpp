/*
 * Builds the pane with the picture and its size in cells, and keeps it in step with the chart
 * session. Presses on the picture go to the session as cell coordinates, and pointer moves become
 * read-out texts for whoever listens to ReadOut. In the other direction the session calls
 * ChartChanged, which copies the picture and sizes from the model into the widgets.
 */
#include "views/picture_pane.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "core/render/cell_geometry.h"
#include "views/picture_view.h"

namespace kanvista {

PicturePane::PicturePane(ChartSession& session, const HoverWatch& watch) : session_(session) {
  setObjectName(QStringLiteral("P_Original"));
  setMinimumWidth(230);
  QVBoxLayout* layout = Column(this);

  QWidget* header = MakePanel("Panel12", this);
  auto* headerLayout = new QVBoxLayout(header);
  headerLayout->setContentsMargins(4, 2, 4, 2);
  headerLayout->setSpacing(0);
  headerLayout->addWidget(
      MakeLabel("Label1", QStringLiteral("Размеры изображения, клеточек (пикс.)"), header));
  auto* sizes = new QHBoxLayout;
  sizes->setSpacing(4);
  sizes->addWidget(MakeLabel("Label2", QStringLiteral("Ширина:"), header));
  labelImageVW_ = MakeLabel("LabelImageV_W", QStringLiteral("0"), header);
  sizes->addWidget(labelImageVW_);
  sizes->addSpacing(12);
  sizes->addWidget(MakeLabel("Label3", QStringLiteral("Высота:"), header));
  labelImageVH_ = MakeLabel("LabelImageV_H", QStringLiteral("0"), header);
  sizes->addWidget(labelImageVH_);
  sizes->addStretch(1);
  headerLayout->addLayout(sizes);
  layout->addWidget(header);

  pbOriginal_ = new PictureView;
  pbOriginal_->setObjectName(QStringLiteral("PB_Original"));
  sbOriginal_ = MakeScrollBox("SB_Original", pbOriginal_, this);
  // The stretch of 1 gives the picture all spare height; the header keeps its own.
  layout->addWidget(sbOriginal_, 1);

  // One screen pixel a cell.
  connect(pbOriginal_, &PictureView::pressed, this,
          [this](QPoint at) { session_.SelectPaleteOfCell(at.x(), at.y()); });

  watch(sbOriginal_->viewport(), true);
  // Over the picture itself the hovers reset and the read-out follows the pointer.
  watch(pbOriginal_, false);
  // The model is asked at each move, so the limits follow the current chart. The 1 is the cell
  // size in pixels, and nothing is emitted when ReadOutAt returns no value.
  connect(pbOriginal_, &PictureView::PointerAt, this, [this](QPoint at) {
    const ChartModel& model = session_.Model();
    if (const auto readOut = ReadOutAt(at.x(), at.y(), 1, model.ChartWidth, model.ChartHeight))
      emit ReadOut(QString::fromStdString(readOut->column), QString::fromStdString(readOut->row));
  });
  watch(header, true);
  // Finds the labels at any depth below the header, but only those that exist by now; a label
  // added after this loop would not be watched.
  for (QLabel* label : header->findChildren<QLabel*>())
    if (label != labelImageVW_) watch(label, true);
  // Registered last, since ChartChanged uses the labels, scroll box and picture view without null
  // checks.
  session_.AddObserver(*this);
}

// Several changes can arrive in one call. Colors is skipped when Picture is also set, because that
// branch has already taken the recoloured picture and a second conversion would be wasted.
void PicturePane::ChartChanged(ChartChanges changes) {
  const ChartModel& model = session_.Model();
  if (changes.Has(ChartChange::Picture)) {
    // A new picture starts at its top left corner rather than at the previous one's scroll
    // position.
    sbOriginal_->horizontalScrollBar()->setValue(0);
    sbOriginal_->verticalScrollBar()->setValue(0);
    pbOriginal_->SetPicture(model.WorkPicture);
    labelImageVW_->setText(QString::number(model.ChartWidth));
    labelImageVH_->setText(QString::number(model.ChartHeight));
  }
  // A replaced colour recolours the picture in place; the scrolling stays.
  if (changes.Has(ChartChange::Colors) && !changes.Has(ChartChange::Picture))
    pbOriginal_->SetPicture(model.WorkPicture);
  if (changes.Has(ChartChange::Cells)) pbOriginal_->update();
}

}  // namespace kanvista
