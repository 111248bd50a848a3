#include "app/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QCursor>
#include <QEventLoop>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>

#include "app/app_version.h"
#include "app/file_dialog_filter.h"
#include "app/form_about.h"
#include "app/form_buttons.h"
#include "app/form_z.h"
#include "app/resources.h"
#include "app/window_front.h"
#include "core/base/program_folder.h"
#include "core/chart/chart_threads.h"
#include "core/threads/color_table_file.h"
#include "dialogs/form_convert.h"
#include "dialogs/form_kalibr.h"
#include "dialogs/form_nastr.h"
#include "dialogs/form_red_palete.h"
#include "dialogs/window_placement.h"
#include "gui/busy_cursor.h"
#include "gui/qt_text_measurer.h"
#include "gui/save_dialog.h"
#include "gui/skinned_button.h"
#include "gui/status_panels.h"
#include "print/form_print.h"
#include "views/form_preview.h"
#include "views/grid_pane.h"
#include "views/grid_view.h"
#include "views/paint_box_presses.h"
#include "views/palete_pane.h"
#include "views/picture_pane.h"
#include "views/picture_view.h"
#include "views/preview_box.h"
#include "views/preview_pane.h"

namespace kanvista {
namespace {

// Russian number formats everywhere (a decimal comma), without the thousands separator
// that the Russian locale would otherwise put into every integer.
void UseRussianNumbers() {
  QLocale russian(QLocale::Russian, QLocale::Russia);
  russian.setNumberOptions(QLocale::OmitGroupSeparator);
  QLocale::setDefault(russian);
}

QString FolderOf(const QString& fileName) {
  const int slash = int(fileName.lastIndexOf(QLatin1Char('/')));
  return slash < 0 ? QString() : fileName.left(slash);
}

}  // namespace

// Creation: the process-wide state is prepared before any other window exists. The
// keyboard layout is left to the desktop and fonts are Unicode, so neither is touched.
TForm1::TForm1(const WindowInputs& inputs)
    : QWidget(nullptr), settingsStore_(inputs.settingsStore) {
  InitResources();
  UseRussianNumbers();
  model_.ProgramFolder =
      inputs.programFolder.empty()
          ? FindProgramFolder(QCoreApplication::applicationDirPath().toStdString())
          : inputs.programFolder;
  SetMessenger(inputs.messenger);
  startTime_ = Clock::now();
  model_.WorkPicture = Raster();
  // The strands and the tolerance stay 0 until the settings are loaded.
  const ChartSettings firstRun = FirstRunSettings();
  settings_.KoeffWHCells = firstRun.KoeffWHCells;
  settings_.Krest_mm = firstRun.Krest_mm;
  {
    QtTextMeasurer measurer;
    LoadSymbolSet(symbols_, model_.ProgramFolder, measurer);
  }
  // The 256 stitch tiles are made blank with the window (stitchTextures_).

  const QString folder = QString::fromStdString(model_.ProgramFolder);
  openDialogFileName = folder + QStringLiteral("Images/.");
  saveDialogFileName = folder + QStringLiteral("Export/.");
  // The file names of the dialogs that later windows own start where the store's defaults do.
  const std::string exportFolder = model_.ProgramFolder + "Export/.";
  storedLayout_.ColorTable.SaveDial1 = exportFolder;
  storedLayout_.ColorTable.SaveDial2 = exportFolder;
  storedLayout_.FormPrint.SavePictureDialog1 = exportFolder;

  BuildLayout();
  WireButtons();
  session_.AddObserver(*this);
  setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
}

// The buttons unregister from faces_ as they go, so they must go before the members do.
TForm1::~TForm1() { qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly)); }

void TForm1::AttachShellWindows(std::unique_ptr<TFormZ> splash, TFormAbout* about,
                                TFormButtons* buttons) {
  splash_ = std::move(splash);
  formAbout_ = about;
  formButtons_ = buttons;
  if (formButtons_) formButtons_->SetHoverWatch([this] { HoverWatchTick(); });
}

void TForm1::AttachDialogs(const Dialogs& dialogs) {
  formKalibr_ = dialogs.kalibr;
  formRedPalete_ = dialogs.redPalete;
  formNastr_ = dialogs.nastr;
  formConvert_ = dialogs.convert;
  formPrint_ = dialogs.print;
  if (formKalibr_) {
    formKalibr_->SetFormNastr(formNastr_);
    formKalibr_->SetOpenPicture([this] { OpenPicture(session_, *this, *messenger_); });
  }
  if (formNastr_) formNastr_->SetFormKalibr(formKalibr_);
  if (formRedPalete_) formRedPalete_->SetMatchThreads([this] { session_.MatchThreads(); });
}

void TForm1::SetMessenger(Messenger* messenger) {
  messenger_ = messenger ? messenger : &messageBoxes_;
}

void TForm1::FormShow() {
  if (splash_) {
    splash_->show();
    splash_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  struct SplashGuard {
    TForm1* form;
    ~SplashGuard() { form->HideSplash(); }
  } guard{this};

  if (formButtons_) BuildButtonFaces(faces_, formButtons_->Strips());
  setWindowTitle(QStringLiteral("Kanvista ") + QLatin1String(kVersionText));
  LoadColorTable();
  LoadSettings();
  EnsureViewTogglesOn();
  session_.SetMatching(CurrentMatchOptions());
  PlaceAboutButton();
  WaitForSplash();
  HideSplash();

  if (!settings_.LastFileName.empty())
    OpenPicture(session_, *this, *messenger_);
  else
    ShowCalibrationWizard();
}

void TForm1::WaitForSplash() {
  // The splash keeps painting while it waits; nothing the user does is taken meanwhile.
  for (;;) {
    const auto elapsed = Clock::now() - startTime_;
    if (elapsed > splashMinimum_) return;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(splashMinimum_ - elapsed);
    QEventLoop loop;
    QTimer::singleShot(int(left.count()) + 1, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
}

void TForm1::HideSplash() {
  if (!splash_) return;
  splash_->hide();
  splash_.reset();
}

void TForm1::HandOverRequested() {
  if (isMinimized()) showNormal();
  if (isVisible()) BringToFront(this);
  // A dialog open on top (the first task, or any modal one) comes forward over it.
  QWidget* front = QApplication::activeModalWidget();
  if (!front && splash_ && splash_->isVisible()) front = splash_.get();
  if (front) BringToFront(front);
}

// --- Catalogue and dialogs ---------------------------------------------------------

// The editor's table is set up from a catalogue that was read whole; after a failure it keeps
// its empty row.
void TForm1::LoadColorTable() {
  if (kanvista::LoadColorTable(model_, *messenger_) == ColorTableStatus::Loaded && formRedPalete_)
    formRedPalete_->FillColorTableGrid();
}

void TForm1::SaveColorTable() { kanvista::SaveColorTable(model_, *messenger_); }

void TForm1::ShowCalibrationWizard() {
  if (formKalibr_) formKalibr_->exec();
}

// Closing the editor matches the threads again (its SetMatchThreads).
void TForm1::ShowCatalogueEditor() {
  if (formRedPalete_) formRedPalete_->exec();
}

// "OK" recalculates the chart itself.
void TForm1::ShowSettingsDialog() {
  if (formNastr_) formNastr_->exec();
}

// --- Buttons ------------------------------------------------------------------------

SkinnedButton* TForm1::Button(const QString& name) const { return findChild<SkinnedButton*>(name); }

void TForm1::WireButtons() {
  const auto wire = [this](const char* name, void (TForm1::*handler)()) {
    connect(Button(QString::fromLatin1(name)), &SkinnedButton::clicked, this, handler);
  };
  wire("Im01", &TForm1::Im01Click);
  wire("Im02", &TForm1::Im02Click);
  wire("Im03", &TForm1::Im03Click);
  wire("Im04", &TForm1::Im04Click);
  wire("Im05", &TForm1::Im05Click);
  wire("Im08", &TForm1::Im08Click);
  wire("Im09", &TForm1::Im09Click);
  connect(gridPane_, &GridPane::TogglesChanged, this, &TForm1::MatchingOptionsChanged);
  connect(paletePane_, &PaletePane::BrandChanged, this, &TForm1::MatchingOptionsChanged);
  // Keys that do what a tool button does, by clicking it, so that a key and a click cannot
  // differ; the buttons' hints stay as they are.
  const struct {
    const char* button;
    QKeySequence key;
  } keys[] = {{"Im01", QKeySequence::Open},
              {"Im02", QKeySequence::Save},
              {"Im08", QKeySequence::Print},
              {"Im09", QKeySequence(Qt::Key_F1)}};
  for (const auto& [name, key] : keys) {
    SkinnedButton* button = Button(QString::fromLatin1(name));
    auto* shortcut = new QShortcut(key, this);
    shortcut->setObjectName(QStringLiteral("Shortcut") + QString::fromLatin1(name));
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, button, &SkinnedButton::clicked);
  }
  // A click on Im15 recomputes the preview zoom (warning when no chart is loaded) and repaints.
  connect(gridPane_, &GridPane::TogglesChanged, this, [this] {
    const bool bare = gridPane_->Toggles().Has(ViewToggle::BareTopLeft);
    if (bare == previewPane_->BareTopLeft()) return;
    previewPane_->SetBareTopLeft(bare);
    previewPane_->UpdatePreviewZoom(true);
  });
  connect(previewPane_, &PreviewPane::ReplaceColorRequested, paletePane_,
          &PaletePane::ReplaceThroughDialog);
  connect(previewPane_->PreviewWindow()->Box(), &PreviewBox::doubleClicked, paletePane_,
          &PaletePane::ReplaceThroughDialog);
  // A press on a grid cell selects its colour; a double click then opens the colour dialog.
  WatchPaintBoxPresses(
      gridPane_->Grid(),
      [this](QPoint at) {
        const int cellPixels = gridPane_->Grid().GridCellSize();
        if (cellPixels > 0) session_.SelectPaleteOfCell(at.x() / cellPixels, at.y() / cellPixels);
      },
      [this] { paletePane_->ReplaceThroughDialog(); });

  const auto readOut = [this](const QString& column, const QString& row) {
    statusBar1_->SetPanelText(0, column);
    statusBar1_->SetPanelText(1, row);
  };
  connect(gridPane_, &GridPane::ReadOut, this, readOut);
  connect(picturePane_, &PicturePane::ReadOut, this, readOut);
  connect(previewPane_, &PreviewPane::ReadOut, this, readOut);
  gridPane_->WatchAnimationLabels(findChild<QWidget*>(QStringLiteral("LabelImageV_H")),
                                  findChild<QWidget*>(QStringLiteral("LabelListH")));
}

void TForm1::Im01Click() {
  Button(QStringLiteral("Im01"))->ButtonRelease();
  OpenPicture(session_, *this, *messenger_);
}

void TForm1::Im02Click() {
  Button(QStringLiteral("Im02"))->ButtonRelease();
  SavePicture(model_, *this, *messenger_);
}

void TForm1::Im03Click() {
  Button(QStringLiteral("Im03"))->ButtonRelease();
  ShowCatalogueEditor();
}

void TForm1::Im04Click() {
  Button(QStringLiteral("Im04"))->ButtonRelease();
  ShowSettingsDialog();
}

void TForm1::Im05Click() {
  Button(QStringLiteral("Im05"))->ButtonRelease();
  ShowCalibrationWizard();
}

void TForm1::Im08Click() {
  Button(QStringLiteral("Im08"))->ButtonRelease();
  if (!CheckChartLoaded(model_, *messenger_)) return;
  if (formPrint_) formPrint_->exec();
}

void TForm1::Im09Click() {
  im09_->ButtonRelease();
  if (formAbout_) formAbout_->exec();
  SetImageStrVisible(false);
}

bool TForm1::ImageStrVisible() const { return !imageStr_->isHidden(); }

void TForm1::SetImageStrVisible(bool visible) { imageStr_->setVisible(visible); }

void TForm1::PlaceAboutButton() {
  im09_->move(width() - 49, 5);
  imageStr_->move(width() - 100, (40 - imageStr_->height()) / 2);
}

void TForm1::HoverWatchTick() {
  const QPoint pointer = QCursor::pos();
  const QRect frame = frameGeometry();
  if (!PointerStrictlyInside(pointer.x(), pointer.y(), frame.left(), frame.top(), frame.width(),
                             frame.height()))
    faces_.ResetButtonHovers();
}

void TForm1::ResetHoversOver(QWidget* surface, bool blanksReadOut) {
  surface->setMouseTracking(true);
  surface->setProperty("kanvistaBlanksReadOut", blanksReadOut);
  surface->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    if (watched->property("kanvistaBlanksReadOut").toBool()) {
      statusBar1_->SetPanelText(0, QStringLiteral(" "));
      statusBar1_->SetPanelText(1, QStringLiteral(" "));
    }
    faces_.ResetButtonHovers();
  }
  return QWidget::eventFilter(watched, event);
}

// --- Layout ------------------------------------------------------------------------

MainWindowGeometry TForm1::CurrentLayout() const {
  MainWindowGeometry layout;
  // Sizes are the outer ones, as positions are the frame's.
  const QRect frame = frameGeometry();
  layout.width = frame.width();
  layout.height = frame.height();
  layout.left = frame.left();
  layout.top = frame.top();
  layout.paleteTableHeight = splitter1_->sizes().value(1);
  layout.panel01Height = splitter3_->sizes().value(0);
  layout.originalWidth = splitter2_->sizes().value(0);
  if (pendingPanes_) {
    layout.paleteTableHeight = pendingPanes_->paleteTableHeight;
    layout.panel01Height = pendingPanes_->panel01Height;
    layout.originalWidth = pendingPanes_->originalWidth;
  }
  return layout;
}

void TForm1::ApplyLayout(const MainWindowGeometry& layout) {
  ResizeOuter(*this, {layout.width, layout.height});
  move(layout.left, layout.top);
  pendingPanes_ = layout;
  if (isVisible()) ApplyPaneSizes();
}

// Splitter sizes are exact only once the window is laid out at its real size.
void TForm1::ApplyPaneSizes() {
  if (!pendingPanes_) return;
  const MainWindowGeometry panes = *pendingPanes_;
  pendingPanes_.reset();
  if (QLayout* top = QWidget::layout()) top->activate();
  const auto split = [](QSplitter* splitter, int first, bool firstFixed) {
    const int total =
        splitter->orientation() == Qt::Vertical ? splitter->height() : splitter->width();
    const int rest = std::max(1, total - splitter->handleWidth() - first);
    splitter->setSizes(firstFixed ? QList<int>{first, rest} : QList<int>{rest, first});
  };
  split(splitter1_, panes.paleteTableHeight, false);
  split(splitter3_, panes.panel01Height, true);
  split(splitter2_, panes.originalWidth, true);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ApplyPaneSizes();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceAboutButton();
}

// --- Picture intake ----------------------------------------------------------------

namespace {

// A name typed and confirmed with Enter can leave the name completer's list open after the
// dialog has gone; the dialogs are kept for the whole run, so it would stay on screen.
int RunFileDialog(QFileDialog* dialog) {
  const int result = dialog->exec();
  for (QCompleter* completer : dialog->findChildren<QCompleter*>())
    if (completer->popup()) completer->popup()->hide();
  return result;
}

}  // namespace

std::optional<std::string> TForm1::ChoosePictureToOpen() {
  CreateFileDialogs();
  openPictureDialog1_->setDirectory(FolderOf(openDialogFileName));
  if (RunFileDialog(openPictureDialog1_) != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = openPictureDialog1_->selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  openDialogFileName = chosen.first();
  return openDialogFileName.toStdString();
}

std::optional<std::string> TForm1::ChoosePictureToSave() {
  // Made afresh each time and gone before the picture is written.
  QFileDialog dialog(this, QStringLiteral("Сохранение рисунка"));
  SetUpPictureSaveDialog(dialog, "SavePictureDialog3",
                         NameFilters(QString::fromUtf8(kSavePictureFilter)));
  dialog.setDirectory(FolderOf(saveDialogFileName));
  if (RunFileDialog(&dialog) != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  saveDialogFileName = chosen.first();
  return saveDialogFileName.toStdString();
}

std::optional<Raster> TForm1::ReduceColors(const Raster& source) {
  if (!formConvert_) return std::nullopt;
  return formConvert_->Run(source);
}

// --- Busy pointer ------------------------------------------------------------------

void TForm1::SetBusy(bool busy) { SetBusyCursor(busy); }

// --- Closing -----------------------------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

void TForm1::FormClose() {
  if (closed_) return;
  closed_ = true;
  FreeButtonFaces(faces_);
  // The chart-sheet and legend pictures are released here once printing has landed.
  model_.WorkPicture = Raster();
  SaveSettings();
  if (model_.ColorTableModified) SaveColorTable();
  FreeSymbolSet(symbols_);
  // The stitch tiles are a few kilobytes and go with the window.
}

}  // namespace kanvista
