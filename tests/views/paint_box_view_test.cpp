/*
 * Drives a scrolling paint box through real widgets and records the areas it is asked to paint, in
 * box coordinates. Setting the size or a scroll bar moves the box origin; grabbing or exposing the
 * window then causes the paint whose area is checked. Where earlier paints would count, the record
 * is cleared before the step under test.
 */
#include "views/paint_box_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <vector>

namespace kanvista {
namespace {

// Remembers what it was asked to paint.
class RecordingBox final : public PaintBoxView {
 public:
  std::vector<QRect> painted;

 protected:
  void PaintBox(QPainter& painter, const QRect& area) override {
    painted.push_back(area);
    painter.fillRect(area, Qt::red);
  }
};

TEST(PaintBoxViewTest, SmallBoxIsCentredAndOnlyItsPartIsPainted) {
  RecordingBox box;
  box.resize(400, 300);
  box.SetPaintBoxSize({210, 140});
  const int frame = box.frameWidth();
  const int visibleWidth = 400 - 2 * frame;
  const int visibleHeight = 300 - 2 * frame;
  EXPECT_EQ(box.BoxOrigin(), QPoint((visibleWidth - 210) / 2, (visibleHeight - 140) / 2));
  const QImage shot = box.grab().toImage();
  EXPECT_EQ(shot.pixelColor(frame + box.BoxOrigin().x(), frame + box.BoxOrigin().y()),
            QColor(Qt::red));
  // Row 150 lies within the box's height, so this pixel is outside only by being one column left
  // of it.
  EXPECT_NE(shot.pixelColor(frame + box.BoxOrigin().x() - 1, frame + 150), QColor(Qt::red));
  ASSERT_FALSE(box.painted.empty());
  EXPECT_EQ(box.painted.back(), QRect(0, 0, 210, 140));
}

TEST(PaintBoxViewTest, LargeBoxScrollsAndKeepsItsProportionAcrossAZoom) {
  RecordingBox box;
  box.resize(400, 300);
  box.SetPaintBoxSize({40000, 40000});
  EXPECT_EQ(box.BoxOrigin(), QPoint(0, 0));
  QScrollBar* h = box.horizontalScrollBar();
  const int oldMaximum = h->maximum();
  h->setValue(oldMaximum / 2);
  // The minus binds before the division, and division truncates towards zero, so an odd maximum
  // still matches -(oldMaximum / 2).
  EXPECT_EQ(box.BoxOrigin().x(), -oldMaximum / 2);
  box.SetPaintBoxSize({20000, 40000});
  EXPECT_NEAR(h->value(), h->maximum() / 2, 1);
  box.painted.clear();
  box.grab();
  ASSERT_FALSE(box.painted.empty());
  // Only what is in view, never the whole box.
  EXPECT_LE(box.painted.back().width(), 400);
  EXPECT_EQ(box.painted.back().left(), h->value());
}

TEST(PaintBoxViewTest, AScrollStepRepaintsOnlyTheStripThatCameIntoView) {
  RecordingBox box;
  box.resize(400, 300);
  box.SetPaintBoxSize({5000, 5000});
  box.show();
  // Scrolling makes paint events only for a window on screen, and the first full paint has to be
  // over before the record is cleared.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  QApplication::processEvents();
  box.painted.clear();
  box.verticalScrollBar()->setValue(box.verticalScrollBar()->value() + 20);
  QApplication::processEvents();
  ASSERT_FALSE(box.painted.empty());
  int rows = 0;
  for (const QRect& area : box.painted) rows += area.height();
  EXPECT_EQ(rows, 20);
  // QRect::bottom() is the last row inside, so 20 new rows begin at bottom - 19.
  EXPECT_EQ(box.painted.back().top(), box.VisibleBoxRect().bottom() - 19);
}

}  // namespace
}  // namespace kanvista
