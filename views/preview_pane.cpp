/*
 * Ties the chart session, the zoom list and the thickness slider to one set of stitch tiles and
 * one cell size. Session changes come in through ChartChanged and user input through the connected
 * handlers; both remake tiles, set the box's cell size or ask for a repaint. The export draws with
 * the same tiles and cell size, so it follows the slider and the zoom. SetMessenger has to come
 * before anything that reports or asks, since UserMessenger calls the stored function directly.
 */
#include "views/preview_pane.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <QFileDialog>

#include "core/base/atomic_file.h"
#include "core/base/messenger.h"
#include "core/chart/chart_build.h"
#include "core/chart/picture_intake.h"
#include "core/render/cell_geometry.h"
#include "gui/busy_cursor.h"
#include "gui/save_dialog.h"
#include "gui/skinned_button.h"
#include "views/form_preview.h"
#include "views/preview_box.h"
#include "views/preview_export.h"
#include "views/preview_zoom.h"

namespace kanvista {
namespace {

const QColor kAttentionRed(255, 0, 0);

// The busy pointer while it lives, and the normal one back before any message.
class BusyUntilMessage : public Messenger {
 public:
  explicit BusyUntilMessage(Messenger& messages) : messages_(messages) { SetBusyCursor(true); }
  ~BusyUntilMessage() override { Normal(); }
  void Warning(const std::string& text) override {
    Normal();
    messages_.Warning(text);
  }
  void Error(const std::string& text) override {
    Normal();
    messages_.Error(text);
  }
  bool Ask(const std::string& text) override {
    Normal();
    return messages_.Ask(text);
  }

 private:
  // Releases the busy pointer once: after a message the destructor finds busy_ false and does
  // nothing. The pointer stays normal for the rest of the work.
  void Normal() {
    if (busy_) SetBusyCursor(false);
    busy_ = false;
  }
  Messenger& messages_;
  bool busy_ = true;
};

}  // namespace

PreviewPane::PreviewPane(ChartSession& session, StitchTextures& textures, ButtonFaces& faces,
                         const HoverWatch& watch)
    : session_(session), textures_(textures) {
  setObjectName(QStringLiteral("P_Preview"));
  setMinimumWidth(260);
  QVBoxLayout* layout = Column(this);

  QWidget* header = MakePanel("Panel10", this);
  header->setFixedHeight(33);
  QHBoxLayout* headerLayout = Row(header, 4, 4);
  cbPreview_ = MakeList("CB_Preview", PreviewZoomItems(), 3, header);
  headerLayout->addWidget(cbPreview_);
  im06_ = new SkinnedButton(faces, 6, header);
  im19_ = new SkinnedButton(faces, 19, header);
  headerLayout->addWidget(im06_);
  headerLayout->addWidget(im19_);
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
  pbPreview_ = new PreviewBox(session_.Model(), textures_, body);
  pbPreview_->setObjectName(QStringLiteral("SB_Preview"));
  pbPreview_->viewport()->setObjectName(QStringLiteral("PB_Preview"));
  bodyLayout->addWidget(pbPreview_, 1);

  panelTrackBarW_ = MakePanel("PanelTrackBarW", body);
  panelTrackBarW_->setFixedWidth(36);
  // A child widget does not fill its own background by default, so without this the red would not
  // show.
  panelTrackBarW_->setAutoFillBackground(true);
  QPalette red = panelTrackBarW_->palette();
  red.setColor(QPalette::Window, kAttentionRed);
  panelTrackBarW_->setPalette(red);
  trackBarW_ = new QSlider(Qt::Vertical, panelTrackBarW_);
  trackBarW_->setObjectName(QStringLiteral("TrackBarW"));
  trackBarW_->setRange(kMinStitchThickness, kMaxStitchThickness);
  // Set before the signals are connected, so the default value does not count as a move and the
  // panel stays red.
  trackBarW_->setValue(kDefaultStitchThickness);
  trackBarW_->setTickPosition(QSlider::TicksBothSides);
  // 0 at the top, thicker stitches further down; a press beside the handle moves it by 2.
  trackBarW_->setInvertedAppearance(true);
  // Turns the wheel and the keys along with the picture: Page Up then moves the handle up, to a
  // smaller value.
  trackBarW_->setInvertedControls(true);
  trackBarW_->setPageStep(2);
  Row(panelTrackBarW_, 2)->addWidget(trackBarW_);
  bodyLayout->addWidget(panelTrackBarW_);
  layout->addWidget(body, 1);

  formPreview_ =
      new TFormPreview(session_.Model(), textures_, session_.Settings().KoeffWHCells, this);

  // Every move blanks the read-out first; over the paint box it then shows the cell.
  watch(pbPreview_->viewport(), true);
  connect(pbPreview_, &PaintBoxView::PointerOverBox, this, [this](QPoint at) {
    const ChartModel& model = session_.Model();
    if (const auto readOut =
            ReadOutAt(at.x(), at.y(), PreviewCellSize(), model.ChartWidth, model.ChartHeight))
      emit ReadOut(QString::fromStdString(readOut->column), QString::fromStdString(readOut->row));
  });
  watch(header, true);
  for (const char* name : {"Label4", "Label6", "Label8", "LabelListW", "LabelListH"})
    watch(header->findChild<QLabel*>(QString::fromLatin1(name)), true);

  connect(cbPreview_, &QComboBox::currentIndexChanged, this, [this] { UpdatePreviewZoom(true); });
  connect(trackBarW_, &QSlider::valueChanged, this, &PreviewPane::TrackBarWChange);
  connect(pbPreview_, &PreviewBox::pressed, this, [this](QPoint at) {
    // At 10 pixels a cell, a press at (37, 52) gives cell (3, 5). A cell size of 0 would divide by
    // zero, and -3 / 10 truncates to 0, so a press left of or above the picture would pick the
    // first column or row.
    const int ps = pbPreview_->CellPixels();
    if (ps > 0 && at.x() >= 0 && at.y() >= 0) session_.SelectPaleteOfCell(at.x() / ps, at.y() / ps);
  });
  connect(pbPreview_, &PreviewBox::doubleClicked, this, &PreviewPane::ReplaceColorRequested);
  connect(im06_, &SkinnedButton::clicked, this, &PreviewPane::Im06Click);
  connect(im19_, &SkinnedButton::clicked, this, &PreviewPane::Im19Click);
  // Comes last because ChartChanged uses the boxes, the labels and the slider made above.
  session_.AddObserver(*this);
}

void PreviewPane::ChartChanged(ChartChanges changes) {
  if (changes.Has(ChartChange::Picture)) {
    pbPreview_->ScrollToOrigin();
  }
  // A build, a recalculation and a colour replacement remake the tiles they touch; remaking
  // all of them costs well under a millisecond.
  if (changes.Has(ChartChange::Palete))
    MakeStitchTextures(textures_, session_.Model().PaleteItems, StitchThickness());
  // The finished size depends on the chart's cell counts and on Krest_mm, the zoom on
  // KoeffWHCells, so either change redoes both.
  if (changes.Has(ChartChange::Cells) || changes.Has(ChartChange::Settings)) {
    ShowFinishedSize();
    formPreview_->SetKoeffWHCells(session_.Settings().KoeffWHCells);
    UpdatePreviewZoom(false);
  }
  // update() only queues a paint, so the boxes draw after the tiles and the cell size have been
  // brought up to date.
  if (changes.Has(ChartChange::Palete) || changes.Has(ChartChange::Cells)) {
    pbPreview_->viewport()->update();
    formPreview_->Box()->viewport()->update();
  }
}

void PreviewPane::UpdatePreviewZoom(bool warn) {
  const ChartModel& model = session_.Model();
  // Without a picture the cell size stays as it was; CheckChartLoaded is called here just for its
  // message.
  if (model.WorkPicture.Empty()) {
    if (warn) CheckChartLoaded(model, UserMessenger());
    return;
  }
  pbPreview_->SetCellPixels(
      CellPixelsForZoom(ZoomPercentOfText(cbPreview_->currentText().toStdString()),
                        session_.Settings().KoeffWHCells));
}

int PreviewPane::PreviewCellSize() const { return pbPreview_->CellPixels(); }

void PreviewPane::SetBareTopLeft(bool bare) {
  // Kept here as well because the export takes the flag from the pane, not from a box.
  bareTopLeft_ = bare;
  pbPreview_->SetBareTopLeft(bare);
  formPreview_->SetBareTopLeft(bare);
}

int PreviewPane::StitchThickness() const { return trackBarW_->value(); }

void PreviewPane::TrackBarWChange() {
  // The separate window is not repainted here: Im19Click runs it with exec, which holds the slider
  // out of reach while it is open.
  MakeStitchTextures(textures_, session_.Model().PaleteItems, StitchThickness());
  pbPreview_->viewport()->update();
  if (!TrackBarWMoved()) SetTrackBarWMoved(true);
}

void PreviewPane::Im19Click() {
  im19_->ButtonRelease();
  formPreview_->SetKoeffWHCells(session_.Settings().KoeffWHCells);
  formPreview_->UpdatePreview2Zoom();
  formPreview_->exec();
}

void PreviewPane::Im06Click() {
  im06_->ButtonRelease();
  if (!CheckChartLoaded(session_.Model(), UserMessenger())) return;
  // Made afresh each time and gone before the file is written.
  QStringList chosen;
  {
    QFileDialog dialog(this, QStringLiteral("Экспорт рисунка"));
    SetUpPictureSaveDialog(dialog, "SavePictureDialog1", {QStringLiteral("Bitmaps (*.bmp *.BMP)")});
    const int slash = int(saveDialogFileName_.lastIndexOf(QLatin1Char('/')));
    // For D:/out/a.bmp the dialog opens in D:/out. Coming after the set-up, this has the last word
    // on the folder; with no earlier name lastIndexOf gives -1 and the folder is left alone.
    if (slash >= 0) dialog.setDirectory(saveDialogFileName_.left(slash));
    if (dialog.exec() != QDialog::Accepted) return;
    chosen = dialog.selectedFiles();
  }
  if (chosen.isEmpty()) return;
  // Remembered before the export, so a declined overwrite or a failed write still leaves the
  // folder for the next dialog and for CollectLayout.
  saveDialogFileName_ = chosen.first();
  ExportPreviewTo(saveDialogFileName_);
}

bool PreviewPane::ExportPreviewTo(const QString& fileName) {
  const std::string path = fileName.toStdString();
  // Asked before the busy pointer is set. A declined overwrite returns false just as a failed
  // export does, so the caller cannot tell them apart.
  if (FileExists(path) && !UserMessenger().Ask(MsgReplaceFile(path))) return false;
  BusyUntilMessage messages(UserMessenger());
  return ExportPreview(path, session_.Model(), textures_, PreviewCellSize(), bareTopLeft_,
                       cbPreview_->currentText().toStdString(), messages);
}

void PreviewPane::ShowFinishedSize() {
  const ChartModel& model = session_.Model();
  const double krestMm = session_.Settings().Krest_mm;
  labelListW_->setText(QString::fromStdString(FinishedSizeCmText(model.ChartWidth, krestMm)));
  labelListH_->setText(QString::fromStdString(FinishedSizeCmText(model.ChartHeight, krestMm)));
}

// The state is kept nowhere but in the panel's colour, so this comparison and the colours set in
// SetTrackBarWMoved have to change together.
bool PreviewPane::TrackBarWMoved() const {
  return panelTrackBarW_->palette().color(QPalette::Window) == palette().color(QPalette::Button);
}

void PreviewPane::SetTrackBarWMoved(bool moved) {
  QPalette colours = panelTrackBarW_->palette();
  colours.setColor(QPalette::Window, moved ? palette().color(QPalette::Button) : kAttentionRed);
  panelTrackBarW_->setPalette(colours);
}

void PreviewPane::CollectLayout(MainWindowLayout& main, PreviewLayout& window) const {
  main.CB_Preview = cbPreview_->currentIndex();
  main.TrackBarW = trackBarW_->value();
  main.PanelTrackBarW = TrackBarWMoved();
  // With no name chosen yet, the value already in main is left untouched.
  if (!saveDialogFileName_.isEmpty()) main.SaveDial1 = saveDialogFileName_.toStdString();
  formPreview_->CollectLayout(window);
}

// Loading the layout is no use of the slider, and no change of the zoom by the user.
void PreviewPane::ApplyLayout(const MainWindowLayout& main, const PreviewLayout& window) {
  {
    // Unblocked, the list could warn about a missing chart and the slider would mark itself as
    // moved.
    const QSignalBlocker zoom(cbPreview_);
    const QSignalBlocker slider(trackBarW_);
    cbPreview_->setCurrentIndex(main.CB_Preview);
    trackBarW_->setValue(main.TrackBarW);
  }
  SetTrackBarWMoved(main.PanelTrackBarW);
  saveDialogFileName_ = QString::fromStdString(main.SaveDial1);
  {
    const QSignalBlocker zoom(formPreview_->ZoomList());
    formPreview_->ApplyLayout(window);
  }
  // Does by hand what the blocked signals would have done, with the warning left out.
  MakeStitchTextures(textures_, session_.Model().PaleteItems, StitchThickness());
  UpdatePreviewZoom(false);
}

}  // namespace kanvista
