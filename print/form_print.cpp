/*
 * Runs the print dialog: a sheet preview beside controls for cell size, legend, margins and export
 * resolution. The constructor builds and wires the form; showing it fills the margin edits from
 * the shared PageLayout. UpdatePrintLayout then turns the edits back into layout values and
 * redraws the preview, and it runs again after Enter, an up-down step or printer setup. Exporting
 * and printing are done by the jobs handed to SetJobs. CollectLayout and ApplyLayout carry the
 * settings to and from a stored PrintLayout; ApplyLayout does not refresh the margin edits or the
 * preview, which the next showing does.
 */
#include "print/form_print.h"

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontDialog>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "core/base/messenger.h"
#include "core/chart/chart_model.h"
#include "core/text/number_parse.h"
#include "gui/button_faces.h"
#include "gui/qt_color.h"
#include "gui/skinned_button.h"
#include "print/print_dialog_host.h"
#include "print/up_down.h"

namespace kanvista {
namespace {

// Used for the dialog's background and for the preview before its first drawing, so that an
// undrawn preview blends in.
const QColor kFormColor(236, 233, 216);

// No layout manages these labels, so each is sized to its text here. A label whose text changes
// later needs a fixed width from the caller, or it keeps the size of its first text.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(x, y);
  label->adjustSize();
  return label;
}

QLineEdit* AddEdit(QWidget* parent, const char* name, const QString& text, int x, int y,
                   int width) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(x, y, width, 21);
  return edit;
}

QGroupBox* AddGroup(QWidget* parent, const char* name, const QString& title, const QRect& place) {
  auto* group = new QGroupBox(title, parent);
  group->setObjectName(QString::fromLatin1(name));
  group->setGeometry(place);
  return group;
}

// Searches the face table, whose numbers start at 1; 0 means that no face has this button name.
int FaceNumberOf(const char* name) {
  for (int number = 1; number <= kButtonFaceCount; ++number)
    if (QLatin1String(FaceRecord(number).button) == QLatin1String(name)) return number;
  return 0;
}

// "1,4" for the whole number 14 in Edit2; empty when the text is not a whole number.
QString TenthsText(const QString& text) {
  const std::optional<std::int32_t> tenths = ReadWholeNumber(text.toStdString());
  if (!tenths) return QString();
  const std::int64_t value = *tenths;
  // Division truncates toward zero: 14 gives 1 and 4, and -14 gives -1 and -4, shown as -1,4. For
  // -5 the whole part is 0 and carries no sign, so the minus is put back below to give -0,5.
  const std::int64_t whole = value / 10, tenth = value % 10;
  QString result = QString::number(whole) + QLatin1Char(',') + QString::number(std::abs(tenth));
  if (value < 0 && whole == 0) result.prepend(QLatin1Char('-'));
  return result;
}

// The style bits 1, 2, 4 and 8 are the ones chooseFont writes; the two must stay in step. Qt
// refuses a point size of 0 or less, hence the lower bound.
QFont QtFontOf(const LegendFontSetting& font) {
  QFont qfont(QString::fromStdString(font.name));
  qfont.setPointSize(std::max(1, font.points));
  qfont.setBold(font.style & 1);
  qfont.setItalic(font.style & 2);
  qfont.setUnderline(font.style & 4);
  qfont.setStrikeOut(font.style & 8);
  return qfont;
}

}  // namespace

// The model, layout, faces and messenger are kept by reference and must outlive the dialog. An
// empty toggles function is allowed: the preview then uses default toggles.
TFormPrint::TFormPrint(const ChartModel& model, PageLayout& layout, ButtonFaces& faces,
                       Messenger& messenger, std::function<ViewToggles()> toggles, QWidget* parent)
    : QDialog(parent),
      model_(model),
      layout_(layout),
      faces_(faces),
      messenger_(messenger),
      toggles_(std::move(toggles)) {
  setObjectName(QStringLiteral("TFormPrint"));
  setWindowTitle(QStringLiteral("Печать"));
  // CustomizeWindowHint switches off the default title bar hints, so just the ones named here are
  // asked for.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(607, 511);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kFormColor);
  setPalette(colours);
  setAutoFillBackground(true);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  setFont(font);

  // Returns false and leaves the font untouched when the font dialog is cancelled. Cancelling the
  // colour dialog that follows keeps the old colour but still accepts the new font.
  chooseFont = [this](LegendFontSetting& chosen) {
    bool ok = false;
    const QFont picked = QFontDialog::getFont(&ok, QtFontOf(chosen), this);
    if (!ok) return false;
    chosen.name = picked.family().toStdString();
    // pointSize() is -1 for a font sized in pixels; it is stored as 1.
    chosen.points = std::max(1, picked.pointSize());
    chosen.style = (picked.bold() ? 1 : 0) | (picked.italic() ? 2 : 0) |
                   (picked.underline() ? 4 : 0) | (picked.strikeOut() ? 8 : 0);
    // Qt's font dialog has no colour; the colour follows in a dialog of its own.
    const QColor colour = QColorDialog::getColor(ToQColor(chosen.color), this);
    if (colour.isValid()) chosen.color = ToColorValue(colour);
    return true;
  };
  setUpPrinter = [this](QPrinter& printer) {
    QPageSetupDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
  };
  BuildForm();
}

TFormPrint::~TFormPrint() = default;

// May be called after the form is built, since the buttons look the jobs up at each click. The
// argument a job receives is false from the buttons of the first group and true from those of the
// legend group.
void TFormPrint::SetJobs(Job exportPicture, Job printPicture) {
  exportPicture_ = std::move(exportPicture);
  printPicture_ = std::move(printPicture);
}

// The button takes its size from its face record, so only a position is given; the parent owns it.
SkinnedButton* TFormPrint::AddButP(const char* name, QWidget* parent, int x, int y) {
  auto* button = new SkinnedButton(faces_, FaceNumberOf(name), parent);
  button->move(x, y);
  return button;
}

// Places everything at fixed pixel positions, each relative to the widget's direct parent. The
// widgets kept in members are those the other methods read or write; the rest are reached only
// through their parents and the connections made at the end.
void TFormPrint::BuildForm() {
  auto* panel1 = new QWidget(this);
  panel1->setObjectName(QStringLiteral("Panel1"));
  panel1->setGeometry(0, 0, 607, 465);

  auto* panel2 = new QFrame(panel1);
  panel2->setObjectName(QStringLiteral("Panel2"));
  panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Four pixels more than the image each way: the label sits at 2, 2, which leaves a two-pixel
  // border for the frame.
  panel2->setGeometry(8, 8, kSheetPreviewWidth + 4, kSheetPreviewHeight + 4);
  ImagePr = new QLabel(panel2);
  ImagePr->setObjectName(QStringLiteral("ImagePr"));
  ImagePr->setGeometry(2, 2, kSheetPreviewWidth, kSheetPreviewHeight);
  preview_ = QImage(kSheetPreviewWidth, kSheetPreviewHeight, QImage::Format_RGB32);
  // A new QImage holds undefined pixels until it is filled.
  preview_.fill(kFormColor);
  ImagePr->setPixmap(QPixmap::fromImage(preview_));

  AddLabel(panel1, "Label1", QStringLiteral("Принтер:"), 8, 394);
  LabelP1 = AddLabel(panel1, "LabelP1", QString(), 60, 394);
  LabelP1->setFixedWidth(300);
  auto* bevel1 = new QFrame(panel1);
  bevel1->setObjectName(QStringLiteral("Bevel1"));
  bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  bevel1->setGeometry(8, 412, 359, 46);
  AddLabel(panel1, "Label9", QStringLiteral("Размеры листа, мм:"), 16, 418);
  LabelP2 = AddLabel(panel1, "LabelP2", QStringLiteral("0x0"), 130, 418);
  LabelP2->setFixedWidth(200);
  AddLabel(panel1, "Label10", QStringLiteral("Размеры сетки, мм:"), 16, 438);
  Label11 = AddLabel(panel1, "Label11", QStringLiteral("0x0"), 130, 438);
  Label11->setFixedWidth(200);

  QGroupBox* group1 = AddGroup(panel1, "GroupBox1", QStringLiteral("Схема"), {376, 4, 223, 122});
  AddLabel(group1, "Label2", QStringLiteral("Размер клетки при печати:"), 8, 18);
  AddLabel(group1, "Label3", QStringLiteral("1 клетка, мм"), 8, 40);
  Edit1 = AddEdit(group1, "Edit1", QString(), 100, 36, 50);
  // Edit1 only shows the size of one cell, derived from the ten-cell value in Edit2.
  Edit1->setReadOnly(true);
  QPalette grey = Edit1->palette();
  grey.setColor(QPalette::Base, QColor(192, 192, 192));
  Edit1->setPalette(grey);
  AddLabel(group1, "Label8", QStringLiteral("10 клеток, мм"), 8, 64);
  Edit2 = AddEdit(group1, "Edit2", QStringLiteral("20"), 100, 60, 33);
  auto* upDown1 = new UpDown("UpDown1", Edit2, 20, 60, group1);
  SkinnedButton* butP01 = AddButP("ButP01", group1, 8, 88);
  SkinnedButton* butP03 = AddButP("ButP03", group1, 112, 88);

  QGroupBox* group2 =
      AddGroup(panel1, "GroupBox2", QStringLiteral("Легенда"), {376, 128, 223, 126});
  QGroupBox* group4 =
      AddGroup(group2, "GroupBox4", QStringLiteral("Название цвета"), {8, 16, 207, 42});
  RB_01 = new QRadioButton(QStringLiteral("1 вариант"), group4);
  RB_01->setObjectName(QStringLiteral("RB_01"));
  RB_01->move(8, 18);
  RB_01->setChecked(true);
  RB_02 = new QRadioButton(QStringLiteral("2 вариант"), group4);
  RB_02->setObjectName(QStringLiteral("RB_02"));
  RB_02->move(104, 18);
  SkinnedButton* butP05 = AddButP("ButP05", group2, 8, 62);
  SkinnedButton* butP02 = AddButP("ButP02", group2, 8, 93);
  SkinnedButton* butP04 = AddButP("ButP04", group2, 112, 93);

  QGroupBox* group5 =
      AddGroup(panel1, "GroupBox5", QStringLiteral("При печати:"), {376, 256, 223, 104});
  AddLabel(group5, "Label122", QStringLiteral("Отступы от края страницы, мм.:"), 8, 18);
  AddLabel(group5, "Label5", QStringLiteral("верхний"), 8, 44);
  EditT = AddEdit(group5, "EditT", QStringLiteral("0"), 62, 40, 33);
  auto* upDown2 = new UpDown("UpDown2", EditT, 0, 80, group5);
  AddLabel(group5, "Label7", QStringLiteral("нижний"), 116, 44);
  EditB = AddEdit(group5, "EditB", QStringLiteral("0"), 168, 40, 33);
  auto* upDown3 = new UpDown("UpDown3", EditB, 0, 80, group5);
  AddLabel(group5, "Label4", QStringLiteral("левый"), 8, 72);
  EditL = AddEdit(group5, "EditL", QStringLiteral("0"), 62, 68, 33);
  auto* upDown4 = new UpDown("UpDown4", EditL, 0, 80, group5);
  AddLabel(group5, "Label6", QStringLiteral("правый"), 116, 72);
  EditR = AddEdit(group5, "EditR", QStringLiteral("0"), 168, 68, 33);
  auto* upDown5 = new UpDown("UpDown5", EditR, 0, 80, group5);

  QGroupBox* group3 = AddGroup(
      panel1, "GroupBox3", QStringLiteral("При экспорте в графический файл"), {376, 362, 223, 56});
  AddLabel(group3, "Label17", QStringLiteral("Разрешение, dpi:"), 8, 26);
  ComboBoxdpi = new QComboBox(group3);
  ComboBoxdpi->setObjectName(QStringLiteral("ComboBoxdpi"));
  // A resolution outside the list can be typed, and NoInsert below keeps it from being added to
  // the list.
  ComboBoxdpi->setEditable(true);
  ComboBoxdpi->setInsertPolicy(QComboBox::NoInsert);
  ComboBoxdpi->addItems({QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300"),
                         QStringLiteral("600"), QStringLiteral("1200")});
  ComboBoxdpi->setCurrentText(QStringLiteral("600"));
  ComboBoxdpi->setGeometry(112, 22, 80, 21);

  SkinnedButton* butP06 = AddButP("ButP06", this, 8, 474);
  // Replaces the fixed size that the button's constructor took from the face record.
  butP06->setFixedSize(150, 29);
  Button7 = new QPushButton(QStringLiteral("Закрыть"), this);
  Button7->setObjectName(QStringLiteral("Button7"));
  Button7->setGeometry(520, 476, 75, 25);
  Button7->setAutoDefault(false);
  connect(Button7, &QPushButton::clicked, this, &QDialog::reject);

  // The Enter key applies the edits; it must not close the dialog as a default button would.
  connect(Edit2, &QLineEdit::textEdited, this, &TFormPrint::Edit2Edited);
  for (QLineEdit* edit : {Edit1, Edit2, EditT, EditB, EditL, EditR})
    connect(edit, &QLineEdit::returnPressed, this, &TFormPrint::UpdatePrintLayout);
  for (UpDown* upDown : {upDown1, upDown2, upDown3, upDown4, upDown5})
    connect(upDown, &UpDown::stepped, this, &TFormPrint::UpdatePrintLayout);
  // Connected after UpdatePrintLayout on purpose of order: Qt calls slots in the order of
  // connection, so Edit2 already holds its final text when Edit1 is derived from it.
  connect(upDown1, &UpDown::stepped, this, &TFormPrint::Edit2Edited);

  const auto wire = [this](SkinnedButton* button, std::function<void()> action) {
    connect(button, &SkinnedButton::clicked, this, [button, action] {
      button->ButtonRelease();
      action();
    });
  };
  // The job is tested at the click, not here, so a button without a job does nothing.
  wire(butP01, [this] {
    if (exportPicture_) exportPicture_(false);
  });
  wire(butP03, [this] {
    if (printPicture_) printPicture_(false);
  });
  wire(butP02, [this] {
    if (exportPicture_) exportPicture_(true);
  });
  wire(butP04, [this] {
    if (printPicture_) printPicture_(true);
  });
  wire(butP05, [this] { ButP05Click(); });
  wire(butP06, [this] { ButP06Click(); });

  for (QWidget* surface : {static_cast<QWidget*>(this), panel1, static_cast<QWidget*>(ImagePr),
                           static_cast<QWidget*>(group1), static_cast<QWidget*>(group2),
                           static_cast<QWidget*>(group3), static_cast<QWidget*>(group5)})
    ResetHoversOver(surface);
}

// Without mouse tracking a widget gets moves only while a mouse button is held, and the filter
// would miss plain hovering.
void TFormPrint::ResetHoversOver(QWidget* surface) {
  surface->setMouseTracking(true);
  surface->installEventFilter(this);
}

// The hovers are reset in passing: the event still goes on to the widget, as the base class
// decides.
bool TFormPrint::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) faces_.ResetButtonHovers();
  return QDialog::eventFilter(watched, event);
}

// Follows the typing in Edit2 without correcting it; an unfinished entry that is no whole number
// just empties Edit1. Correction waits for UpdatePrintLayout.
void TFormPrint::Edit2Edited() { Edit1->setText(TenthsText(Edit2->text())); }

void TFormPrint::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// The margins must be in the edits before UpdatePrintLayout runs, because it reads them back from
// there; otherwise old text would overwrite the layout's values.
void TFormPrint::FormShow() {
  Edit2Edited();
  EditL->setText(QString::number(layout_.MarginLeft));
  EditR->setText(QString::number(layout_.MarginRight));
  EditT->setText(QString::number(layout_.MarginTop));
  EditB->setText(QString::number(layout_.MarginBottom));
  UpdatePrintLayout();
}

// Takes the edits into the layout in two steps: the cell size first, which needs no printer, then
// the margins and the preview, which follow only when the printable area is known.
void TFormPrint::UpdatePrintLayout() {
  const int tenths = CellTenthsFromText(Edit2->text().toStdString());
  // Writes back the count actually used, so the edit and the layout agree even when the typed text
  // was not taken as it stood.
  Edit2->setText(QString::number(tenths));
  Edit1->setText(QString::fromStdString(CellSizeText(tenths)));
  // A count of 14 gives 1.4 mm, and a chart of 150 by 100 cells then reads 210x140 in Label11.
  layout_.CellSizeMm = tenths / 10.0;
  const std::int32_t w = model_.ChartWidth, h = model_.ChartHeight;
  Label11->setText(QString::number(RoundHalfEven(w * layout_.CellSizeMm)) + QLatin1Char('x') +
                   QString::number(RoundHalfEven(h * layout_.CellSizeMm)));

  int hs = 0, vs = 0;
  // On failure the new cell size stays in the layout, while the margins, the preview and the
  // printer labels keep their former values.
  if (!printer_.PrintableAreaMm(hs, vs)) {
    messenger_.Error(kMsgPageParamsFailed);
    return;
  }
  layout_.MarginLeft = MarginFromText(EditL->text().toStdString());
  layout_.MarginRight = MarginFromText(EditR->text().toStdString());
  layout_.MarginTop = MarginFromText(EditT->text().toStdString());
  layout_.MarginBottom = MarginFromText(EditB->text().toStdString());

  SheetPreviewInput input;
  input.areaWidthMm = hs;
  input.areaHeightMm = vs;
  input.marginLeft = layout_.MarginLeft;
  input.marginRight = layout_.MarginRight;
  input.marginTop = layout_.MarginTop;
  input.marginBottom = layout_.MarginBottom;
  input.cellSizeMm = layout_.CellSizeMm;
  input.chartWidth = w;
  input.chartHeight = h;
  const ViewToggles toggles = toggles_ ? toggles_() : ViewToggles();
  // The preview gets a pointer to the model's own colours, not a copy, and only when cell colours
  // are switched on.
  if (toggles.Has(ViewToggle::CellColor)) input.cellColors = &model_.WorkPicture;
  // When no placement can be found the previous preview image stays; the printer labels below are
  // updated either way.
  if (LayOutSheetPreview(input, kSheetPreviewWidth, kSheetPreviewHeight, placement_)) {
    DrawSheetPreview(preview_, input, placement_);
    ImagePr->setPixmap(QPixmap::fromImage(preview_));
  }
  LabelP1->setText(QString::fromStdString(printer_.Name()));
  LabelP2->setText(QString::number(hs) + QLatin1Char('x') + QString::number(vs));
}

void TFormPrint::ButP05Click() {
  // The dialog works on a copy, so a cancelled choice leaves the legend font as it was.
  LegendFontSetting chosen = legendFont_;
  if (chooseFont && chooseFont(chosen)) legendFont_ = chosen;
}

// Refreshes the printer first, so that one installed while the dialog is open can be found.
// Without a printer it warns and changes nothing in the layout.
void TFormPrint::ButP06Click() {
  printer_.Refresh();
  if (!printer_.Installed() || !printer_.Printer()) {
    messenger_.Warning(kMsgInstallPrinter);
    return;
  }
  // The result is not used: the layout is worked out anew after a cancelled setup too.
  if (setUpPrinter) setUpPrinter(*printer_.Printer());
  UpdatePrintLayout();
}

bool TFormPrint::FirstNameVariant() const { return RB_01->isChecked(); }

// The text as chosen or typed, not checked to be a number; the caller has to parse it.
std::string TFormPrint::ExportResolutionText() const {
  return ComboBoxdpi->currentText().toStdString();
}

// Ed2 takes the edit's text as it stands, but StorePageLayout works from layout_, so a margin
// typed and not yet applied is not stored.
void TFormPrint::CollectLayout(PrintLayout& stored) const {
  stored.Ed2 = Edit2->text().toStdString();
  stored.SavePictureDialog1 = exportFileName_;
  stored.ComboBoxdpi = ExportResolutionText();
  stored.RB_01 = RB_01->isChecked();
  stored.RB_02 = RB_02->isChecked();
  StorePageLayout(layout_, stored);
  stored.Leg_Font_Size = legendFont_.points;
  stored.Leg_Font_Color = legendFont_.color;
  stored.Leg_Font_Style = legendFont_.style;
  stored.Leg_Font_Name = legendFont_.name;
  stored.Printer_Name = printer_.Name();
}

// Sets the controls and the layout without calling UpdatePrintLayout.
void TFormPrint::ApplyLayout(const PrintLayout& stored) {
  Edit2->setText(QString::fromStdString(stored.Ed2));
  exportFileName_ = stored.SavePictureDialog1;
  ComboBoxdpi->setCurrentText(QString::fromStdString(stored.ComboBoxdpi));
  RB_01->setChecked(stored.RB_01);
  // Selecting one deselects the other: the later value wins.
  if (stored.RB_02) RB_02->setChecked(true);
  if (!stored.RB_01 && !stored.RB_02) {
    // Qt does not let the checked button of an exclusive group be unchecked. Taking RB_01 out of
    // the group for a moment leaves each button on its own, so both can be cleared.
    RB_01->setAutoExclusive(false);
    RB_01->setChecked(false);
    RB_02->setChecked(false);
    RB_01->setAutoExclusive(true);
  }
  // Reaches the margin edits only at the next FormShow, which copies them from layout_.
  LoadPageLayout(stored, layout_);
  legendFont_ = {stored.Leg_Font_Name, stored.Leg_Font_Size, stored.Leg_Font_Color,
                 stored.Leg_Font_Style};
  printer_.Select(stored.Printer_Name);
}

}  // namespace kanvista
