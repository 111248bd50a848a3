#pragma once

#include <QDialog>

#include "core/base/chart_settings.h"
#include "core/chart/chart_model.h"
#include "core/chart/chart_session.h"

class QLineEdit;
class QPushButton;

namespace kanvista {

class Messenger;
class TFormKalibr;

inline constexpr const char* kMsgKoeffWHCellsInvalid =
    "Коэффициент ячейки имеет недопустимое значение. Воспользуйтесь мастером калибровки.";
inline constexpr const char* kMsgKrestInvalid =
    "Размер стежка имеет недопустимое значение. Воспользуйтесь мастером калибровки.";
inline constexpr const char* kMsgNitkaInvalid =
    "Количество сложений имеет недопустимое значение. Воспользуйтесь мастером калибровки.";
inline constexpr const char* kMsgPrColInvalid =
    "Допустимый процент подбора оттенков имеет неверное значение.";
inline constexpr const char* kMsgMotokInvalid =
    "Длина мотка имеет недопустимое значение. Воспользуйтесь мастером калибровки.";
inline constexpr const char* kMsgMotokStoimInvalid =
    "Стоимость мотка имеет недопустимое значение. Воспользуйтесь мастером калибровки.";
inline constexpr const char* kMsgKoeffPogrInvalid =
    "Коэффициент погрешности имеет недопустимое значение. Воспользуйтесь мастером калибровки.";

// Krest_mm as the settings dialog shows it: two decimals and a comma, "1,85".
QString KrestMmText(double krestMm);

// The settings dialog "Настройка": the calibration and material values as texts, checked
// when "OK" is pressed.
class TFormNastr : public QDialog {
  Q_OBJECT

 public:
  TFormNastr(ChartSettings& settings, ChartSession& session, Messenger& messenger,
             QWidget* parent = nullptr);

  // The wizard that "Мастер калибровки" opens.
  void SetFormKalibr(TFormKalibr* formKalibr) { formKalibr_ = formKalibr; }

  // The seven edits from ChartSettings; the wizard also calls it when it finishes.
  void FillEdits();

  void Button1Click();  // "Мастер калибровки"
  void Button2Click();  // "OK": checks, stores, recalculates

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  ChartSettings& settings_;
  ChartModel& model_;
  ChartSession& session_;
  Messenger& messenger_;
  TFormKalibr* formKalibr_ = nullptr;

  QLineEdit* EditKrestWH_mm;
  QLineEdit* Editnitka;
  QLineEdit* EditMotok_m;
  QLineEdit* EditMotok_stoim;
  QLineEdit* EditKoeff_pogr;
  QLineEdit* EditKoeffWHCells;
  QLineEdit* Edit_PrCol;
};

}  // namespace kanvista
