#pragma once

#include <QWidget>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/button_faces.h"
#include "app/message_box_messenger.h"
#include "core/chart_build.h"
#include "core/chart_model.h"
#include "core/chart_settings.h"
#include "core/picture_intake.h"

class QComboBox;
class QFileDialog;
class QLabel;
class QScrollArea;
class QSlider;
class QSplitter;
class QTableWidget;

namespace kanvista {

class PictureView;
class SkinnedButton;
class StatusPanels;
class TFormAbout;
class TFormButtons;
class TFormZ;

// The sizes of the main window and of its three stored panes.
struct MainWindowLayout {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  int paleteTableHeight = 0;  // P_PaleteTable
  int panel01Height = 0;      // Panel01, the picture and preview panes
  int originalWidth = 0;      // P_Original
};

// The main window: tool bar, picture and preview panes, chart pane, palette pane and
// status bar. It owns the chart model, the settings and the button faces for the run.
class TForm1 : public QWidget, public IntakeHost, public ChartRefresh {
  Q_OBJECT

 public:
  using Clock = std::chrono::steady_clock;

  TForm1();
  ~TForm1() override;

  // The windows created after this one that the start-up and the buttons use.
  void AttachShellWindows(std::unique_ptr<TFormZ> splash, TFormAbout* about, TFormButtons* buttons);

  // The first showing: splash, faces, caption, catalogue, settings, toggle check, the
  // splash wait, then the first task (the open dialog or the calibration wizard). The
  // window itself is shown after it returns.
  void FormShow();

  // A later start asked for this copy: restore and raise what it shows.
  void HandOverRequested();

  ChartModel& Model() { return model_; }
  ChartSettings& Settings() { return settings_; }
  ButtonFaces& Faces() { return faces_; }
  Clock::time_point StartTime() const { return startTime_; }
  void SetSplashMinimum(std::chrono::milliseconds minimum) { splashMinimum_ = minimum; }
  bool SplashShown() const { return splash_ != nullptr; }

  SkinnedButton* Button(const QString& name) const;
  // Im10 .. Im15 in that order.
  const std::array<SkinnedButton*, 6>& ViewToggles() const { return viewToggles_; }
  // When all six toggles are off, switches all six on.
  void EnsureViewTogglesOn();

  bool ImageStrVisible() const;
  void SetImageStrVisible(bool visible);

  // Dialog file names kept from run to run (OpenDial1, SaveDial3).
  QString openDialogFileName;
  QString saveDialogFileName;

  MainWindowLayout CurrentLayout() const;
  void ApplyLayout(const MainWindowLayout& layout);

  // IntakeHost
  std::optional<std::string> ChoosePictureToOpen() override;
  std::optional<std::string> ChoosePictureToSave() override;
  std::optional<Raster> ReduceColors(const Raster& source) override;
  void PictureReplaced() override;

  // ChartRefresh
  void SetBusy(bool busy) override;
  void MatchThreads() override;
  void ChartBuilt() override;
  void ChartRecalculated() override;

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
  QWidget* BuildOriginalPane();
  QWidget* BuildPreviewPane();
  QWidget* BuildChartPane();
  QWidget* BuildPaletePane();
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

  void Im01Click();
  void Im02Click();
  void Im03Click();
  void Im04Click();
  void Im05Click();
  void Im09Click();

  ChartModel model_;
  ChartSettings settings_;
  ButtonFaces faces_;
  MessageBoxMessenger messenger_{this};
  Clock::time_point startTime_;
  std::chrono::milliseconds splashMinimum_{4000};

  std::unique_ptr<TFormZ> splash_;
  TFormAbout* formAbout_ = nullptr;
  TFormButtons* formButtons_ = nullptr;
  bool closed_ = false;
  std::optional<MainWindowLayout> pendingPanes_;

  std::array<SkinnedButton*, 6> viewToggles_{};
  QWidget* panel6_ = nullptr;
  QLabel* imageStr_ = nullptr;
  SkinnedButton* im09_ = nullptr;
  QSplitter* splitter1_ = nullptr;
  QSplitter* splitter2_ = nullptr;
  QSplitter* splitter3_ = nullptr;
  QScrollArea* sbOriginal_ = nullptr;
  PictureView* pbOriginal_ = nullptr;
  QLabel* labelImageVW_ = nullptr;
  QLabel* labelImageVH_ = nullptr;
  QScrollArea* sbPreview_ = nullptr;
  QScrollArea* sbSetka_ = nullptr;
  QScrollArea* scrollBoxPalete_ = nullptr;
  QTableWidget* sgPaleteTable_ = nullptr;
  QComboBox* cbVidNitka_ = nullptr;
  QLabel* labelPaleteColors_ = nullptr;
  QLabel* imageTekSxCombo_ = nullptr;
  StatusPanels* statusBar1_ = nullptr;
  StatusPanels* statusBarPalete_ = nullptr;
  QFileDialog* openPictureDialog1_ = nullptr;
  QFileDialog* savePictureDialog3_ = nullptr;
};

// The filters of the picture dialogs, as "description|patterns" pairs.
inline constexpr const char* kOpenPictureFilter =
    "All (*.gif,*.bmp,*.jpg,*.jpeg)|*.gif;*.bmp;*.jpg;*.jpeg;|GIF (*.gif)|*.gif|Bitmaps "
    "(*.bmp)|*.bmp|JPEG Image File (*.jpg,*.jpeg)|*.jpg;*.jpeg;";
inline constexpr const char* kSavePictureFilter = "Bitmaps (*.bmp)|*.bmp";

}  // namespace kanvista
