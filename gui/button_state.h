#pragma once

namespace kanvista {

// The state every skinned button keeps as its tag. Only the six view toggles use On.
enum ButtonState : int {
  kButtonNormal = 0,
  kButtonHover = 1,
  kButtonPressed = 2,
  kButtonOn = 3,
};

enum class ButtonEvent { MouseDown, MouseMove, Release };

// Which of the three faces a state shows: 0 normal, 1 hover, 2 pressed; -1 draws nothing.
int FaceOfState(int state);

// The state after `event`. A view toggle switches on a press and keeps its on face while
// the pointer moves over it; any other button follows the pointer and the mouse button.
int NextButtonState(int state, ButtonEvent event, bool viewToggle);

// The state a hover reset leaves: normal, except for a switched-on toggle.
int StateAfterHoverReset(int state, bool viewToggle);

// True when (x, y) lies strictly inside the rectangle of the given outer edges.
bool PointerStrictlyInside(int x, int y, int left, int top, int width, int height);

}  // namespace kanvista
