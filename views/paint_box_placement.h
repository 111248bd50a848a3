#pragma once

namespace kanvista {

// Where a paint box sits in its scroll box, in whole pixels. The visible area is the scroll
// box less its frame; a scroll bar, where one shows, takes barExtent pixels of it.

// One direction of a scroll box: how far it can scroll (0 when it cannot) and how far it is.
struct ScrollAxis {
  int maximum = 0;
  int value = 0;
};

// The scroll state kept across a zoom: maximum / value, or 0 when not scrolled.
double ScrollRatio(const ScrollAxis& axis);
// The position that keeps the same ratio of a new maximum, rounded; 0 for a ratio of 0. A chart
// scrolled halfway stays scrolled halfway.
int RestoredScroll(double ratio, int newMaximum);

// The left and top edge of the paint box in the visible area when scrolled to 0, by the rule of
// the scroll boxes: 0 in a direction where the paint box is larger than the visible area; else
// centred, less `barAllowance` when the other direction is at least as large as the visible area
// (its scroll bar then takes part of this one).
struct PaintBoxOffset {
  int left = 0;
  int top = 0;
  friend bool operator==(const PaintBoxOffset&, const PaintBoxOffset&) = default;
};
PaintBoxOffset CentredOffset(int visibleWidth, int visibleHeight, int boxWidth, int boxHeight,
                             int barAllowance);

// The whole placement in a scroll box whose visible area (less its frame) is visibleWidth x
// visibleHeight without scroll bars, scroll bars barExtent pixels thick: which bars show, the
// viewport that is left, the paint box's offset in it (centred where it is smaller, so that it
// never lies partly outside an area that cannot scroll to it), the new maxima and the positions
// restored in proportion to the old ones.
struct PaintBoxPlacement {
  bool horizontalBar = false;
  bool verticalBar = false;
  int viewportWidth = 0;
  int viewportHeight = 0;
  PaintBoxOffset offset;
  ScrollAxis horizontal;
  ScrollAxis vertical;
};
PaintBoxPlacement PlacePaintBoxIn(int visibleWidth, int visibleHeight, int barExtent, int boxWidth,
                                  int boxHeight, const ScrollAxis& oldHorizontal,
                                  const ScrollAxis& oldVertical);

}  // namespace kanvista
