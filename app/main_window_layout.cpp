// The widgets of the main window, top to bottom: tool bar, picture and preview panes,
// chart pane, palette pane, status bar.
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/file_dialog_filter.h"
#include "app/main_window.h"
#include "gui/skinned_button.h"
#include "gui/status_panels.h"
#include "views/picture_view.h"

namespace kanvista {
namespace {

const QColor kFormBackground(236, 233, 216);
const QColor kSeparatorColor(0, 128, 192);
const QColor kSplitterColor(0, 64, 200);

// A bevelled blue splitter bar.
class BlueSplitterHandle : public QSplitterHandle {
 public:
  using QSplitterHandle::QSplitterHandle;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, kSplitterColor);
    painter.setPen(kSplitterColor.lighter(160));
    painter.drawLine(area.topLeft(),
                     orientation() == Qt::Horizontal ? area.bottomLeft() : area.topRight());
    painter.setPen(kSplitterColor.darker(180));
    painter.drawLine(orientation() == Qt::Horizontal ? area.topRight() : area.bottomLeft(),
                     area.bottomRight());
  }
};

// Splitters draw a line while dragging and resize on release.
class BlueSplitter : public QSplitter {
 public:
  BlueSplitter(Qt::Orientation orientation, const char* name, QWidget* parent)
      : QSplitter(orientation, parent) {
    setObjectName(QString::fromLatin1(name));
    setOpaqueResize(false);
    setChildrenCollapsible(false);
    setHandleWidth(4);
  }

 protected:
  QSplitterHandle* createHandle() override { return new BlueSplitterHandle(orientation(), this); }
};

QWidget* MakePanel(const char* name, QWidget* parent = nullptr) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  return panel;
}

QLabel* MakeLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  if (*name) label->setObjectName(QString::fromLatin1(name));
  return label;
}

QWidget* MakeSeparator(QWidget* parent, const char* name = "") {
  auto* separator = new QWidget(parent);
  if (*name) separator->setObjectName(QString::fromLatin1(name));
  separator->setFixedSize(4, 31);
  separator->setAutoFillBackground(true);
  QPalette palette = separator->palette();
  palette.setColor(QPalette::Window, kSeparatorColor);
  separator->setPalette(palette);
  return separator;
}

QComboBox* MakeList(const char* name, const QStringList& items, int selected, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->addItems(items);
  list->setCurrentIndex(selected);
  return list;
}

QScrollArea* MakeScrollBox(const char* name, QWidget* content, QWidget* parent) {
  auto* box = new QScrollArea(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setWidget(content);
  box->setWidgetResizable(false);
  box->setAlignment(Qt::AlignCenter);
  return box;
}

QVBoxLayout* Column(QWidget* owner) {
  auto* layout = new QVBoxLayout(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

QHBoxLayout* Row(QWidget* owner, int margin = 0, int spacing = 0) {
  auto* layout = new QHBoxLayout(owner);
  layout->setContentsMargins(margin, 0, margin, 0);
  layout->setSpacing(spacing);
  return layout;
}

}  // namespace

SkinnedButton* TForm1::MakeButton(int number, QWidget* parent) {
  return new SkinnedButton(faces_, number, parent);
}

void TForm1::BuildLayout() {
  setObjectName(QStringLiteral("TForm1"));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSize(8);
  setFont(font);
  QPalette background = palette();
  background.setColor(QPalette::Window, kFormBackground);
  setPalette(background);
  setAutoFillBackground(true);
  setAttribute(Qt::WA_AlwaysShowToolTips);
  resize(925, 597);

  QVBoxLayout* layout = Column(this);
  layout->addWidget(BuildToolBar());

  splitter1_ = new BlueSplitter(Qt::Vertical, "Splitter1", this);
  splitter3_ = new BlueSplitter(Qt::Vertical, "Splitter3", splitter1_);

  QWidget* panel01 = MakePanel("Panel01");
  panel01->setMinimumHeight(100);
  splitter2_ = new BlueSplitter(Qt::Horizontal, "Splitter2", panel01);
  Column(panel01)->addWidget(splitter2_);
  splitter2_->addWidget(BuildOriginalPane());
  splitter2_->addWidget(BuildPreviewPane());
  splitter2_->setStretchFactor(0, 0);
  splitter2_->setStretchFactor(1, 1);
  splitter2_->setSizes({250, 675 - 4});

  splitter3_->addWidget(panel01);
  splitter3_->addWidget(BuildChartPane());
  splitter3_->setStretchFactor(0, 0);
  splitter3_->setStretchFactor(1, 1);

  splitter1_->addWidget(splitter3_);
  splitter1_->addWidget(BuildPaletePane());
  splitter1_->setStretchFactor(0, 1);
  splitter1_->setStretchFactor(1, 0);
  layout->addWidget(splitter1_, 1);

  statusBar1_ = new StatusPanels(
      {{45, true}, {45, true}, {120, false}, {400, false}, {75, true}, {50, false}}, this);
  statusBar1_->setObjectName(QStringLiteral("StatusBar1"));
  layout->addWidget(statusBar1_);

  pendingPanes_ = MainWindowGeometry{925, 597, 0, 0, 160, 111, 250};
}

QWidget* TForm1::BuildToolBar() {
  panel6_ = MakePanel("Panel6", this);
  panel6_->setFixedHeight(40);
  const int top = 5;
  int x = 5;
  for (int number : {1, 2, 3}) {
    MakeButton(number, panel6_)->move(x, top);
    x += 32;
  }
  MakeSeparator(panel6_, "Panel5")->move(x + 2, 4);
  x += 10;
  for (int number : {4, 5}) {
    MakeButton(number, panel6_)->move(x, top);
    x += 32;
  }
  imageStr_ = MakeLabel("ImageStr", QString(), panel6_);
  imageStr_->setPixmap(QPixmap(QStringLiteral(":/imagestr.png")));
  imageStr_->adjustSize();
  im09_ = MakeButton(9, panel6_);
  PlaceAboutButton();
  ResetHoversOver(panel6_, true);
  return panel6_;
}

QWidget* TForm1::BuildOriginalPane() {
  QWidget* pane = MakePanel("P_Original");
  pane->setMinimumWidth(230);
  QVBoxLayout* layout = Column(pane);

  QWidget* header = MakePanel("Panel12", pane);
  auto* headerLayout = new QVBoxLayout(header);
  headerLayout->setContentsMargins(4, 2, 4, 2);
  headerLayout->setSpacing(0);
  headerLayout->addWidget(
      MakeLabel("Label1", QStringLiteral("Размеры изображения, клеточек (пикс.)"), header));
  auto* sizes = new QHBoxLayout;
  sizes->setSpacing(4);
  sizes->addWidget(MakeLabel("Label2", QStringLiteral("Ширина:"), header));
  labelImageVW_ = MakeLabel("LabelImageV_W", QStringLiteral("0"), header);
  sizes->addWidget(labelImageVW_);
  sizes->addSpacing(12);
  sizes->addWidget(MakeLabel("Label3", QStringLiteral("Высота:"), header));
  labelImageVH_ = MakeLabel("LabelImageV_H", QStringLiteral("0"), header);
  sizes->addWidget(labelImageVH_);
  sizes->addStretch(1);
  headerLayout->addLayout(sizes);
  layout->addWidget(header);

  pbOriginal_ = new PictureView;
  pbOriginal_->setObjectName(QStringLiteral("PB_Original"));
  sbOriginal_ = MakeScrollBox("SB_Original", pbOriginal_, pane);
  layout->addWidget(sbOriginal_, 1);

  ResetHoversOver(sbOriginal_->viewport(), true);
  ResetHoversOver(header, true);
  for (QLabel* label : header->findChildren<QLabel*>())
    if (label != labelImageVW_) ResetHoversOver(label, true);
  return pane;
}

QWidget* TForm1::BuildPreviewPane() {
  QWidget* pane = MakePanel("P_Preview");
  pane->setMinimumWidth(260);
  QVBoxLayout* layout = Column(pane);

  QWidget* header = MakePanel("Panel10", pane);
  header->setFixedHeight(33);
  QHBoxLayout* headerLayout = Row(header, 4, 4);
  cbPreview_ = MakeList("CB_Preview",
                        {QStringLiteral("20%"), QStringLiteral("50%"), QStringLiteral("75%"),
                         QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%"),
                         QStringLiteral("500%"), QStringLiteral("1000%")},
                        3, header);
  headerLayout->addWidget(cbPreview_);
  headerLayout->addWidget(MakeButton(6, header));
  headerLayout->addWidget(MakeButton(19, header));
  headerLayout->addStretch(1);
  headerLayout->addWidget(
      MakeLabel("Label4", QStringLiteral("Размеры готового изображения в см.:"), header));
  headerLayout->addWidget(MakeLabel("Label6", QStringLiteral("Ширина:"), header));
  labelListW_ = MakeLabel("LabelListW", QString(), header);
  headerLayout->addWidget(labelListW_);
  headerLayout->addWidget(MakeLabel("Label8", QStringLiteral("Высота:"), header));
  labelListH_ = MakeLabel("LabelListH", QString(), header);
  headerLayout->addWidget(labelListH_);
  layout->addWidget(header);

  QWidget* body = new QWidget(pane);
  QHBoxLayout* bodyLayout = Row(body);
  auto* pbPreview = MakePanel("PB_Preview");
  pbPreview->resize(0, 0);
  sbPreview_ = MakeScrollBox("SB_Preview", pbPreview, body);
  bodyLayout->addWidget(sbPreview_, 1);

  QWidget* sliderPanel = MakePanel("PanelTrackBarW", body);
  panelTrackBarW_ = sliderPanel;
  sliderPanel->setFixedWidth(36);
  sliderPanel->setAutoFillBackground(true);
  QPalette red = sliderPanel->palette();
  red.setColor(QPalette::Window, QColor(255, 0, 0));
  sliderPanel->setPalette(red);
  auto* slider = new QSlider(Qt::Vertical, sliderPanel);
  trackBarW_ = slider;
  slider->setObjectName(QStringLiteral("TrackBarW"));
  slider->setRange(0, 10);
  slider->setValue(7);
  slider->setTickPosition(QSlider::TicksBothSides);
  Row(sliderPanel, 2)->addWidget(slider);
  bodyLayout->addWidget(sliderPanel);
  layout->addWidget(body, 1);

  ResetHoversOver(sbPreview_->viewport(), true);
  ResetHoversOver(header, true);
  for (const char* name : {"Label4", "Label6", "Label8", "LabelListW", "LabelListH"})
    ResetHoversOver(header->findChild<QLabel*>(QString::fromLatin1(name)), true);
  return pane;
}

QWidget* TForm1::BuildChartPane() {
  QWidget* pane = MakePanel("P_Setka");
  pane->setMinimumHeight(150);
  QVBoxLayout* layout = Column(pane);

  QWidget* toolBar = MakePanel("Panel11", pane);
  toolBar->setFixedHeight(40);
  QHBoxLayout* bar = Row(toolBar, 4, 2);
  QWidget* zoomPanel = MakePanel("PanelErrorZoom", toolBar);
  zoomPanel->setAutoFillBackground(true);
  cbSetka_ = MakeList("CB_Setka",
                      {QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%"),
                       QStringLiteral("300%"), QStringLiteral("500%"), QStringLiteral("1000%")},
                      2, zoomPanel);
  Row(zoomPanel, 3)->addWidget(cbSetka_);
  zoomPanel->setFixedHeight(31);
  bar->addWidget(zoomPanel);
  bar->addWidget(MakeButton(7, toolBar));
  bar->addWidget(MakeButton(8, toolBar));
  std::array<SkinnedButton*, 6>& toggles = viewToggles_;
  toggles[3] = MakeButton(13, toolBar);
  toggles[2] = MakeButton(12, toolBar);
  toggles[4] = MakeButton(14, toolBar);
  bar->addWidget(toggles[3]);
  bar->addWidget(toggles[2]);
  bar->addWidget(toggles[4]);
  bar->addWidget(MakeSeparator(toolBar));
  toggles[0] = MakeButton(10, toolBar);
  toggles[1] = MakeButton(11, toolBar);
  bar->addWidget(toggles[0]);
  bar->addWidget(toggles[1]);
  bar->addWidget(MakeSeparator(toolBar));
  toggles[5] = MakeButton(15, toolBar);
  bar->addWidget(toggles[5]);
  bar->addStretch(1);
  for (SkinnedButton* toggle : toggles) toggle->SetTag(kButtonOn);
  layout->addWidget(toolBar);

  auto* pbSetka = MakePanel("PB_Setka");
  pbSetka->resize(0, 0);
  sbSetka_ = MakeScrollBox("SB_Setka", pbSetka, pane);
  layout->addWidget(sbSetka_, 1);

  ResetHoversOver(toolBar, true);
  ResetHoversOver(sbSetka_->viewport(), true);
  return pane;
}

QWidget* TForm1::BuildPaletePane() {
  QWidget* pane = MakePanel("P_PaleteTable");
  pane->setMinimumSize(632, 140);
  QHBoxLayout* layout = Row(pane);

  sgPaleteTable_ = new QTableWidget(0, 12, pane);
  sgPaleteTable_->setObjectName(QStringLiteral("SG_PaleteTable"));
  sgPaleteTable_->setHorizontalHeaderLabels(
      {QStringLiteral("№"), QStringLiteral("Оригинал"), QStringLiteral("Символ"),
       QStringLiteral("DMC"), QStringLiteral("цв.DMC"), QStringLiteral("Color name"),
       QStringLiteral("Назв. цвета"), QStringLiteral("Anchor"), QStringLiteral("Площадь"),
       QStringLiteral("Метраж"), QStringLiteral("Мотков"), QStringLiteral("Стоимость")});
  const int widths[12] = {30, 20, 20, 20, 40, 110, 125, 64, 64, 64, 64, 64};
  // The stored widths go down to 10 pixels, below what the style would allow.
  sgPaleteTable_->horizontalHeader()->setMinimumSectionSize(10);
  for (int column = 0; column < 12; ++column)
    sgPaleteTable_->setColumnWidth(column, widths[column]);
  sgPaleteTable_->verticalHeader()->hide();
  sgPaleteTable_->verticalHeader()->setDefaultSectionSize(19);
  sgPaleteTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgPaleteTable_->hide();  // until the first picture is loaded
  layout->addWidget(sgPaleteTable_, 1);
  layout->addStretch(0);
  ResetHoversOver(sgPaleteTable_->viewport(), true);

  QWidget* panel = MakePanel("PanelPalete", pane);
  panel->setFixedWidth(180);
  QVBoxLayout* column = Column(panel);

  QWidget* band = new QWidget(panel);
  band->setFixedHeight(45);
  auto* bandLayout = new QVBoxLayout(band);
  bandLayout->setContentsMargins(4, 2, 4, 2);
  bandLayout->setSpacing(2);
  auto* brandRow = new QHBoxLayout;
  brandRow->addWidget(MakeLabel("LabelAnalog", QStringLiteral("Аналог:"), band));
  cbVidNitka_ =
      MakeList("CB_VidNitka",
               {QStringLiteral("Madeira"), QStringLiteral("Anchor"), QStringLiteral("Mayflower"),
                QStringLiteral("J&P Coats"), QStringLiteral("СПб"),
                QStringLiteral("Китай (Bestex)"), QStringLiteral("Гамма")},
               1, band);
  brandRow->addWidget(cbVidNitka_, 1);
  bandLayout->addLayout(brandRow);
  labelPaleteColors_ = MakeLabel("LabelPaleteColors", QStringLiteral("Цветов: 0"), band);
  QFont bold = labelPaleteColors_->font();
  bold.setBold(true);
  labelPaleteColors_->setFont(bold);
  bandLayout->addWidget(labelPaleteColors_);
  column->addWidget(band);

  auto* imagePalete = MakePanel("ImagePalete");
  imagePalete->resize(150, 0);
  scrollBoxPalete_ = MakeScrollBox("ScrollBoxPalete", imagePalete, panel);
  scrollBoxPalete_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  column->addWidget(scrollBoxPalete_, 1);

  QWidget* buttons = MakePanel("Panel2", panel);
  buttons->setFixedHeight(26);
  QHBoxLayout* buttonRow = Row(buttons, 4, 4);
  imageTekSxCombo_ = MakeLabel("ImageTekSxCombo", QString(), buttons);
  imageTekSxCombo_->setFixedSize(20, 20);
  buttonRow->addWidget(imageTekSxCombo_);
  buttonRow->addWidget(MakeButton(20, buttons));
  buttonRow->addWidget(MakeButton(21, buttons));
  buttonRow->addStretch(1);
  column->addWidget(buttons);

  statusBarPalete_ = new StatusPanels({{52, true}, {52, true}, {50, false}}, panel);
  statusBarPalete_->setObjectName(QStringLiteral("StatusBarPalete"));
  column->addWidget(statusBarPalete_);
  layout->addWidget(panel);

  ResetHoversOver(imagePalete, false);
  ResetHoversOver(statusBarPalete_, false);
  for (QLabel* label : statusBarPalete_->findChildren<QLabel*>()) ResetHoversOver(label, false);
  ResetHoversOver(labelPaleteColors_, false);
  ResetHoversOver(buttons, false);
  return pane;
}

// Made on first use, since building them costs a good part of the time before the splash.
void TForm1::CreateFileDialogs() {
  if (openPictureDialog1_) return;
  openPictureDialog1_ = new QFileDialog(this, QStringLiteral("Загрузка изображения"));
  openPictureDialog1_->setObjectName(QStringLiteral("OpenPictureDialog1"));
  openPictureDialog1_->setOption(QFileDialog::DontUseNativeDialog);
  openPictureDialog1_->setOption(QFileDialog::HideNameFilterDetails);
  openPictureDialog1_->setAcceptMode(QFileDialog::AcceptOpen);
  // The program checks the name itself, so a missing file gets its own message.
  openPictureDialog1_->setFileMode(QFileDialog::AnyFile);
  openPictureDialog1_->setNameFilters(NameFilters(QString::fromUtf8(kOpenPictureFilter)));

  savePictureDialog3_ = new QFileDialog(this, QStringLiteral("Сохранение рисунка"));
  savePictureDialog3_->setObjectName(QStringLiteral("SavePictureDialog3"));
  savePictureDialog3_->setOption(QFileDialog::DontUseNativeDialog);
  savePictureDialog3_->setOption(QFileDialog::HideNameFilterDetails);
  // The program asks its own overwrite question.
  savePictureDialog3_->setOption(QFileDialog::DontConfirmOverwrite);
  savePictureDialog3_->setAcceptMode(QFileDialog::AcceptSave);
  savePictureDialog3_->setDefaultSuffix(QStringLiteral("bmp"));
  savePictureDialog3_->setNameFilters(NameFilters(QString::fromUtf8(kSavePictureFilter)));
}

}  // namespace kanvista
