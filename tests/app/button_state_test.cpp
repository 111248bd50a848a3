/*
 * Checks the button state rules with plain numbers: three events applied to the four states, once
 * for a view toggle and once for a plain button. In the rows 0 is normal, 1 hovered, 2 pressed and
 * 3 switched on. The other tests cover the face chosen for a state, the reset of a hover, and the
 * pointer check that decides whether a point lies within a window. The functions are called with
 * values alone and the tests share no state, so they can run in any order.
 */
#include "gui/button_state.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/case_name.h"

namespace kanvista {
namespace {

struct TransitionCase {
  const char* behaviour;
  ButtonEvent event;
  bool viewToggle;
  int state;
  int expected;
  // GoogleTest finds this friend by argument-dependent lookup, so a failing row is reported by its
  // sentence and not as a dump of the struct's bytes.
  friend void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.behaviour; }
};

using E = ButtonEvent;
constexpr bool kToggle = true;
constexpr bool kPlain = false;

class TransitionTest : public testing::TestWithParam<TransitionCase> {};

TEST_P(TransitionTest, MovesToTheExpectedState) {
  const TransitionCase& c = GetParam();
  EXPECT_EQ(NextButtonState(c.state, c.event, c.viewToggle), c.expected);
}

// Two kinds of button times three events times four states give 24 rows, so a new state or event
// needs rows for both kinds. The kinds differ most at state 3: a press moves a toggle from 3 to 1,
// while a plain button goes to 2, and a release leaves the toggle at 3 but returns the plain
// button to 0.
INSTANTIATE_TEST_SUITE_P(
    EveryEventInEveryState, TransitionTest,
    testing::Values(
        TransitionCase{"toggle press switches normal on", E::MouseDown, kToggle, 0, 3},
        TransitionCase{"toggle press switches hovered on", E::MouseDown, kToggle, 1, 3},
        TransitionCase{"toggle press switches pressed on", E::MouseDown, kToggle, 2, 3},
        TransitionCase{"toggle press switches on off shown hovered", E::MouseDown, kToggle, 3, 1},
        TransitionCase{"toggle move hovers normal", E::MouseMove, kToggle, 0, 1},
        TransitionCase{"toggle move keeps hover", E::MouseMove, kToggle, 1, 1},
        TransitionCase{"toggle move keeps pressed", E::MouseMove, kToggle, 2, 2},
        TransitionCase{"toggle move keeps on", E::MouseMove, kToggle, 3, 3},
        TransitionCase{"toggle release keeps normal", E::Release, kToggle, 0, 0},
        TransitionCase{"toggle release ends hover", E::Release, kToggle, 1, 0},
        TransitionCase{"toggle release ends pressed", E::Release, kToggle, 2, 0},
        TransitionCase{"toggle release keeps on", E::Release, kToggle, 3, 3},
        TransitionCase{"button press from normal", E::MouseDown, kPlain, 0, 2},
        TransitionCase{"button press from hover", E::MouseDown, kPlain, 1, 2},
        TransitionCase{"button press keeps pressed", E::MouseDown, kPlain, 2, 2},
        TransitionCase{"button press from on", E::MouseDown, kPlain, 3, 2},
        TransitionCase{"button move hovers normal", E::MouseMove, kPlain, 0, 1},
        TransitionCase{"button move keeps hover", E::MouseMove, kPlain, 1, 1},
        TransitionCase{"button move shows held button hovered", E::MouseMove, kPlain, 2, 1},
        TransitionCase{"button move from on", E::MouseMove, kPlain, 3, 1},
        TransitionCase{"button release keeps normal", E::Release, kPlain, 0, 0},
        TransitionCase{"button release ends hover", E::Release, kPlain, 1, 0},
        TransitionCase{"button release ends pressed", E::Release, kPlain, 2, 0},
        TransitionCase{"button release from on", E::Release, kPlain, 3, 0}),
    test::BehaviourName());

// Pressed and switched on share face 2, so the face alone cannot tell them apart. A state outside
// 0 to 3 gives -1 on either side of the range.
TEST(ButtonFaceOfStateTest, StatesPickTheirFaces) {
  EXPECT_EQ(FaceOfState(0), 0);
  EXPECT_EQ(FaceOfState(1), 1);
  EXPECT_EQ(FaceOfState(2), 2);
  EXPECT_EQ(FaceOfState(3), 2);
  EXPECT_EQ(FaceOfState(4), -1);
  EXPECT_EQ(FaceOfState(-1), -1);
}

// The reset brings hovered and pressed back to 0 for both kinds. State 3 survives only for a
// toggle, where it records a choice and not a pointer position.
TEST(HoverResetTest, NeverSwitchesAToggleOff) {
  for (int state = 0; state <= 3; ++state) {
    EXPECT_EQ(StateAfterHoverReset(state, kPlain), 0) << state;
    EXPECT_EQ(StateAfterHoverReset(state, kToggle), state == 3 ? 3 : 0) << state;
  }
}

struct InsideCase {
  const char* behaviour;
  int x, y;
  bool inside;
  friend void PrintTo(const InsideCase& c, std::ostream* os) { *os << c.behaviour; }
};

class PointerInsideTest : public testing::TestWithParam<InsideCase> {};

// A window at (100, 50) of 200 x 80: its edges count as outside.
TEST_P(PointerInsideTest, OnlyStrictlyInsideCounts) {
  const InsideCase& c = GetParam();
  EXPECT_EQ(PointerStrictlyInside(c.x, c.y, 100, 50, 200, 80), c.inside);
}

// The right edge is 100 + 200 = 300 and the bottom edge 50 + 80 = 130, so 299 and 129 are the last
// coordinates that count as inside.
INSTANTIATE_TEST_SUITE_P(WindowEdges, PointerInsideTest,
                         testing::Values(InsideCase{"middle", 200, 90, true},
                                         InsideCase{"just inside the top left", 101, 51, true},
                                         InsideCase{"just inside the bottom right", 299, 129, true},
                                         InsideCase{"on the left edge", 100, 90, false},
                                         InsideCase{"on the top edge", 200, 50, false},
                                         InsideCase{"on the right edge", 300, 90, false},
                                         InsideCase{"on the bottom edge", 200, 130, false},
                                         InsideCase{"far outside", 10, 10, false}),
                         test::BehaviourName());

}  // namespace
}  // namespace kanvista
