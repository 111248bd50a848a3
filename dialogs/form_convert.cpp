#include "dialogs/form_convert.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <array>

#include "core/base/messenger.h"
#include "gui/raster_image.h"

namespace kanvista {
namespace {

// The reduced picture straight from its palette and indexes, in the screen's own 32-bit
// format, so that neither a copy nor a conversion of the whole picture comes between the
// reduction and the paint.
QPixmap PixmapOf(const IndexedPicture& picture, qreal devicePixelRatio) {
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  std::array<QRgb, 256> colors{};
  for (std::size_t i = 0; i < picture.palette.size() && i < colors.size(); ++i)
    colors[i] =
        qRgb(RedOf(picture.palette[i]), GreenOf(picture.palette[i]), BlueOf(picture.palette[i]));
  const std::uint8_t* index = picture.indexes.data();
  for (int y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < picture.width; ++x) row[x] = colors[*index++];
  }
  QPixmap pixmap = QPixmap::fromImage(std::move(image));
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items, int start) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->addItems(items);
  list->setCurrentIndex(start);
  return list;
}

QScrollArea* MakeView(QWidget* parent, QLabel* image) {
  auto* area = new QScrollArea(parent);
  image->setAlignment(Qt::AlignCenter);
  area->setWidget(image);
  area->setWidgetResizable(true);
  area->setAlignment(Qt::AlignCenter);
  return area;
}

}  // namespace

TFormConvert::TFormConvert(Messenger& messenger, QWidget* parent)
    : QDialog(parent), messenger_(messenger), jobs_(ReducePicture) {
  setObjectName("TFormConvert");
  setWindowTitle(QStringLiteral("Преобразование изображения"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  setMinimumSize(620, 300);
  resize(760, 480);

  auto* label4 = new QLabel(
      QStringLiteral("Загружаемое изображение необходимо преобразовать в индексированное - "
                     "содержащее определенное количество оттенков (не более 256). Выберите "
                     "палитру, способ размытия, а также максимальное количество цветов, которое "
                     "должно быть в изображении."),
      this);
  label4->setObjectName("Label4");
  label4->setWordWrap(true);

  comboBoxPalete_ =
      MakeList(this, "ComboBoxPalete",
               {QStringLiteral("Windows системная (20 цветов)"),
                QStringLiteral("Windows черно-белая (4 цвета)"),
                QStringLiteral("Windows оптимизированная (256 цветов)"),
                QStringLiteral("Монохромная (черный и белый)"),
                QStringLiteral("Оттенки серого (256 цветов)"), QStringLiteral("Web (216 цветов)"),
                QStringLiteral("Оптимизированная (8-256 цветов)")},
               6);
  comboBoxColors_ = MakeList(
      this, "ComboBoxColors",
      {QStringLiteral("8 цветов"), QStringLiteral("16 цветов"), QStringLiteral("32 цвета"),
       QStringLiteral("64 цвета"), QStringLiteral("128 цветов"), QStringLiteral("256 цветов")},
      2);
  comboBoxBlur_ = MakeList(
      this, "ComboBoxBlur",
      {QStringLiteral("Floyd Steinberg"), QStringLiteral("Stucki"), QStringLiteral("Sierra"),
       QStringLiteral("Jarvis, Judice & Ninke"), QStringLiteral("Stevenson & Arche"),
       QStringLiteral("Burkes"), QStringLiteral("Nearest color")},
      6);

  auto* choices = new QGridLayout;
  choices->addWidget(new QLabel(QStringLiteral("Палитра:"), this), 0, 0);
  choices->addWidget(comboBoxPalete_, 0, 1);
  choices->addWidget(new QLabel(QStringLiteral("Цветов:"), this), 1, 0);
  choices->addWidget(comboBoxColors_, 1, 1);
  choices->addWidget(new QLabel(QStringLiteral("Размытие:"), this), 2, 0);
  choices->addWidget(comboBoxBlur_, 2, 1);
  choices->setColumnStretch(1, 1);

  imageBitmap_ = new QLabel;
  imageBitmap_->setObjectName("ImageBitmap");
  imageGif_ = new QLabel;
  imageGif_->setObjectName("ImageGIF");
  sourceArea_ = MakeView(this, imageBitmap_);
  resultArea_ = MakeView(this, imageGif_);
  // Equal stretch: the source always takes half of the width.
  auto* pictures = new QHBoxLayout;
  pictures->setSpacing(0);
  pictures->addWidget(sourceArea_, 1);
  pictures->addWidget(resultArea_, 1);

  // The buttons sit at fixed distances from the right edge (see PlaceButtons).
  buttonPanel_ = new QWidget(this);
  buttonPanel_->setFixedHeight(40);
  button2_ = new QPushButton(QStringLiteral("OK"), buttonPanel_);
  button2_->setObjectName("Button2");
  button2_->setDefault(true);
  button3_ = new QPushButton(QStringLiteral("Отмена"), buttonPanel_);
  button3_->setObjectName("Button3");
  for (QPushButton* button : {button2_, button3_}) button->setGeometry(0, 8, 97, 25);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label4);
  layout->addLayout(choices);
  layout->addLayout(pictures, 1);
  layout->addWidget(buttonPanel_);
  layout->setContentsMargins(8, 8, 0, 0);

  for (QComboBox* list : {comboBoxPalete_, comboBoxColors_, comboBoxBlur_})
    connect(list, &QComboBox::currentIndexChanged, this, &TFormConvert::ChoiceChanged);
  LinkScrolling();
  connect(button2_, &QPushButton::clicked, this, &TFormConvert::Button2Click);
  connect(button3_, &QPushButton::clicked, this, [this] { done(kResultCancel); });
  connect(&jobs_, &ReductionJobs::Finished, this, &TFormConvert::JobFinished);
  UpdateColorsEnabled();
}

TFormConvert::~TFormConvert() = default;

std::optional<Raster> TFormConvert::Run(const Raster& source) {
  SetSource(source);
  ClearResult();
  Convert();
  if (exec() != kResultOk || !ResultPicture()) return std::nullopt;
  return ResultPicture();
}

void TFormConvert::SetSource(const Raster& source) {
  source_ = std::make_shared<const Raster>(source);
  jobs_.SetSource(source_);
  // What ImageGIF shows now belongs to the last picture.
  shown_.reset();
  result_.reset();
  pending_.reset();
  busy_.reset();
  if (source_->Empty())
    imageBitmap_->clear();
  else
    imageBitmap_->setPixmap(PixmapOf(*source_, devicePixelRatioF()));
  // A new picture starts at its top left.
  for (QScrollArea* area : {sourceArea_, resultArea_}) {
    area->horizontalScrollBar()->setValue(0);
    area->verticalScrollBar()->setValue(0);
  }
}

// The two panes show the same part of the picture: a scroll of either moves both, and a pane
// whose picture changes size takes the other's place.
void TFormConvert::LinkScrolling() {
  const auto link = [this](QScrollBar* a, QScrollBar* b) {
    connect(a, &QScrollBar::valueChanged, b, &QScrollBar::setValue);
    connect(b, &QScrollBar::valueChanged, a, &QScrollBar::setValue);
    connect(a, &QScrollBar::rangeChanged, this, [a, b] { a->setValue(b->value()); });
    connect(b, &QScrollBar::rangeChanged, this, [a, b] { b->setValue(a->value()); });
  };
  link(sourceArea_->horizontalScrollBar(), resultArea_->horizontalScrollBar());
  link(sourceArea_->verticalScrollBar(), resultArea_->verticalScrollBar());
}

void TFormConvert::ClearResult() {
  shown_.reset();
  result_.reset();
  pending_.reset();
  busy_.reset();
  imageGif_->clear();
}

const std::optional<Raster>& TFormConvert::ResultPicture() const {
  static const std::optional<Raster> none;
  if (pending_ || !shown_) return none;
  if (!result_) result_ = ToRaster(*shown_);
  return result_;
}

bool TFormConvert::Shows(const ReductionChoices& choices) const {
  return shown_ && shownChoices_ == choices;
}

void TFormConvert::Convert() {
  if (!source_ || source_->Empty()) {
    messenger_.Warning(kMsgNoSourcePicture);
    done(kResultNo);
    return;
  }
  const ReductionChoices choices = Choices();
  pending_.reset();
  busy_.reset();
  // Showing the dialog converts again what opening the picture just converted.
  if (Shows(choices)) return;
  ReductionJobs::Result picture;
  {
    const BusyCursor busy;
    picture = jobs_.Wait(choices);
  }
  if (picture)
    Show(std::move(picture), choices);
  else
    Fail();
}

void TFormConvert::Request(const ReductionChoices& choices) {
  if (Shows(choices)) {
    // The dialog just shown, or back to the choice on screen before its successor came.
    pending_.reset();
    busy_.reset();
    LookAhead();
    return;
  }
  if (ReductionJobs::Result kept = jobs_.Kept(choices)) {
    pending_.reset();
    busy_.reset();
    Show(std::move(kept), choices);
    return;
  }
  pending_ = choices;
  if (!busy_) busy_.emplace();
  // One wanted reduction at a time: the choice made while it runs starts when it ends, and
  // the choices passed by meanwhile are never reduced.
  if (!jobs_.Running(choices) && !jobs_.WantedRunning()) jobs_.StartWanted(choices);
}

void TFormConvert::JobFinished(const ReductionChoices& choices, bool succeeded) {
  if (!pending_) return;
  if (*pending_ == choices) {
    pending_.reset();
    busy_.reset();
    if (succeeded)
      Show(jobs_.Kept(choices), choices);
    else
      Fail();
    return;
  }
  Request(*pending_);
}

void TFormConvert::Show(ReductionJobs::Result picture, const ReductionChoices& choices) {
  shown_ = std::move(picture);
  shownChoices_ = choices;
  jobs_.SetFocus(choices);
  result_.reset();
  imageGif_->setPixmap(PixmapOf(*shown_, devicePixelRatioF()));
  if (isVisible()) LookAhead();
}

void TFormConvert::LookAhead() {
  // What was queued ahead of the last choice gives way to what is one change from this one.
  jobs_.StopLookAhead();
  if (!lookAhead_) return;
  for (const ReductionChoices& next : ChoicesOneChangeAway(shownChoices_))
    jobs_.StartLookAhead(next);
}

void TFormConvert::SetLookAhead(bool lookAhead) {
  lookAhead_ = lookAhead;
  if (!lookAhead_) jobs_.StopLookAhead();
}

void TFormConvert::Fail() {
  ClearResult();
  messenger_.Error(kMsgConversionFailed);
  done(kResultNo);
}

ReductionChoices TFormConvert::Choices() const {
  return {comboBoxPalete_->currentIndex(), comboBoxColors_->currentIndex(),
          comboBoxBlur_->currentIndex()};
}

void TFormConvert::SetChoices(const ReductionChoices& choices) {
  const auto set = [](QComboBox* list, int index) {
    if (index < 0 || index >= list->count()) return;
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(index);
  };
  set(comboBoxPalete_, choices.palette);
  set(comboBoxColors_, choices.colors);
  set(comboBoxBlur_, choices.dither);
  UpdateColorsEnabled();
}

void TFormConvert::done(int result) {
  // Nothing more is reduced for a closed dialog, and what was kept for it is let go.
  pending_.reset();
  busy_.reset();
  jobs_.Forget();
  // A dialog that is not shown only remembers the result, as a modal one shown later
  // starts afresh.
  if (isVisible())
    QDialog::done(result);
  else
    setResult(result);
}

void TFormConvert::reject() { done(kResultCancel); }

void TFormConvert::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  PlaceButtons();
  // Once the dialog's own event loop runs, so that a failing conversion can close it.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (isVisible()) ChoiceChanged();
      },
      Qt::QueuedConnection);
}

void TFormConvert::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceButtons();
}

void TFormConvert::ChoiceChanged() {
  UpdateColorsEnabled();
  // Off screen nobody waits for a paint, and whoever changed the list reads the result next.
  if (isVisible() && source_ && !source_->Empty())
    Request(Choices());
  else
    Convert();
}

void TFormConvert::UpdateColorsEnabled() {
  const bool optimised = comboBoxPalete_->currentIndex() == kOptimisedPaletteChoice;
  if (colorsColored_ && colorsEnabled_ == optimised) return;
  colorsColored_ = true;
  colorsEnabled_ = optimised;
  comboBoxColors_->setEnabled(optimised);
  // The window colour while it can be chosen, the button face while not.
  QPalette colors = comboBoxColors_->palette();
  const QPalette standard = QApplication::palette(comboBoxColors_);
  const QColor face = optimised ? standard.color(QPalette::Base) : standard.color(QPalette::Button);
  for (const QPalette::ColorGroup group :
       {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    colors.setColor(group, QPalette::Base, face);
    colors.setColor(group, QPalette::Button, face);
  }
  comboBoxColors_->setPalette(colors);
}

void TFormConvert::PlaceButtons() {
  // "OK" 219 and "Отмена" 115 pixels left of the dialog's right edge.
  const int panelLeft = buttonPanel_->mapTo(this, QPoint(0, 0)).x();
  button2_->move(width() - 219 - panelLeft, button2_->y());
  button3_->move(width() - 115 - panelLeft, button3_->y());
}

void TFormConvert::Button2Click() {
  // OK during a reduction takes its result, as the user chose it.
  if (pending_) {
    Convert();
    if (!isVisible()) return;
  }
  if (ResultPicture()) {
    done(kResultOk);
  } else {
    messenger_.Warning(kMsgNotConverted);
  }
}

}  // namespace kanvista
