/*
 * Runs the chart pane: it lays out the tool bar and grid, follows changes of the chart session,
 * and handles zoom, view toggles and export. The zoom list and the settings' factor give the cell
 * size, which is kept in the grid view and read back from there for read-outs and export. The
 * toggle buttons themselves hold the view state, which Toggles gathers whenever the grid or an
 * export needs it. Two timers drive the blinking zoom panel and the hidden animation.
 */
#include "views/grid_pane.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include "core/base/atomic_file.h"
#include "core/base/messenger.h"
#include "core/render/cell_geometry.h"
#include "gui/busy_cursor.h"
#include "gui/save_dialog.h"
#include "gui/skinned_button.h"
#include "views/chart_export.h"
#include "views/grid_view.h"

namespace kanvista {
namespace {

// The stored values SB1 .. SB6 as fields of the layout.
std::array<std::int32_t*, kViewToggleCount> StoredStates(MainWindowLayout& main) {
  // The pointers lead into the caller's layout, so writing through them changes it, and they are
  // valid only as long as it lives.
  return {&main.SB1, &main.SB2, &main.SB3, &main.SB4, &main.SB5, &main.SB6};
}

// PanelErrorZoom's own colour, the main window's background.
const QColor kZoomPanelColor(236, 233, 216);

bool ChartLoaded(const ChartModel& model) {
  return !model.WorkPicture.Empty() && model.ChartWidth > 0 && model.ChartHeight > 0;
}

}  // namespace

GridPane::GridPane(ChartSession& session, const SymbolSet& symbols, MessengerSource messenger,
                   ButtonFaces& faces, const HoverWatch& watch)
    : session_(session), symbols_(symbols), messenger_(std::move(messenger)) {
  setObjectName(QStringLiteral("P_Setka"));
  setMinimumHeight(150);
  QVBoxLayout* layout = Column(this);

  QWidget* toolBar = MakePanel("Panel11", this);
  toolBar->setFixedHeight(40);
  QHBoxLayout* bar = Row(toolBar, 4, 2);
  panelErrorZoom_ = MakePanel("PanelErrorZoom", toolBar);
  // Without this the panel would not paint the palette colour that SetZoomPanelRed sets.
  panelErrorZoom_->setAutoFillBackground(true);
  SetZoomPanelRed(false);
  cbSetka_ = MakeList("CB_Setka",
                      {QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%"),
                       QStringLiteral("300%"), QStringLiteral("500%"), QStringLiteral("1000%")},
                      2, panelErrorZoom_);
  Row(panelErrorZoom_, 3)->addWidget(cbSetka_);
  panelErrorZoom_->setFixedHeight(31);
  bar->addWidget(panelErrorZoom_);
  im07_ = new SkinnedButton(faces, 7, toolBar);
  bar->addWidget(im07_);
  bar->addWidget(new SkinnedButton(faces, 8, toolBar));
  // Left to right: Im13, Im12, Im14, a separator, Im10, Im11, a separator, Im15.
  const auto add = [&](int index) {
    // The slot follows the button number, not the place on the bar: add(3) creates button 13 first
    // from the left but stores it in slot 3. Code that walks the array relies on this.
    toggles_[std::size_t(index)] = new SkinnedButton(faces, 10 + index, toolBar);
    bar->addWidget(toggles_[std::size_t(index)]);
  };
  add(3);
  add(2);
  add(4);
  bar->addWidget(MakeSeparator(toolBar));
  add(0);
  add(1);
  bar->addWidget(MakeSeparator(toolBar));
  add(5);
  bar->addStretch(1);
  for (SkinnedButton* toggle : toggles_) {
    toggle->SetTag(kButtonOn);
    // The toggle switched its state when the mouse went down.
    connect(toggle, &SkinnedButton::clicked, this, [this, toggle] { ToggleClicked(toggle); });
  }
  connect(im07_, &SkinnedButton::clicked, this, &GridPane::Im07Click);
  // A choice from the list, not a change made by the program.
  connect(cbSetka_, &QComboBox::activated, this, [this] { UpdateGridZoom(); });
  layout->addWidget(toolBar);

  // The grid gets a function rather than a copy of the toggles, so it can ask for their current
  // state.
  sbSetka_ = new GridView(
      session_.Model(), symbols_, [this] { return Toggles(); }, this);
  layout->addWidget(sbSetka_, 1);
  connect(sbSetka_, &PaintBoxView::PointerOverBox, this, [this](QPoint at) {
    const ChartModel& model = session_.Model();
    // When there is no read-out for the position, no signal is sent.
    if (const auto readOut =
            ReadOutAt(at.x(), at.y(), GridCellSize(), model.ChartWidth, model.ChartHeight))
      emit ReadOut(QString::fromStdString(readOut->column), QString::fromStdString(readOut->row));
  });

  timerErrorZoom_ = new QTimer(this);
  timerErrorZoom_->setInterval(500);
  connect(timerErrorZoom_, &QTimer::timeout, this, &GridPane::TimerErrorZoomTick);
  timer1_ = new QTimer(this);
  timer1_->setInterval(50);
  connect(timer1_, &QTimer::timeout, this, &GridPane::Timer1Tick);

  watch(toolBar, true);
  watch(sbSetka_->viewport(), true);
  // Registered last, because ChartChanged uses the grid and the zoom list, which must exist by
  // then.
  session_.AddObserver(*this);
}

GridPane::~GridPane() = default;

int GridPane::GridCellSize() const { return sbSetka_->GridCellSize(); }

void GridPane::ChartChanged(ChartChanges changes) {
  if (changes.Has(ChartChange::Picture)) sbSetka_->ScrollToOrigin();
  // A new chart (BuildChart) takes the zoom; other steps leave the grid as it is.
  if ((changes.Has(ChartChange::Cells) || changes.Has(ChartChange::Palete)) &&
      ChartLoaded(session_.Model()))
    UpdateGridZoom();
  // Runs with or without a loaded chart. A change of size alone repaints here without taking the
  // zoom again.
  if (changes.Has(ChartChange::Cells) || changes.Has(ChartChange::Palete) ||
      changes.Has(ChartChange::Size))
    sbSetka_->viewport()->update();
}

void GridPane::UpdateGridZoom() {
  const ChartModel& model = session_.Model();
  if (!CheckChartLoaded(model, messenger_())) return;
  // The factor is fetched from the settings on each call, so a changed setting takes effect the
  // next time the zoom is applied.
  const int percent = ZoomPercentOfText(cbSetka_->currentText().toStdString());
  sbSetka_->SetGridCellSize(CellPixelsForZoom(percent, session_.Settings().KoeffWHCells));
}

// With no chart loaded UpdateGridZoom warns, yet the steps after it still run. The check for all
// toggles off comes last, once the listeners have been told of the new state.
void GridPane::ToggleClicked(SkinnedButton* toggle) {
  toggle->ButtonRelease();
  UpdateGridZoom();
  sbSetka_->viewport()->update();
  if (toggle == toggles_[std::size_t(ButtonIndexOf(ViewToggle::BareTopLeft))])
    emit BareTopLeftToggled();
  emit TogglesChanged();
  CheckViewToggles();
}

void GridPane::CheckViewToggles() {
  for (const SkinnedButton* toggle : toggles_)
    if (toggle->Tag() != kButtonNormal) return;
  messenger_().Warning(kMsgAllTogglesOff);
}

ViewToggles GridPane::Toggles() const {
  ViewToggles toggles;
  for (int i = 0; i < kViewToggleCount; ++i)
    toggles.Set(kViewTogglesByButton[std::size_t(i)], toggles_[std::size_t(i)]->IsOn());
  return toggles;
}

// One toggle that is on is enough to leave the others alone. No signal is emitted, so listeners do
// not hear of the change from here.
void GridPane::EnsureTogglesOn() {
  for (const SkinnedButton* toggle : toggles_)
    if (toggle->IsOn()) return;
  for (SkinnedButton* toggle : toggles_) toggle->SetTag(kButtonOn);
}

void GridPane::CollectLayout(MainWindowLayout& main) const {
  main.CB_Setka = cbSetka_->currentIndex();
  // An empty name leaves the layout's previous SaveDial2 in place.
  if (!exportFileName.isEmpty()) main.SaveDial2 = exportFileName.toStdString();
  const auto states = StoredStates(main);
  // Stored values and buttons are ordered differently, so position i is first mapped to its toggle
  // and then to that toggle's slot. ApplyLayout must use the same mapping, or states would move
  // between buttons.
  for (std::size_t i = 0; i < states.size(); ++i)
    *states[i] = toggles_[std::size_t(ButtonIndexOf(kViewTogglesByStoredValue[i]))]->Tag();
}

void GridPane::ApplyLayout(const MainWindowLayout& main) {
  // The list is connected through activated, which a change by the program does not emit. The grid
  // keeps its old cell size until UpdateGridZoom is called.
  cbSetka_->setCurrentIndex(main.CB_Setka);
  exportFileName = QString::fromStdString(main.SaveDial2);
  // StoredStates needs a layout it may write to, so the constant one is copied; the copy is only
  // read.
  MainWindowLayout copy = main;
  const auto states = StoredStates(copy);
  for (std::size_t i = 0; i < states.size(); ++i)
    toggles_[std::size_t(ButtonIndexOf(kViewTogglesByStoredValue[i]))]->SetTag(*states[i]);
}

// --- Export ------------------------------------------------------------------------

QString GridPane::ChooseExportFile() {
  if (chooseExportFile_) return chooseExportFile_();
  // Made afresh each time and gone before the chart is written.
  QFileDialog dialog(window(), QStringLiteral("Экспорт рисунка"));
  SetUpPictureSaveDialog(dialog, "SavePictureDialog2", {QStringLiteral("Bitmaps (*.bmp)")});
  const QFileInfo last(exportFileName);
  // A remembered folder is opened with no file selected; a remembered file such as
  // D:/work/rose.bmp opens D:/work with rose.bmp selected.
  if (last.isDir()) {
    dialog.setDirectory(exportFileName);
  } else {
    dialog.setDirectory(last.absolutePath());
    dialog.selectFile(last.fileName());
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return {};
  return chosen.first();
}

void GridPane::Im07Click() {
  im07_->ButtonRelease();
  const ChartModel& model = session_.Model();
  Messenger& messenger = messenger_();
  if (!CheckChartLoaded(model, messenger)) return;
  const QString fileName = ChooseExportFile();
  if (fileName.isEmpty()) return;
  // Remembered before the overwrite question, so the next dialog starts from this name even if the
  // user answers no.
  exportFileName = fileName;
  const std::string path = fileName.toStdString();
  if (FileExists(path) && !messenger.Ask(OverwriteQuestion(path))) return;
  // WriteChartRaster fails on a cell size of zero or less, so a zoom that was never applied is
  // applied now.
  if (GridCellSize() <= 0) UpdateGridZoom();
  ChartExportResult result;
  {
    // The inner block ends the busy cursor before a message opens.
    BusyCursor busy;
    result = WriteChartRaster(path, model, Toggles(), symbols_, GridCellSize());
  }
  if (result == ChartExportResult::TooLarge) {
    // The flag and the timer must be set before the warning, which stays open while the timer
    // ticks. Clearing the flag afterwards does not restore the colour itself: the next tick does
    // that and stops the timer.
    zoomError_ = true;
    timerErrorZoom_->start();
    const int cs = GridCellSize();
    messenger.Warning(ChartTooLargeMessage(cbSetka_->currentText().toStdString(),
                                           model.ChartWidth * cs + 1, model.ChartHeight * cs + 1));
    zoomError_ = false;
  } else if (result == ChartExportResult::Failed) {
    messenger.Error(kMsgExportFailed);
  }
}

void GridPane::SetZoomPanelRed(bool red) {
  QPalette palette = panelErrorZoom_->palette();
  palette.setColor(QPalette::Window, red ? QColor(255, 0, 0) : kZoomPanelColor);
  panelErrorZoom_->setPalette(palette);
}

void GridPane::TimerErrorZoomTick() {
  if (!zoomError_) {
    SetZoomPanelRed(false);
    timerErrorZoom_->stop();
    return;
  }
  // Starting from 0, the first tick gives 1 and the normal colour, the second gives 0 and red, so
  // red shows for every other 500 ms. The counter is not reset between warnings, so a later blink
  // may begin with red.
  blinkCounter_ = blinkCounter_ == 0 ? 1 : 0;
  SetZoomPanelRed(blinkCounter_ == 0);
}

// --- Hidden animation --------------------------------------------------------------

void GridPane::StartAnimation() {
  sbSetka_->ScrollToOrigin();
  timer1_->start();
}

void GridPane::Timer1Tick() {
  // Set by the first tick rather than by StartAnimation, so the animation counts as running only
  // 50 ms after the start.
  animationRunning_ = true;
  sbSetka_->DrawAnimationSquares(animationStep_);
  // The very first tick draws step 0; after that the steps cycle from 1 to 15, about 750 ms a
  // round. Stopping keeps the step, so a restart continues from it.
  ++animationStep_;
  if (animationStep_ > 15) animationStep_ = 1;
}

void GridPane::WatchAnimationLabels(QWidget* start, QWidget* stop) {
  animationStart_ = start;
  animationStop_ = stop;
  for (QWidget* label : {start, stop})
    if (label) label->installEventFilter(this);
}

bool GridPane::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == animationStart_) StartAnimation();
    if (watched == animationStop_) StopAnimation();
  }
  // The release is passed on, so the label still receives its own click.
  return QWidget::eventFilter(watched, event);
}

void GridPane::StopAnimation() {
  if (!animationRunning_) {
    animationRunning_ = true;
    return;
  }
  animationRunning_ = false;
  timer1_->stop();
  sbSetka_->ClearAnimationSquares();
}

}  // namespace kanvista
