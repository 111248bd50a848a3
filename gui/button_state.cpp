/*
 * Holds the rules of the skinned buttons as plain functions of numbers, with no widget and no
 * stored state: the caller passes the present state in and keeps the one returned.
 */
#include "gui/button_state.h"

namespace kanvista {

int FaceOfState(int state) {
  switch (state) {
    case kButtonNormal:
      return 0;
    case kButtonHover:
      return 1;
    case kButtonPressed:
    case kButtonOn:
      return 2;
    default:
      return -1;
  }
}

// Switching a toggle off takes two events: On (3) becomes Hover (1) at the press and Normal (0) at
// the release. Switching on ends at the press, as a release leaves On alone.
int NextButtonState(int state, ButtonEvent event, bool viewToggle) {
  switch (event) {
    case ButtonEvent::MouseDown:
      if (viewToggle) return state == kButtonOn ? kButtonHover : kButtonOn;
      return kButtonPressed;
    case ButtonEvent::MouseMove:
      if (viewToggle) return state == kButtonNormal ? kButtonHover : state;
      return kButtonHover;
    case ButtonEvent::Release:
      if (viewToggle)
        return state == kButtonHover || state == kButtonPressed ? kButtonNormal : state;
      return kButtonNormal;
  }
  return state;
}

int StateAfterHoverReset(int state, bool viewToggle) {
  return viewToggle && state == kButtonOn ? kButtonOn : kButtonNormal;
}

bool PointerStrictlyInside(int x, int y, int left, int top, int width, int height) {
  return left < x && x < left + width && top < y && y < top + height;
}

}  // namespace kanvista
