/*
 * Shows the seven calibration and material values of ChartSettings as text and writes them back
 * only when all of them are in range. Every show copies the settings into the edits. "OK" parses
 * all seven edits first, then checks them one after another, and the first failure gives one
 * warning and leaves both the settings and the window as they were. When everything passes, the
 * values are stored together, the chart is recalculated and the dialog is accepted. "Отмена"
 * rejects without reading the edits, so typed text has no effect until "OK".
 */
#include "dialogs/form_nastr.h"

#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>

#include "core/base/messenger.h"
#include "core/text/number_format.h"
#include "core/text/number_parse.h"
#include "dialogs/form_kalibr.h"
#include "dialogs/window_placement.h"

namespace kanvista {
namespace {

// No layout manages these labels, so each one is sized to its text here; x and y count from the
// parent's corner.
QLabel* AddLabel(QWidget* parent, const QString& name, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->move(x, y);
  label->adjustSize();
  return label;
}

QLineEdit* AddEdit(QWidget* parent, const QString& name, int x, int y, int width = 65) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(x, y, width, 21);
  return edit;
}

QGroupBox* AddGroup(QWidget* parent, const QString& name, const QString& title,
                    const QRect& place) {
  auto* group = new QGroupBox(title, parent);
  group->setObjectName(name);
  group->setGeometry(place);
  return group;
}

// Text that is not a whole number passes no check, not even that of the error coefficient,
// whose range holds the -1 such text would otherwise count as.
std::optional<std::int32_t> WholeNumber(const QLineEdit* edit) {
  return ReadWholeNumber(edit->text().toStdString());
}

// Both ends count as inside, and an empty value is always outside: with -5 to 5, -1 passes while
// text that gave no number fails.
bool InRange(std::optional<std::int32_t> value, std::int32_t low, std::int32_t high) {
  return value && *value >= low && *value <= high;
}

}  // namespace

// Digits past the second decimal are not shown, and since "OK" reads the edit's text back, they do
// not survive a fill followed by "OK".
QString KrestMmText(double krestMm) { return QString::fromStdString(FormatFixed(krestMm, 15, 2)); }

// Settings, session and messenger are kept as references, so they have to outlive the dialog.
TFormNastr::TFormNastr(ChartSettings& settings, ChartSession& session, Messenger& messenger,
                       QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      model_(session.Model()),
      session_(session),
      messenger_(messenger) {
  setObjectName("TFormNastr");
  setWindowTitle("Настройка");
  // CustomizeWindowHint switches off the default title bar buttons, so just the title and the
  // close button named here remain.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // All children sit at fixed coordinates and would not follow a resize, hence the fixed size.
  setFixedSize(407, 444);

  QGroupBox* group1 =
      AddGroup(this, "GroupBox1", "Значения, установленные при калибровке", {8, 8, 391, 300});
  QGroupBox* group3 = AddGroup(group1, "GroupBox3", "Используемая канва", {8, 20, 375, 52});
  AddLabel(group3, "Label1", "Размер клетки, мм.", 12, 24);
  EditKrestWH_mm = AddEdit(group3, "EditKrestWH_mm", 298, 20);

  QGroupBox* group4 = AddGroup(group1, "GroupBox4", "Используемые нитки", {8, 78, 375, 136});
  AddLabel(group4, "Label2", "Количество сложений", 12, 24);
  Editnitka = AddEdit(group4, "Editnitka", 298, 20);
  AddLabel(group4, "Label3", "Длина мотка, м.", 12, 52);
  EditMotok_m = AddEdit(group4, "EditMotok_m", 298, 48);
  AddLabel(group4, "Label5", "Стоимость мотка", 12, 80);
  EditMotok_stoim = AddEdit(group4, "EditMotok_stoim", 298, 76);
  AddLabel(group4, "Label6", "Коэффициент погрешности", 12, 108);
  EditKoeff_pogr = AddEdit(group4, "EditKoeff_pogr", 298, 104);

  AddLabel(group1, "Label7", "Коэффициент ячейки", 20, 228);
  EditKoeffWHCells = AddEdit(group1, "EditKoeffWHCells", 306, 224);

  QLabel* hint = AddLabel(group1, "Label4",
                          "Эти данные проще установить при помощи мастера калибровки!", 20, 254);
  hint->setWordWrap(true);
  // Replaces the one-line size that AddLabel gave the label; wrapping needs a width to break the
  // text at.
  hint->setGeometry(20, 252, 180, 44);
  QPalette redText = hint->palette();
  redText.setColor(QPalette::WindowText, Qt::red);
  hint->setPalette(redText);

  auto* wizardButton = new QPushButton("Мастер калибровки", group1);
  wizardButton->setObjectName("Button1");
  QFont bold = wizardButton->font();
  bold.setBold(true);
  wizardButton->setFont(bold);
  wizardButton->setGeometry(206, 270, 177, 25);
  connect(wizardButton, &QPushButton::clicked, this, &TFormNastr::Button1Click);

  QGroupBox* group2 = AddGroup(this, "GroupBox2", "Подбор оттенков", {8, 316, 391, 56});
  const QString prefix = "Допустимый процент подбора оттенков";
  // These blanks keep room between the words and the percent sign for Edit_PrCol, which is laid
  // over the label.
  const QString gap(17, ' ');
  QLabel* label12 = AddLabel(group2, "Label12", prefix + gap + "%", 12, 26);
  // The edit covers the blanks of the label's text.
  const QFontMetrics metrics(label12->font());
  const int gapLeft = label12->x() + metrics.horizontalAdvance(prefix + " ");
  // One blank stays free on each side of the edit: with blanks 4 pixels wide this is 68 - 8 = 60.
  // The floor of 24 keeps the edit usable in a font with very narrow blanks.
  const int gapWidth =
      std::max(24, metrics.horizontalAdvance(gap) - 2 * metrics.horizontalAdvance(' '));
  Edit_PrCol = AddEdit(group2, "Edit_PrCol", gapLeft, 22, gapWidth);

  auto* okButton = new QPushButton("OK", this);
  okButton->setObjectName("Button2");
  okButton->setGeometry(236, 404, 75, 25);
  // Enter in one of the edits presses this button.
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &TFormNastr::Button2Click);

  auto* cancelButton = new QPushButton("Отмена", this);
  cancelButton->setObjectName("Button3");
  cancelButton->setGeometry(324, 404, 75, 25);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormNastr::showEvent(QShowEvent* event) {
  // Filling at each show discards text left over from an earlier visit that ended with "Отмена".
  FillEdits();
  CentreOnScreen(*this);
  QDialog::showEvent(event);
}

// Overwrites whatever is typed in the edits at that moment. The whole numbers are written without
// group separators, so Button2Click can read them back.
void TFormNastr::FillEdits() {
  EditKoeffWHCells->setText(QString::number(settings_.KoeffWHCells));
  EditKrestWH_mm->setText(KrestMmText(settings_.Krest_mm));
  Editnitka->setText(QString::number(settings_.nitka));
  Edit_PrCol->setText(QString::number(settings_.PrCol));
  EditMotok_m->setText(QString::number(settings_.Motok_m));
  EditMotok_stoim->setText(QString::number(settings_.Motok_stoim));
  EditKoeff_pogr->setText(QString::number(settings_.Koeff_pogr));
}

void TFormNastr::Button1Click() {
  // Without a wizard set the button does nothing; otherwise exec() holds this handler until the
  // wizard closes.
  if (formKalibr_ != nullptr) formKalibr_->exec();
}

void TFormNastr::Button2Click() {
  const std::optional<std::int32_t> koeffWHCells = WholeNumber(EditKoeffWHCells);
  // Text that is no number becomes -1, which lies outside 1 to 5 and is refused below like a wrong
  // size.
  const double krestMm = StrToFloatDef(EditKrestWH_mm->text().toStdString(), -1);
  const std::optional<std::int32_t> nitka = WholeNumber(Editnitka);
  const std::optional<std::int32_t> prCol = WholeNumber(Edit_PrCol);
  const std::optional<std::int32_t> motokM = WholeNumber(EditMotok_m);
  const std::optional<std::int32_t> motokStoim = WholeNumber(EditMotok_stoim);
  const std::optional<std::int32_t> koeffPogr = WholeNumber(EditKoeff_pogr);

  const char* refusal = nullptr;
  // Only the first failing check sets the message: a cell coefficient of 2 together with 0 strands
  // reports the coefficient alone. The order here decides which message comes first. The size
  // check is written as a negated range so that a NaN, which fails every comparison, is refused
  // too.
  if (!InRange(koeffWHCells, 3, 20))
    refusal = kMsgKoeffWHCellsInvalid;
  else if (!(krestMm >= 1.0 && krestMm <= 5.0))
    refusal = kMsgKrestInvalid;
  else if (!InRange(nitka, 1, 10))
    refusal = kMsgNitkaInvalid;
  else if (!InRange(prCol, 0, 50))
    refusal = kMsgPrColInvalid;
  else if (!InRange(motokM, 1, 1000))
    refusal = kMsgMotokInvalid;
  else if (!InRange(motokStoim, 1, 10000))
    refusal = kMsgMotokStoimInvalid;
  else if (!InRange(koeffPogr, -5, 5))
    refusal = kMsgKoeffPogrInvalid;
  if (refusal != nullptr) {
    messenger_.Warning(refusal);
    // The dialog stays open with the typed texts, so the user can correct the value and press "OK"
    // again.
    return;
  }

  // From here on no optional is empty, because InRange refuses empty ones; a value added without
  // such a check must not be dereferenced here.
  settings_.KoeffWHCells = *koeffWHCells;
  settings_.Krest_mm = krestMm;
  settings_.nitka = *nitka;
  settings_.PrCol = *prCol;
  settings_.Koeff_pogr = *koeffPogr;
  settings_.Motok_stoim = *motokStoim;
  settings_.Motok_m = *motokM;
  // Comes after the last store, so the calculation never meets a mix of old and new settings, and
  // before accept(), so the chart is up to date when exec() returns.
  session_.RecalcChart();
  accept();
}

}  // namespace kanvista
