#pragma once

#include <QWidget>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/message_box_messenger.h"
#include "core/base/chart_settings.h"
#include "core/chart/chart_model.h"
#include "core/chart/chart_session.h"
#include "core/chart/chart_threads.h"
#include "core/chart/picture_intake.h"
#include "core/render/stitch_tiles.h"
#include "core/render/view_toggles.h"
#include "core/threads/thread_matching.h"
#include "gui/button_faces.h"
#include "print/chart_sheet.h"
#include "print/legend.h"
#include "print/page_layout.h"
#include "settings/stored_layout.h"
#include "views/symbol_set.h"

class QFileDialog;
class QLabel;
class QSplitter;

namespace kanvista {

class GridPane;
class PaletePane;
class PicturePane;
class PreviewPane;
class SkinnedButton;
class StatusPanels;
class TFormAbout;
class TFormButtons;
class TFormConvert;
class TFormKalibr;
class TFormNastr;
class TFormPrint;
class TFormRedPalete;
class TFormZ;

// The sizes of the main window and of its three stored panes.
struct MainWindowGeometry {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  int paleteTableHeight = 0;  // P_PaleteTable
  int panel01Height = 0;      // Panel01, the picture and preview panes
  int originalWidth = 0;      // P_Original
};

class SettingsStore;

// What the main window is given when it is made; an empty field takes the program's own: the
// folder beside the executable, the settings file of the user's folders, message boxes.
struct WindowInputs {
  std::string programFolder;  // ends with '/'
  SettingsStore* settingsStore = nullptr;
  Messenger* messenger = nullptr;
};

// The main window: tool bar, picture and preview panes, chart pane, palette pane and
// status bar. It owns the chart model, the settings and the button faces for the run.
class TForm1 : public QWidget, public IntakeHost, public ChartObserver, public BusyIndicator {
  Q_OBJECT

 public:
  using Clock = std::chrono::steady_clock;

  explicit TForm1(const WindowInputs& inputs = {});
  ~TForm1() override;

  // The windows created after this one that the start-up and the buttons use.
  void AttachShellWindows(std::unique_ptr<TFormZ> splash, TFormAbout* about, TFormButtons* buttons);

  // The dialogs the buttons open, created once after this window; any may be missing.
  struct Dialogs {
    TFormKalibr* kalibr = nullptr;
    TFormRedPalete* redPalete = nullptr;
    TFormNastr* nastr = nullptr;
    TFormConvert* convert = nullptr;
    TFormPrint* print = nullptr;
  };
  void AttachDialogs(const Dialogs& dialogs);

  // The first showing: splash, faces, caption, catalogue, settings, toggle check, the
  // splash wait, then the first task (the open dialog or the calibration wizard). The
  // window itself is shown after it returns.
  void FormShow();

  // A later start asked for this copy: restore and raise what it shows.
  void HandOverRequested();

  ChartModel& Model() { return model_; }
  ChartSession& Session() { return session_; }
  ChartSettings& Settings() { return settings_; }
  PageLayout& PrintLayoutState() { return pageLayout_; }
  // ChartSheetPicture and LegendPicture, re-recorded by every export and print job.
  ChartSheet& ChartSheetPicture() { return chartSheet_; }
  Legend& LegendPicture() { return legend_; }
  // Where the program's messages go: message boxes, or what a test puts in (nullptr puts
  // the message boxes back). The dialogs are given it when they are created.
  Messenger& UserMessenger() { return *messenger_; }
  void SetMessenger(Messenger* messenger);
  ButtonFaces& Faces() { return faces_; }
  const SymbolSet& Symbols() const { return symbols_; }
  const StitchTextures& Tiles() const { return stitchTextures_; }
  PreviewPane* Preview() const { return previewPane_; }
  PaletePane* Palete() const { return paletePane_; }
  Clock::time_point StartTime() const { return startTime_; }
  void SetSplashMinimum(std::chrono::milliseconds minimum) { splashMinimum_ = minimum; }
  bool SplashShown() const { return splash_ != nullptr; }

  SkinnedButton* Button(const QString& name) const;
  // Im10 .. Im15 in that order.
  const std::array<SkinnedButton*, 6>& ViewToggles() const;
  // When all six toggles are off, switches all six on.
  void EnsureViewTogglesOn();
  // What the six toggles show now.
  kanvista::ViewToggles CurrentViewToggles() const;

  bool ImageStrVisible() const;
  void SetImageStrVisible(bool visible);

  // Dialog file names kept from run to run (OpenDial1, SaveDial3).
  QString openDialogFileName;
  QString saveDialogFileName;

  MainWindowGeometry CurrentLayout() const;
  void ApplyLayout(const MainWindowGeometry& layout);

  // What the settings store keeps of the windows: the state of those that exist, and for the
  // others what the last load gave them.
  StoredLayout CollectStoredLayout() const;
  void ApplyStoredLayout(const StoredLayout& layout);
  // The thread brand of CB_VidNitka and the exclusion option of Im15.
  MatchOptions CurrentMatchOptions() const;

  // IntakeHost
  std::optional<std::string> ChoosePictureToOpen() override;
  std::optional<std::string> ChoosePictureToSave() override;
  std::optional<Raster> ReduceColors(const Raster& source) override;

  // ChartObserver: the status bar; the panes observe the chart themselves.
  void ChartChanged(ChartChanges changes) override;
  // BusyIndicator
  void SetBusy(bool busy) override;

  // A new picture became WorkPicture: what every pane and the status bar show of that.
  void PictureReplaced();

 protected:
  // Start-up and closing steps that other parts of the program fill in.
  virtual void LoadColorTable();
  virtual void SaveColorTable();
  virtual void LoadSettings();
  virtual void SaveSettings();
  virtual void ShowCalibrationWizard();
  virtual void ShowCatalogueEditor();
  virtual void ShowSettingsDialog();

  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  QWidget* BuildToolBar();
  SkinnedButton* MakeButton(int number, QWidget* parent);
  void CreateFileDialogs();
  // Pointer moves over these reset the hovers; the pane surroundings also blank the
  // pointer read-out.
  void ResetHoversOver(QWidget* surface, bool blanksReadOut);
  void WireButtons();
  void PlaceAboutButton();
  void ApplyPaneSizes();
  void HoverWatchTick();
  void WaitForSplash();
  void HideSplash();
  void FormClose();
  void ShowStatus(ChartChanges changes);
  void MatchingOptionsChanged();

  void Im01Click();
  void Im02Click();
  void Im03Click();
  void Im04Click();
  void Im05Click();
  void Im08Click();
  void Im09Click();

  ChartModel model_;
  ChartSettings settings_;
  ChartSession session_{model_, settings_, this};
  ButtonFaces faces_;
  SymbolSet symbols_;
  StitchTextures stitchTextures_;
  MessageBoxMessenger messageBoxes_{this};
  Messenger* messenger_ = &messageBoxes_;
  SettingsStore* settingsStore_ = nullptr;
  StoredLayout storedLayout_;
  Clock::time_point startTime_;
  std::chrono::milliseconds splashMinimum_{4000};

  std::unique_ptr<TFormZ> splash_;
  TFormAbout* formAbout_ = nullptr;
  TFormButtons* formButtons_ = nullptr;
  TFormKalibr* formKalibr_ = nullptr;
  TFormRedPalete* formRedPalete_ = nullptr;
  TFormNastr* formNastr_ = nullptr;
  TFormConvert* formConvert_ = nullptr;
  TFormPrint* formPrint_ = nullptr;
  // The print-layout state: cell size, margins, pages, output resolution.
  PageLayout pageLayout_;
  ChartSheet chartSheet_;
  Legend legend_;
  bool closed_ = false;
  std::optional<MainWindowGeometry> pendingPanes_;

  QWidget* panel6_ = nullptr;
  QLabel* imageStr_ = nullptr;
  SkinnedButton* im09_ = nullptr;
  QSplitter* splitter1_ = nullptr;
  QSplitter* splitter2_ = nullptr;
  QSplitter* splitter3_ = nullptr;
  PicturePane* picturePane_ = nullptr;
  PreviewPane* previewPane_ = nullptr;
  GridPane* gridPane_ = nullptr;
  PaletePane* paletePane_ = nullptr;
  StatusPanels* statusBar1_ = nullptr;
  QFileDialog* openPictureDialog1_ = nullptr;
};

// The filters of the picture dialogs, as "description|patterns" pairs.
inline constexpr const char* kOpenPictureFilter =
    "All (*.gif,*.bmp,*.jpg,*.jpeg)|*.gif;*.bmp;*.jpg;*.jpeg;|GIF (*.gif)|*.gif|Bitmaps "
    "(*.bmp)|*.bmp|JPEG Image File (*.jpg,*.jpeg)|*.jpg;*.jpeg;";
inline constexpr const char* kSavePictureFilter = "Bitmaps (*.bmp)|*.bmp";

}  // namespace kanvista
