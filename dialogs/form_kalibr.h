#pragma once

#include <QDialog>
#include <QImage>

#include <functional>
#include <utility>
#include <vector>

#include "core/base/chart_settings.h"
#include "core/chart/chart_model.h"
#include "core/chart/chart_session.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kanvista {

class Messenger;
class TFormNastr;

// The word after a strand count: "нить", "нити", "нитей"; empty outside 1..10.
QString StrandsWord(int strands);

// The test grid of the wizard on `image`: a black frame on white, then 30 x 10 cells of
// `cellPixels` pixels with silver lines and a black line after every tenth cell. What falls
// outside the image is cut off.
void DrawKalibrGrid(QImage& image, int cellPixels);

// The pictures beside the first two pages: the strands of a thread at a needle, and a ruler
// laid over a piece of canvas to count its cells in 10 cm.
QImage StrandsPicture();
QImage CanvasCountPicture();

// The calibration wizard "Калибровка": four pages that set the strands, the canvas count,
// the skein length and price and the on-screen cell size.
class TFormKalibr : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMinKalibrKoeff = 2;
  static constexpr int kMaxKalibrKoeff = 20;

  TFormKalibr(ChartSettings& settings, ChartSession& session, Messenger& messenger,
              QWidget* parent = nullptr);

  // The settings dialog whose edits "Готово" refreshes.
  void SetFormNastr(TFormNastr* formNastr) { formNastr_ = formNastr; }
  // What "Готово" runs when no picture is loaded: the picture open dialog.
  void SetOpenPicture(std::function<void()> openPicture) { openPicture_ = std::move(openPicture); }

  int KalibrKoeff() const { return kalibrKoeff_; }
  const QImage& KalibrGrid() const { return kalibrGrid_; }

  void FormShow();
  void ShowKalibrPage(QFrame* page);
  void DrawKalibrGrid();
  void UpDown1Click();
  void Button1Click();  // "мельче"
  void Button4Click();  // "крупнее"
  void Button3Click();  // "Готово"

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QFrame* AddPage(const QString& name, const QString& step);

  ChartSettings& settings_;
  ChartModel& model_;
  ChartSession& session_;
  Messenger& messenger_;
  TFormNastr* formNastr_ = nullptr;
  std::function<void()> openPicture_;
  int kalibrKoeff_ = 10;
  // Each page's forward button, the one Enter presses: "Далее >", on the last page "Готово".
  std::vector<std::pair<QFrame*, QPushButton*>> forward_;
  QImage kalibrGrid_;

  QFrame* Panel01;
  QFrame* Panel02;
  QFrame* Panel03;
  QFrame* Panel04;
  QLabel* Label4;
  QSpinBox* UpDown1;
  QSpinBox* UpDown33;
  QSpinBox* UpDown2;
  QSpinBox* UpDown3;
  QLabel* Image1;
};

}  // namespace kanvista
