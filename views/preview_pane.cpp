#include "views/preview_pane.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include "core/chart/chart_build.h"
#include "gui/skinned_button.h"

namespace kanvista {
namespace {

const QColor kAttentionRed(255, 0, 0);

}  // namespace

PreviewPane::PreviewPane(ChartSession& session, ButtonFaces& faces, const HoverWatch& watch)
    : session_(session) {
  setObjectName(QStringLiteral("P_Preview"));
  setMinimumWidth(260);
  QVBoxLayout* layout = Column(this);

  QWidget* header = MakePanel("Panel10", this);
  header->setFixedHeight(33);
  QHBoxLayout* headerLayout = Row(header, 4, 4);
  cbPreview_ = MakeList("CB_Preview",
                        {QStringLiteral("20%"), QStringLiteral("50%"), QStringLiteral("75%"),
                         QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%"),
                         QStringLiteral("500%"), QStringLiteral("1000%")},
                        3, header);
  headerLayout->addWidget(cbPreview_);
  headerLayout->addWidget(new SkinnedButton(faces, 6, header));
  headerLayout->addWidget(new SkinnedButton(faces, 19, header));
  headerLayout->addStretch(1);
  headerLayout->addWidget(
      MakeLabel("Label4", QStringLiteral("Размеры готового изображения в см.:"), header));
  headerLayout->addWidget(MakeLabel("Label6", QStringLiteral("Ширина:"), header));
  labelListW_ = MakeLabel("LabelListW", QString(), header);
  headerLayout->addWidget(labelListW_);
  headerLayout->addWidget(MakeLabel("Label8", QStringLiteral("Высота:"), header));
  labelListH_ = MakeLabel("LabelListH", QString(), header);
  headerLayout->addWidget(labelListH_);
  layout->addWidget(header);

  QWidget* body = new QWidget(this);
  QHBoxLayout* bodyLayout = Row(body);
  auto* pbPreview = MakePanel("PB_Preview");
  pbPreview->resize(0, 0);
  sbPreview_ = MakeScrollBox("SB_Preview", pbPreview, body);
  bodyLayout->addWidget(sbPreview_, 1);

  panelTrackBarW_ = MakePanel("PanelTrackBarW", body);
  panelTrackBarW_->setFixedWidth(36);
  panelTrackBarW_->setAutoFillBackground(true);
  QPalette red = panelTrackBarW_->palette();
  red.setColor(QPalette::Window, kAttentionRed);
  panelTrackBarW_->setPalette(red);
  trackBarW_ = new QSlider(Qt::Vertical, panelTrackBarW_);
  trackBarW_->setObjectName(QStringLiteral("TrackBarW"));
  trackBarW_->setRange(0, 10);
  trackBarW_->setValue(7);
  trackBarW_->setTickPosition(QSlider::TicksBothSides);
  Row(panelTrackBarW_, 2)->addWidget(trackBarW_);
  bodyLayout->addWidget(panelTrackBarW_);
  layout->addWidget(body, 1);

  watch(sbPreview_->viewport(), true);
  watch(header, true);
  for (const char* name : {"Label4", "Label6", "Label8", "LabelListW", "LabelListH"})
    watch(header->findChild<QLabel*>(QString::fromLatin1(name)), true);
  session_.AddObserver(*this);
}

// Not yet here: the stitch tiles (MakeStitchTexture for each entry) and the preview zoom
// (UpdatePreviewZoom) with the repaint of PB_Preview. They land with the preview.
void PreviewPane::ChartChanged(ChartChanges changes) {
  if (changes.Has(ChartChange::Picture)) {
    sbPreview_->horizontalScrollBar()->setValue(0);
    sbPreview_->verticalScrollBar()->setValue(0);
  }
  if (changes.Has(ChartChange::Cells) || changes.Has(ChartChange::Settings)) ShowFinishedSize();
}

void PreviewPane::ShowFinishedSize() {
  const ChartModel& model = session_.Model();
  const double krestMm = session_.Settings().Krest_mm;
  labelListW_->setText(QString::fromStdString(FinishedSizeCmText(model.ChartWidth, krestMm)));
  labelListH_->setText(QString::fromStdString(FinishedSizeCmText(model.ChartHeight, krestMm)));
}

bool PreviewPane::TrackBarWMoved() const {
  return panelTrackBarW_->palette().color(QPalette::Window) == palette().color(QPalette::Button);
}

void PreviewPane::SetTrackBarWMoved(bool moved) {
  QPalette colours = panelTrackBarW_->palette();
  colours.setColor(QPalette::Window, moved ? palette().color(QPalette::Button) : kAttentionRed);
  panelTrackBarW_->setPalette(colours);
}

void PreviewPane::CollectLayout(MainWindowLayout& main) const {
  main.CB_Preview = cbPreview_->currentIndex();
  main.TrackBarW = trackBarW_->value();
  main.PanelTrackBarW = TrackBarWMoved();
}

void PreviewPane::ApplyLayout(const MainWindowLayout& main) {
  cbPreview_->setCurrentIndex(main.CB_Preview);
  trackBarW_->setValue(main.TrackBarW);
  SetTrackBarWMoved(main.PanelTrackBarW);
}

}  // namespace kanvista
