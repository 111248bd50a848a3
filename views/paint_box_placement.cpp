/*
 * Computes the placement of a paint box from plain integers, without touching a widget.
 * PlacePaintBoxIn works in a fixed order, since each step needs the one before: the bars, the
 * viewport they leave, the centring and scroll ranges in it, and last the scroll positions,
 * carried over through ScrollRatio and RestoredScroll.
 */
#include "views/paint_box_placement.h"

#include <algorithm>
#include <cmath>

namespace kanvista {

// The ratio is maximum over value, so halfway gives 2; 0 stands for not scrolled and avoids a
// division by zero.
double ScrollRatio(const ScrollAxis& axis) {
  return axis.value > 0 ? double(axis.maximum) / axis.value : 0.0;
}

// Position 100 of 400 gives a ratio of 4, which in a new maximum of 1000 restores 250.
int RestoredScroll(double ratio, int newMaximum) {
  if (ratio == 0) return 0;
  return std::clamp(int(std::nearbyint(newMaximum / ratio)), 0, std::max(0, newMaximum));
}

PaintBoxOffset CentredOffset(int visibleWidth, int visibleHeight, int boxWidth, int boxHeight,
                             int barAllowance) {
  const int dx = visibleWidth - boxWidth;
  const int dy = visibleHeight - boxHeight;
  PaintBoxOffset offset;
  // With 300 x 200 visible, a 100 x 250 box and an allowance of 8, left is 100 - 8 = 92 and top is
  // 0.
  offset.left = dx < 0 ? 0 : (dy > 0 ? dx / 2 : dx / 2 - barAllowance);
  offset.top = dy < 0 ? 0 : (dx > 0 ? dy / 2 : dy / 2 - barAllowance);
  return offset;
}

PaintBoxPlacement PlacePaintBoxIn(int visibleWidth, int visibleHeight, int barExtent, int boxWidth,
                                  int boxHeight, const ScrollAxis& oldHorizontal,
                                  const ScrollAxis& oldVertical) {
  PaintBoxPlacement placement;
  bool horizontal = boxWidth > visibleWidth;
  bool vertical = boxHeight > visibleHeight;
  // A bar in one direction narrows the other, which may then need its own bar.
  if (horizontal && !vertical) vertical = boxHeight > visibleHeight - barExtent;
  // For example, 500 x 300 visible, bars of 17 and a 490 x 400 box: the vertical bar leaves 483,
  // less than 490, so both bars show and the maxima become 7 and 117.
  if (vertical && !horizontal) horizontal = boxWidth > visibleWidth - barExtent;
  placement.horizontalBar = horizontal;
  placement.verticalBar = vertical;
  placement.viewportWidth = std::max(0, visibleWidth - (vertical ? barExtent : 0));
  placement.viewportHeight = std::max(0, visibleHeight - (horizontal ? barExtent : 0));
  // Centred in what the bars leave: the allowance of the rule is the other bar's share.
  placement.offset.left = std::max(0, (placement.viewportWidth - boxWidth) / 2);
  placement.offset.top = std::max(0, (placement.viewportHeight - boxHeight) / 2);
  placement.horizontal.maximum = std::max(0, boxWidth - placement.viewportWidth);
  placement.vertical.maximum = std::max(0, boxHeight - placement.viewportHeight);
  placement.horizontal.value =
      RestoredScroll(ScrollRatio(oldHorizontal), placement.horizontal.maximum);
  placement.vertical.value = RestoredScroll(ScrollRatio(oldVertical), placement.vertical.maximum);
  return placement;
}

}  // namespace kanvista
