// The chart grid in the main window: built with the chart, the pointer read-out over it and over
// the picture, the export button and the hidden animation's labels.
#include <QAbstractScrollArea>
#include <QLabel>
#include <QMouseEvent>
#include <QtTest/QTest>

#include "gui/status_panels.h"
#include "views/grid_pane.h"
#include "views/grid_view.h"
#include "wired_main_window.h"

namespace kanvista::test {
namespace {

using WiredGridTest = WiredMainWindowTest;

// Hovers without a button; the position is in the widget's own coordinates. For the grid the
// target is the viewport, since a scroll area receives its mouse events there.
void MoveTo(QWidget* widget, QPoint at) {
  QMouseEvent event(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

void ClickOn(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
}

TEST_F(WiredGridTest, TheGridTakesTheChartAndReadsThePointer) {
  StartWithPicture();
  auto* grid = Child<GridView>("SB_Setka");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GridCellSize(), 14);
  // The paint box is as large as the chart at 14 pixels a cell, with no margin of its own.
  EXPECT_EQ(grid->PaintBoxSize(),
            QSize(14 * form.Model().ChartWidth, 14 * form.Model().ChartHeight));
  auto* status = Child<StatusPanels>("StatusBar1");
  // Cells are 14 pixels, so 20 / 14 is column 1 and 6 / 14 is row 0; the panels count from one and
  // show 2 and 1.
  MoveTo(grid->viewport(), grid->BoxOrigin() + QPoint(20, 6));
  EXPECT_EQ(status->PanelText(0), "2");
  EXPECT_EQ(status->PanelText(1), "1");
  // Off the small centred chart onto the scroll box's empty area.
  MoveTo(grid->viewport(), grid->BoxOrigin() - QPoint(3, 3));
  // Outside the chart the panels hold a single blank, not an empty string.
  EXPECT_EQ(status->PanelText(0), " ");
  EXPECT_EQ(status->PanelText(1), " ");

  QWidget* original = Child("PB_Original");
  // Over the picture one pixel is one cell, so the first pixel reads 1, 1 and the last reads the
  // chart's width and height.
  MoveTo(original, QPoint(0, 0));
  EXPECT_EQ(status->PanelText(0), "1");
  EXPECT_EQ(status->PanelText(1), "1");
  const QPoint last(form.Model().ChartWidth - 1, form.Model().ChartHeight - 1);
  MoveTo(original, last);
  EXPECT_EQ(status->PanelText(0), QString::number(last.x() + 1));
  EXPECT_EQ(status->PanelText(1), QString::number(last.y() + 1));
}

TEST_F(WiredGridTest, TheLabelsStartAndStopTheHiddenAnimation) {
  StartWithPicture();
  auto* pane = Child<GridPane>("P_Setka");
  ClickOn(Child("LabelImageV_H"));
  // The timer's step is called by hand, so the test doesn't wait for real time to pass.
  pane->Timer1Tick();
  EXPECT_TRUE(pane->AnimationRunning());
  ClickOn(Child("LabelListH"));
  EXPECT_FALSE(pane->AnimationRunning());
  // Stopping must also take the animation off the grid, not merely halt it.
  EXPECT_FALSE(pane->Grid().AnimationShown());
}

TEST_F(WiredGridTest, ExportWithoutAChartWarns) {
  Start();
  // Drops what the start may have reported, so that the last message can come from the click
  // alone.
  messages.messages.clear();
  emit form.Button(QStringLiteral("Im07"))->clicked();
  EXPECT_EQ(messages.Last(), kMsgLoadPictureFirst);
}

}  // namespace
}  // namespace kanvista::test
