/*
 * Runs a four-page wizard that reads the thread, canvas and cell-size settings into its controls
 * and writes them back only when the last page is confirmed. The constructor lays the pages over
 * one another at fixed positions, and ShowKalibrPage makes one of them visible and moves the
 * default button and the focus with it. FormShow reloads the controls from the settings at each
 * showing, so edits abandoned earlier do not survive. Until Button3Click stores them, changes live
 * in the spin boxes and kalibrKoeff_, which also sets the cell size of the test grid. The free
 * functions at the top build the widgets and paint the pictures.
 */
#include "dialogs/form_kalibr.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "core/base/messenger.h"
#include "dialogs/form_nastr.h"
#include "dialogs/whole_number_spin_box.h"
#include "dialogs/window_placement.h"

namespace kanvista {
namespace {

const QColor kWindowBlue(0, 0, 128);
const QColor kPageYellow(255, 255, 225);
const QColor kTextRed(128, 0, 0);
const QColor kSilver(192, 192, 192);
constexpr int kGridImageWidth = 485;
constexpr int kGridImageHeight = 125;
// The label text and the place of the spin box are both worked out from this count, so the two
// stay aligned when it changes.
constexpr int kStrandsGap = 24;  // blanks in the strands sentence that its spin box covers
constexpr int kCellsGap = 21;    // blanks in the canvas-count sentence

QFont TextFont(const QWidget* widget) {
  // The size is in pixels because the pages use fixed pixel geometry: a size in points would grow
  // with the screen's resolution and overrun the label rectangles.
  QFont font = widget->font();
  font.setPixelSize(13);
  return font;
}

QLabel* AddText(QWidget* page, const QString& name, const QString& text, const QRect& place,
                const QColor& color = kTextRed) {
  // The page becomes the label's parent, so it deletes the label and hides it together with the
  // rest of the page.
  auto* label = new QLabel(text, page);
  label->setObjectName(name);
  label->setFont(TextFont(page));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  label->setGeometry(place);
  return label;
}

QPushButton* AddButton(QWidget* page, const QString& name, const QString& text, int x) {
  auto* button = new QPushButton(text, page);
  button->setObjectName(name);
  button->setGeometry(x, 256, 80, 25);
  // Enter presses the page's forward button, whichever button has the focus.
  button->setAutoDefault(false);
  return button;
}

QLabel* AddPicture(QWidget* page, const QString& name, const QImage& picture, QPoint at) {
  auto* label = new QLabel(page);
  label->setObjectName(name);
  label->setPixmap(QPixmap::fromImage(picture));
  label->setGeometry(QRect(at, picture.size()));
  return label;
}

// An edit with up and down buttons; the spin box carries the up-down's name and its edit
// the edit's.
QSpinBox* AddSpinBox(QWidget* page, const QString& upDownName, const QString& editName, int minimum,
                     int maximum, int designed, const QRect& place) {
  auto* spinBox = new WholeNumberSpinBox(page);
  spinBox->setObjectName(upDownName);
  // The range goes first, because setValue cuts a value to the range in force at that moment.
  spinBox->setRange(minimum, maximum);
  spinBox->setValue(designed);
  spinBox->setGeometry(place);
  spinBox->setFont(TextFont(page));
  // The line edit is the spin box's own inner child, so it can only be reached by a search.
  if (auto* edit = spinBox->findChild<QLineEdit*>()) edit->setObjectName(editName);
  return spinBox;
}

// The spin box over the blanks of a sentence label, which start after `prefix`.
QRect GapPlace(const QLabel* label, const QString& prefix, int blanks) {
  const QFontMetrics metrics(label->font());
  // Adding one blank to the prefix starts the box one blank into the gap.
  const int left = label->x() + metrics.horizontalAdvance(prefix + ' ');
  // One blank stays free on either side, hence two fewer than the gap: 24 blanks give a box 22
  // blanks wide. In a font with narrow blanks the minimum of 48 pixels applies instead, and the
  // box may then reach past the gap.
  const int width = std::max(48, metrics.horizontalAdvance(QString(blanks - 2, ' ')));
  return {left, label->y() - 3, width, 22};
}

// Rounds to the nearest whole number with ties going to the even one: 62.5 gives 62 and 63.5 gives
// 64. The caller must pass a finite value that fits an int.
int RoundHalfEven(double value) {
  // nearbyint follows the thread's current rounding mode, so the mode is set for this one call and
  // then put back for the code that runs afterwards.
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value);
  std::fesetround(mode);
  return int(rounded);
}

}  // namespace

// Picks the Russian plural form. The cases end at 10, the upper limit of UpDown1, so raising that
// limit needs more cases here, or the sentence loses its last word.
QString StrandsWord(int strands) {
  if (strands == 1) return "нить";
  if (strands >= 2 && strands <= 4) return "нити";
  if (strands >= 5 && strands <= 10) return "нитей";
  return {};
}

// Repaints the whole image, so no lines of an earlier cell size remain. With 10 pixels a cell the
// grid takes 300 x 100 of the wizard's 485 x 125 image; from 13 pixels its bottom line (130) falls
// outside, and from 17 its right one (510).
void DrawKalibrGrid(QImage& image, int cellPixels) {
  const int k = cellPixels;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  // A one-pixel outline is drawn one pixel beyond the given width and height, so both are reduced
  // by one to keep the right and bottom edges inside the image.
  painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
  painter.setBrush(Qt::NoBrush);
  // Flat caps end a line at its end point, where the default square cap would add half the pen's
  // width.
  const QPen thinPen(kSilver, 1, Qt::SolidLine, Qt::FlatCap);
  const QPen tenthPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap);
  for (int i = 1; i <= 10; ++i) {
    painter.setPen(i == 10 ? tenthPen : thinPen);
    painter.drawLine(1, i * k, 30 * k, i * k);
  }
  // The vertical lines come second and so paint over the horizontal ones where they cross. Black
  // ones stand at cells 10, 20 and 30.
  for (int i = 1; i <= 30; ++i) {
    painter.setPen(i % 10 == 0 ? tenthPen : thinPen);
    painter.drawLine(i * k, 1, i * k, 10 * k);
  }
}

QImage StrandsPicture() {
  QImage image(130, 136, QImage::Format_RGB32);
  image.fill(kPageYellow);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // A needle with its eye, and the strands of a thread drawn from a skein, apart at the end.
  painter.setPen(QPen(QColor(90, 90, 100), 3, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(18, 122), QPointF(58, 14));
  // The eye is a thin line in the page's colour over the needle, so it looks like a hole only
  // while the background is filled with that same colour.
  painter.setPen(QPen(kPageYellow, 1));
  painter.drawLine(QPointF(53, 26), QPointF(56, 18));
  const QColor strands[] = {QColor(178, 34, 52), QColor(200, 60, 70), QColor(150, 20, 40)};
  for (int i = 0; i < 3; ++i) {
    // The three curves share their start in the eye and spread towards the end: x is 92, 100 and
    // 108, y is 126, 124 and 122.
    QPainterPath path(QPointF(55, 22));
    path.cubicTo(QPointF(90, 30 + 6 * i), QPointF(60, 80 + 4 * i),
                 QPointF(100 + 8 * (i - 1), 126 - 2 * i));
    painter.setPen(QPen(strands[i], 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
  }
  return image;
}

QImage CanvasCountPicture() {
  QImage image(130, 190, QImage::Format_RGB32);
  image.fill(kPageYellow);
  QPainter painter(&image);
  // A piece of canvas: a woven grid with its holes.
  const QRect cloth(8, 40, 114, 142);
  painter.fillRect(cloth, QColor(250, 248, 240));
  painter.setPen(QPen(QColor(205, 200, 185), 1));
  for (int x = cloth.left(); x <= cloth.right(); x += 6)
    painter.drawLine(x, cloth.top(), x, cloth.bottom());
  for (int y = cloth.top(); y <= cloth.bottom(); y += 6)
    painter.drawLine(cloth.left(), y, cloth.right(), y);
  // A ruler over it, in centimetres with half-centimetre ticks, and the ten it counts.
  const QRect ruler(4, 8, 122, 24);
  painter.fillRect(ruler, QColor(240, 220, 150));
  painter.setPen(QPen(QColor(90, 70, 30), 1));
  painter.drawRect(ruler.adjusted(0, 0, -1, -1));
  for (int i = 0; i <= 20; ++i) {
    // A half centimetre is 5.5 pixels. Multiplying before the division drops at most half a pixel
    // per tick and lets no error build up: ticks 1, 2 and 20 stand 5, 11 and 110 pixels from the
    // zero mark.
    const int x = ruler.left() + 6 + i * 11 / 2;
    painter.drawLine(x, ruler.top(), x, ruler.top() + (i % 2 == 0 ? 9 : 5));
  }
  QFont font = painter.font();
  font.setPixelSize(9);
  painter.setFont(font);
  painter.drawText(QRect(ruler.left() + 1, ruler.top() + 11, 12, 12), Qt::AlignCenter, "0");
  painter.drawText(QRect(ruler.right() - 15, ruler.top() + 11, 16, 12), Qt::AlignCenter, "10");
  painter.setPen(QPen(kTextRed, 2));
  // The red line runs from x 10 to x 120, exactly from the first tick to the last, so its ends
  // must move with the tick spacing.
  painter.drawLine(ruler.left() + 6, ruler.bottom() + 6, ruler.left() + 116, ruler.bottom() + 6);
  return image;
}

// The settings, session and messenger are held by reference and must outlive the dialog. The
// settings are not read here: the spin boxes hold their designed values until FormShow replaces
// them.
TFormKalibr::TFormKalibr(ChartSettings& settings, ChartSession& session, Messenger& messenger,
                         QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      model_(session.Model()),
      session_(session),
      messenger_(messenger),
      kalibrGrid_(kGridImageWidth, kGridImageHeight, QImage::Format_RGB32) {
  setObjectName("TFormKalibr");
  setWindowTitle("Калибровка");
  setFixedSize(521, 307);
  setAutoFillBackground(true);
  QPalette background = palette();
  background.setColor(QPalette::Window, kWindowBlue);
  setPalette(background);

  // Page 1: strands.
  Panel01 = AddPage("Panel01", "1.");
  AddText(Panel01, "Label1",
          "Для того, чтобы программа правильно отображала канву и рассчитывала длину ниток, "
          "необходимо настроить несколько параметров.",
          {40, 10, 455, 54}, kWindowBlue);
  AddText(Panel01, "Label2",
          "Укажите количество сложений нити, используемой для вышивания:", {40, 70, 455, 36});
  Label4 = AddText(Panel01, "Label4", "", {40, 118, 300, 20});
  // GapPlace assumes a sentence on one line; wrapping could move the blanks away from under the
  // spin box.
  Label4->setWordWrap(false);
  UpDown1 = AddSpinBox(Panel01, "UpDown1", "Edit1", 1, 10, 1,
                       GapPlace(Label4, "Я вышиваю в", kStrandsGap));
  // Connected after the initial value is set, so Label4 stays empty until FormShow fills it.
  connect(UpDown1, &QSpinBox::valueChanged, this, &TFormKalibr::UpDown1Click);
  AddPicture(Panel01, "Image4", StrandsPicture(), {360, 110});
  auto* cancelButton = AddButton(Panel01, "Button2", "Отмена", 330);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* next1 = AddButton(Panel01, "Button5", "Далее >", 416);

  // Page 2: canvas count.
  Panel02 = AddPage("Panel02", "2.");
  AddText(Panel02, "Label5", "Подсчитайте, сколько клеточек в 10 см. используемой канвы.",
          {40, 10, 455, 36});
  const QString cellsPrefix = "У меня получилось клеточек:";
  QLabel* cellsLabel =
      AddText(Panel02, "Label6", cellsPrefix + QString(kCellsGap, ' ') + "шт.", {40, 60, 440, 20});
  cellsLabel->setWordWrap(false);
  UpDown33 = AddSpinBox(Panel02, "UpDown33", "Edit3", 20, 100, 56,
                        GapPlace(cellsLabel, cellsPrefix, kCellsGap));
  AddPicture(Panel02, "Image2", CanvasCountPicture(), {360, 56});
  auto* back2 = AddButton(Panel02, "Button8", "< Назад", 330);
  auto* next2 = AddButton(Panel02, "Button7", "Далее >", 416);

  // Page 3: skeins.
  Panel03 = AddPage("Panel03", "3.");
  AddText(Panel03, "Label7", "Укажите длину мотка используемых ниток и стоимость одного мотка.",
          {40, 10, 455, 36});
  AddText(Panel03, "Label8", "В одном мотке метров ниток:", {40, 64, 240, 20});
  UpDown2 = AddSpinBox(Panel03, "UpDown2", "Edit2", 1, 1000, 48, {290, 61, 70, 22});
  AddText(Panel03, "Label9", "Стоимость одного мотка:", {40, 100, 240, 20});
  UpDown3 = AddSpinBox(Panel03, "UpDown3", "Edit4", 1, 10000, 80, {290, 97, 70, 22});
  auto* back3 = AddButton(Panel03, "Button10", "< Назад", 330);
  auto* next3 = AddButton(Panel03, "Button9", "Далее >", 416);

  // Page 4: on-screen cell size.
  Panel04 = AddPage("Panel04", "4.");
  AddText(Panel04, "Label10",
          "Для определения размера структуры ткани приложите размеченную канву к экрану "
          "монитора и совместите клеточки, нажимая на кнопки \"крупнее\" и \"мельче\".",
          {40, 10, 455, 52});
  auto* gridFrame = new QFrame(Panel04);
  gridFrame->setObjectName("Panel05");
  // The frame is two pixels larger than the image in both directions, which leaves room for its
  // one-pixel border around the label placed at (1, 1).
  gridFrame->setGeometry(9, 72, kGridImageWidth + 2, kGridImageHeight + 2);
  gridFrame->setFrameShape(QFrame::Box);
  gridFrame->setAutoFillBackground(true);
  QPalette white = gridFrame->palette();
  white.setColor(QPalette::Window, Qt::white);
  gridFrame->setPalette(white);
  Image1 = new QLabel(gridFrame);
  Image1->setObjectName("Image1");
  Image1->setGeometry(1, 1, kGridImageWidth, kGridImageHeight);
  auto* smaller = AddButton(Panel04, "Button1", "мельче", 12);
  connect(smaller, &QPushButton::clicked, this, &TFormKalibr::Button1Click);
  auto* larger = AddButton(Panel04, "Button4", "крупнее", 98);
  connect(larger, &QPushButton::clicked, this, &TFormKalibr::Button4Click);
  auto* back4 = AddButton(Panel04, "Button6", "< Назад", 330);
  auto* done = AddButton(Panel04, "Button3", "Готово", 416);
  QFont bold = done->font();
  bold.setBold(true);
  done->setFont(bold);
  connect(done, &QPushButton::clicked, this, &TFormKalibr::Button3Click);

  // Must be filled before the first ShowKalibrPage call below, which looks up the page's default
  // button here.
  forward_ = {{Panel01, next1}, {Panel02, next2}, {Panel03, next3}, {Panel04, done}};
  const auto go = [this](QPushButton* button, QFrame* page) {
    connect(button, &QPushButton::clicked, this, [this, page] { ShowKalibrPage(page); });
  };
  go(next1, Panel02);
  go(back2, Panel01);
  go(next2, Panel03);
  go(back3, Panel02);
  go(next3, Panel04);
  go(back4, Panel03);
  ShowKalibrPage(Panel01);
}

QFrame* TFormKalibr::AddPage(const QString& name, const QString& step) {
  auto* page = new QFrame(this);
  page->setObjectName(name);
  // Together with the dialog's fixed size of 521 x 307 this leaves a blue margin of 8 pixels on
  // all four sides.
  page->setGeometry(8, 8, 505, 291);
  page->setAutoFillBackground(true);
  QPalette yellow = page->palette();
  yellow.setColor(QPalette::Window, kPageYellow);
  page->setPalette(yellow);
  QLabel* number = AddText(page, name + "Step", step, {12, 10, 24, 20});
  QFont bold = number->font();
  bold.setBold(true);
  number->setFont(bold);
  return page;
}

void TFormKalibr::showEvent(QShowEvent* event) {
  // The values are loaded before the base class handles the event, so the dialog appears on its
  // first page with current settings.
  FormShow();
  CentreOnScreen(*this);
  QDialog::showEvent(event);
}

void TFormKalibr::FormShow() {
  UpDown1->setValue(settings_.nitka);
  kalibrKoeff_ = settings_.KoeffWHCells;
  // Krest_mm is never 0 here, since loading and both dialogs keep it within 1..5 mm; the
  // spin box's range still bounds what a stray value would give.
  const double cells = 100 / settings_.Krest_mm;
  // The clamp keeps the conversion to int within range, but it would let a NaN through, so
  // non-finite values are sorted out first. A cell of 5 mm gives 20 and one of 1 mm gives 100, the
  // two ends of the spin box's range.
  UpDown33->setValue(std::isfinite(cells) ? RoundHalfEven(std::clamp(cells, 0.0, 1000.0))
                                          : UpDown33->minimum());
  UpDown2->setValue(settings_.Motok_m);
  UpDown3->setValue(settings_.Motok_stoim);
  // Called directly because setValue sends no signal when the value is unchanged, for example with
  // one strand at the first showing, and the sentence would stay empty.
  UpDown1Click();
  DrawKalibrGrid();
  ShowKalibrPage(Panel01);
}

void TFormKalibr::ShowKalibrPage(QFrame* page) {
  // Exactly one page is left visible, provided that the argument is one of these four.
  for (QFrame* each : {Panel01, Panel02, Panel03, Panel04}) each->setVisible(each == page);
  page->raise();
  for (const auto& [each, button] : forward_)
    if (each == page) {
      button->setDefault(true);
      // What the user types goes to the page's first box, else to its forward button.
      if (auto* box = page->findChild<QSpinBox*>())
        box->setFocus();
      else
        button->setFocus();
    }
}

void TFormKalibr::DrawKalibrGrid() {
  // The qualifier is needed: inside the class the plain name finds this method, which hides the
  // free function.
  kanvista::DrawKalibrGrid(kalibrGrid_, kalibrKoeff_);
  Image1->setPixmap(QPixmap::fromImage(kalibrGrid_));
}

void TFormKalibr::UpDown1Click() {
  // The prefix must match the one given to GapPlace in the constructor, or the spin box no longer
  // covers the blanks.
  const QString text = "Я вышиваю в" + QString(kStrandsGap, ' ') + StrandsWord(UpDown1->value());
  if (Label4->text() != text) Label4->setText(text);
}

void TFormKalibr::Button1Click() {
  // The limit keeps a cell at two pixels or more; at the limit a further press just draws the same
  // grid again.
  kalibrKoeff_ = std::max(kalibrKoeff_ - 1, kMinKalibrKoeff);
  DrawKalibrGrid();
}

void TFormKalibr::Button4Click() {
  kalibrKoeff_ = std::min(kalibrKoeff_ + 1, kMaxKalibrKoeff);
  DrawKalibrGrid();
}

// Stores everything first, because the settings dialog's edits and the recalculation that follow
// are meant to work from the new values.
void TFormKalibr::Button3Click() {
  settings_.nitka = UpDown1->value();
  settings_.KoeffWHCells = kalibrKoeff_;
  // The inverse of the conversion in FormShow: 56 cells in 10 cm give about 1.786 mm, which reads
  // back as 56. The spin box's minimum of 20 rules out a division by zero.
  settings_.Krest_mm = 100.0 / UpDown33->value();
  settings_.Motok_m = UpDown2->value();
  settings_.Motok_stoim = UpDown3->value();
  // The pointer stays null until SetFormNastr is called, so the wizard also works without a
  // settings dialog.
  if (formNastr_ != nullptr) formNastr_->FillEdits();
  for (QSpinBox* spinBox : {UpDown1, UpDown33, UpDown2, UpDown3})
    if (auto* edit = spinBox->findChild<QLineEdit*>())
      edit->setText(QString::number(spinBox->value()));
  // The callback is tested because calling an empty std::function throws. It runs before the
  // recalculation, which takes place whether or not a chart was loaded.
  if (!CheckChartLoaded(model_, messenger_) && openPicture_) openPicture_();
  session_.RecalcChart();
  accept();
}

}  // namespace kanvista
