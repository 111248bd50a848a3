#pragma once

#include <QColor>
#include <QDialog>
#include <functional>
#include <memory>

#include "gui/button_faces.h"

class QColorDialog;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace kanvista {

struct ChartModel;
class Messenger;

// Asks the user for a colour. The editor's own dialog ColorDialog1 is the default; a test
// answers in its place.
class ColorChooser {
 public:
  virtual ~ColorChooser() = default;
  // Shows the choice preset to `color`; true when the user confirmed, with the choice in it.
  virtual bool Execute(QColor& color) = 0;
};

// The thread catalogue editor: the whole ColorTable as a table, one thread a row. Every
// change goes straight into the catalogue and marks it modified; closing the window runs
// the main window's thread matching.
//
// The table SG_ColorTable counts its columns and rows the way the catalogue's layout does:
// column 0 is the row number (the vertical header), column 1 the colour swatch, 2 the DMC
// number, 3 to 11 the nine texts, 12 a spare column; row 0 is the header, row r the thread
// ColorTable[r - 1]. In the QTableWidget that is column c - 1 and row r - 1.
class TFormRedPalete : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kColumnCount = 13;
  static constexpr int kMaxThreads = 1000;
  static constexpr int kMinThreads = 32;

  // The skinned buttons take their faces from `faces` (the main window's), or from faces of
  // the editor's own when none are given.
  TFormRedPalete(ChartModel& model, Messenger& messenger, QWidget* parent = nullptr,
                 ButtonFaces* faces = nullptr);
  ~TFormRedPalete() override;

  // Sets up the table from ColorTable; the catalogue reader calls it after a read.
  void FillColorTableGrid();

  // Runs each time the window closes, whether or not anything changed.
  void SetMatchThreads(std::function<void()> matchThreads);
  // nullptr puts ColorDialog1 back.
  void SetColorChooser(ColorChooser* chooser);

  // Column widths by the catalogue's column numbers, 0 to 12, for the settings store.
  int ColumnWidth(int column) const;
  void SetColumnWidth(int column, int width);
  // ColorDialog1's colour: the last one it was preset to or confirmed.
  QColor ColorDialogColor() const { return colorDialogColor_; }
  void SetColorDialogColor(const QColor& color) { colorDialogColor_ = color; }

  // The handlers of the window's components.
  void Im16Click();  // "Добавить цвет"
  void Im17Click();  // "Удалить цвет"
  void Im18Click();  // "Копировать цвет"
  void SG_ColorTableDblClick();
  void FormShow();
  void FormHide();

  // What the in-place editor offers and stores for the cell (column, row).
  QString SG_ColorTableGetEditText(int column, int row) const;
  void SG_ColorTableSetEditText(int column, int row, const QString& text);

  QTableWidget* SG_ColorTable() const { return grid_; }
  QLabel* Label6() const { return label6_; }
  ChartModel& Model() const { return model_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Pointer moves over the top panel and the table return the buttons to their normal face.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ResetHoversOver(QWidget* surface);
  void SetHeaders();
  int CurrentRow() const;
  int ThreadCount() const;
  void InsertAtCurrentRow(bool blank);
  void SetRowCount(int threads);
  void PlaceButton1();

  ChartModel& model_;
  Messenger& messenger_;
  std::unique_ptr<ButtonFaces> ownFaces_;
  ButtonFaces& faces_;
  std::function<void()> matchThreads_;
  ColorChooser* chooser_ = nullptr;
  std::unique_ptr<ColorChooser> ownChooser_;
  QColor colorDialogColor_{Qt::black};

  QWidget* panel1_ = nullptr;
  QLabel* label6_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QPushButton* button1_ = nullptr;
};

}  // namespace kanvista
