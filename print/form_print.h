#pragma once

#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "core/render/view_toggles.h"
#include "gui/qt_text_measurer.h"
#include "print/page_layout.h"
#include "print/print_jobs.h"
#include "print/printer_device.h"
#include "print/sheet_preview.h"
#include "settings/stored_layout.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kanvista {

class BusyIndicator;
class ButtonFaces;
class ChartSession;
class DialogPrintJobHost;
struct ChartModel;
class Messenger;
class SkinnedButton;
class UpDown;

inline constexpr const char* kMsgPageParamsFailed =
    "Ошибка формирования массива параметров страницы.";

// The legend font of FontDialog1 as the settings keep it.
struct LegendFontSetting {
  std::string name = "Arial";
  std::int32_t points = 12;
  std::int32_t color = 0;  // colour value
  std::int32_t style = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
  bool operator==(const LegendFontSetting&) const = default;
};

// The print dialog "Печать": the printed cell size, the margins, the legend's font and name
// variant, the export resolution and the printer, with a preview of the sheet. Its four job
// buttons run what the main window hands in.
class TFormPrint : public QDialog {
  Q_OBJECT

 public:
  // `toggles` gives the main window's view toggles of the moment.
  TFormPrint(const ChartModel& model, PageLayout& layout, ButtonFaces& faces, Messenger& messenger,
             std::function<ViewToggles()> toggles, QWidget* parent = nullptr);
  ~TFormPrint() override;

  // ExportPicture and PrintPicture; the argument says whether the legend is meant.
  using Job = std::function<void(bool legend)>;
  void SetJobs(Job exportPicture, Job printPicture);
  // The buttons run the export and print jobs on these single instances, with the dialog's
  // own file and print dialogs.
  void UsePrintJobs(ChartSession& session, const SymbolSet& symbols, ChartSheet& sheet,
                    Legend& legend, BusyIndicator* busy);
  // What the jobs read from the dialog when they start.
  PrintJobOptions JobOptions() const;

  // The values Software\Kanvista\FormPrint keeps: taken before a save, applied after a load
  // (the stored printer is selected when it is installed).
  void CollectLayout(PrintLayout& stored) const;
  void ApplyLayout(const PrintLayout& stored);

  // Reads the cell size and margin edits into the layout, writes the read-outs and draws the
  // sheet preview.
  void UpdatePrintLayout();
  // What showing the dialog does: Edit1 and the margin edits from the values in force, then
  // UpdatePrintLayout.
  void FormShow();

  SelectedPrinter& Printer() { return printer_; }
  const LegendFontSetting& LegendFont() const { return legendFont_; }
  bool FirstNameVariant() const;
  // The text of ComboBoxdpi.
  std::string ExportResolutionText() const;
  // The file name SavePictureDialog1 holds.
  const std::string& ExportFileName() const { return exportFileName_; }
  void SetExportFileName(const std::string& fileName) { exportFileName_ = fileName; }
  // The last sheet preview drawn on ImagePr.
  const QImage& SheetPreview() const { return preview_; }
  const SheetPreviewGeometry& SheetPreviewPlacement() const { return placement_; }

  void ButP05Click();  // the legend font
  void ButP06Click();  // the printer set-up
  // The dialogs the buttons open; a test may put its own answers in.
  std::function<bool(LegendFontSetting&)> chooseFont;
  std::function<bool(QPrinter&)> setUpPrinter;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  SkinnedButton* AddButP(const char* name, QWidget* parent, int x, int y);
  void Edit2Edited();
  void ResetHoversOver(QWidget* surface);

  const ChartModel& model_;
  PageLayout& layout_;
  ButtonFaces& faces_;
  Messenger& messenger_;
  std::function<ViewToggles()> toggles_;
  SelectedPrinter printer_;
  QtTextMeasurer measurer_;
  std::unique_ptr<PrintJobContext> jobContext_;
  std::unique_ptr<DialogPrintJobHost> jobHost_;
  Job exportPicture_;
  Job printPicture_;
  LegendFontSetting legendFont_;
  std::string exportFileName_;
  QImage preview_;
  SheetPreviewGeometry placement_;

  QLabel* LabelP1 = nullptr;
  QLabel* LabelP2 = nullptr;
  QLabel* Label11 = nullptr;
  QLabel* ImagePr = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* EditT = nullptr;
  QLineEdit* EditB = nullptr;
  QLineEdit* EditL = nullptr;
  QLineEdit* EditR = nullptr;
  QRadioButton* RB_01 = nullptr;
  QRadioButton* RB_02 = nullptr;
  QComboBox* ComboBoxdpi = nullptr;
  QPushButton* Button7 = nullptr;
};

}  // namespace kanvista
