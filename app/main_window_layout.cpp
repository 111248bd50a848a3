// The widgets of the main window, top to bottom: tool bar, picture and preview panes,
// chart pane, palette pane, status bar.
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/file_dialog_filter.h"
#include "app/main_window.h"
#include "gui/skinned_button.h"
#include "gui/status_panels.h"
#include "gui/widget_parts.h"
#include "views/grid_pane.h"
#include "views/palete_pane.h"
#include "views/picture_pane.h"
#include "views/preview_pane.h"

namespace kanvista {
namespace {

// Builds the main window's widgets as nested splitters, so that the panes can be resized against
// each other. BuildLayout stacks the tool bar, the outer splitter and the status bar in one
// column. The outer splitter holds an inner one above the palette pane, and the inner one holds
// the picture and preview panel above the chart pane. The panes share one session and get
// callbacks into this window for messages and hover resets. CreateFileDialogs stands apart from
// this and makes the open dialog on demand.
const QColor kFormBackground(236, 233, 216);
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
    // In a horizontal splitter the bar stands upright, so its light edge is on the left and its
    // dark edge on the right; in a vertical one they are top and bottom.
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
  const HoverWatch watch = [this](QWidget* surface, bool blanksReadOut) {
    ResetHoversOver(surface, blanksReadOut);
  };
  picturePane_ = new PicturePane(session_, watch);
  previewPane_ = new PreviewPane(session_, stitchTextures_, faces_, watch);
  // A callable rather than the current messenger, so that the pane can pick up one set later by
  // SetMessenger.
  previewPane_->SetMessenger([this]() -> Messenger& { return *messenger_; });
  splitter2_->addWidget(picturePane_);
  splitter2_->addWidget(previewPane_);
  // Width gained by the window goes to the preview; the picture pane keeps its own.
  splitter2_->setStretchFactor(0, 0);
  splitter2_->setStretchFactor(1, 1);
  // Fills the 925-pixel start width: 250 for the picture, 4 for the splitter bar and 671 for the
  // preview.
  splitter2_->setSizes({250, 675 - 4});

  splitter3_->addWidget(panel01);
  gridPane_ = new GridPane(
      session_, symbols_, [this]() -> Messenger& { return *messenger_; }, faces_, watch);
  splitter3_->addWidget(gridPane_);
  splitter3_->setStretchFactor(0, 0);
  splitter3_->setStretchFactor(1, 1);

  splitter1_->addWidget(splitter3_);
  paletePane_ = new PaletePane(session_, faces_, watch);
  paletePane_->SetMessenger([this]() -> Messenger& { return *messenger_; });
  paletePane_->SetSymbols(&symbols_);
  splitter1_->addWidget(paletePane_);
  splitter1_->setStretchFactor(0, 1);
  splitter1_->setStretchFactor(1, 0);
  layout->addWidget(splitter1_, 1);

  // ShowStatus addresses these panels by position: index 2 takes the cost text, 3 the picture path
  // and 4 the similarity text, so a panel inserted before them would shift all three.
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
  // With 32 pixels a button, these stand at 5, 37 and 69 and leave x at 101. The separator then
  // goes to 103 and the next two buttons to 111 and 143.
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

// Made on first use, since building it costs a good part of the time before the splash.
void TForm1::CreateFileDialogs() {
  if (openPictureDialog1_) return;
  openPictureDialog1_ = new QFileDialog(this, QStringLiteral("Загрузка изображения"));
  openPictureDialog1_->setObjectName(QStringLiteral("OpenPictureDialog1"));
  // The options are set before the other properties, as Qt asks. With filter details hidden, the
  // list shows each description without its bracketed patterns.
  openPictureDialog1_->setOption(QFileDialog::DontUseNativeDialog);
  openPictureDialog1_->setOption(QFileDialog::HideNameFilterDetails);
  openPictureDialog1_->setAcceptMode(QFileDialog::AcceptOpen);
  // The program checks the name itself, so a missing file gets its own message.
  openPictureDialog1_->setFileMode(QFileDialog::AnyFile);
  openPictureDialog1_->setNameFilters(NameFilters(QString::fromUtf8(kOpenPictureFilter)));
}

}  // namespace kanvista
