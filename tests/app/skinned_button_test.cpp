/*
 * Sends mouse events straight to skinned buttons and checks the tag, the click signal and the
 * painted face that follow. The fixture fills one set of faces from the strips of a button form,
 * and each test builds its buttons on that set by record name. The buttons register with the set,
 * which is how one call on it can reset their hovers and why a destroyed button has to leave it
 * again.
 */
#include "gui/skinned_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <memory>

#include "app/form_buttons.h"
#include "gui/button_faces.h"

namespace kanvista {
namespace {

// sendEvent delivers at once, so a test can check the tag on the very next line. The default point
// lies inside even a 21 x 21 button.
void Send(QWidget* widget, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton,
          QPoint at = {5, 5}) {
  // Qt reports the buttons held after the event: a press includes its own button, a release no
  // longer does. The move is sent with nothing held, so it is a hover and not a drag.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                    ? Qt::MouseButtons()
                                    : Qt::MouseButtons(button);
  QMouseEvent event(type, at, widget->mapToGlobal(at),
                    type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

class SkinnedButtonTest : public testing::Test {
 protected:
  void SetUp() override { BuildButtonFaces(faces, holder.Strips()); }

  // Face numbers run from 1 to kButtonFaceCount inclusive. An unknown name gives null, and the
  // tests use the result directly, so a name has to match its record exactly, case included.
  std::unique_ptr<SkinnedButton> Make(const char* name) {
    for (int number = 1; number <= kButtonFaceCount; ++number)
      if (QString::fromLatin1(FaceRecord(number).button) == QLatin1String(name))
        return std::make_unique<SkinnedButton>(faces, number);
    return nullptr;
  }

  TFormButtons holder;
  // Outlives the buttons, which are locals of the test bodies and leave its register as they are
  // destroyed.
  ButtonFaces faces;
};

TEST_F(SkinnedButtonTest, TakesNameHintAndSizeFromItsRecord) {
  auto im01 = Make("Im01");
  EXPECT_EQ(im01->objectName(), "Im01");
  EXPECT_EQ(im01->toolTip(), "Открыть изображение");
  EXPECT_EQ(im01->size(), QSize(30, 29));
  EXPECT_FALSE(im01->IsViewToggle());
  auto butM02 = Make("ButM02");
  EXPECT_EQ(butM02->size(), QSize(21, 21));
  EXPECT_EQ(butM02->toolTip(), "Заменить цвет на DMC");
  auto butP06 = Make("ButP06");
  EXPECT_EQ(butP06->size(), QSize(150, 27));
  EXPECT_TRUE(butP06->toolTip().isEmpty());
  EXPECT_TRUE(Make("Im15")->IsViewToggle());
}

TEST_F(SkinnedButtonTest, PressMoveReleaseOfAPlainButton) {
  auto im01 = Make("Im01");
  QSignalSpy clicks(im01.get(), &SkinnedButton::clicked);
  Send(im01.get(), QEvent::MouseButtonPress);
  EXPECT_EQ(im01->Tag(), kButtonPressed);
  // A move turns the pressed face to hover even before the release, and the release inside the
  // button still counts as the click.
  Send(im01.get(), QEvent::MouseMove);
  EXPECT_EQ(im01->Tag(), kButtonHover);
  Send(im01.get(), QEvent::MouseButtonRelease);
  EXPECT_EQ(im01->Tag(), kButtonNormal);
  EXPECT_EQ(clicks.count(), 1);
}

TEST_F(SkinnedButtonTest, ReleaseOutsideTheButtonIsNoClick) {
  auto im02 = Make("Im02");
  QSignalSpy clicks(im02.get(), &SkinnedButton::clicked);
  Send(im02.get(), QEvent::MouseButtonPress);
  // The point has to lie outside the button: the release then clears the pressed face without a
  // click.
  Send(im02.get(), QEvent::MouseButtonRelease, Qt::LeftButton, {60, 60});
  EXPECT_EQ(im02->Tag(), kButtonNormal);
  EXPECT_EQ(clicks.count(), 0);
}

TEST_F(SkinnedButtonTest, OnlyTheLeftButtonPresses) {
  auto im10 = Make("Im10");
  // Starting from on makes any reaction to the right button show as a changed tag.
  im10->SetTag(kButtonOn);
  QSignalSpy clicks(im10.get(), &SkinnedButton::clicked);
  Send(im10.get(), QEvent::MouseButtonPress, Qt::RightButton);
  Send(im10.get(), QEvent::MouseButtonRelease, Qt::RightButton);
  EXPECT_EQ(im10->Tag(), kButtonOn);
  EXPECT_EQ(clicks.count(), 0);
}

// A click on a switched-on toggle switches it off; its click action starts with a release.
TEST_F(SkinnedButtonTest, ClickingAnOnToggleSwitchesItOffUntilThePointerMoves) {
  auto im12 = Make("Im12");
  im12->SetTag(kButtonOn);
  // The click handler runs inside the release event, so the tags below are the result of both. In
  // order they are on, hover after the press, normal after the release, and hover again after the
  // move.
  QObject::connect(im12.get(), &SkinnedButton::clicked, im12.get(), &SkinnedButton::ButtonRelease);
  Send(im12.get(), QEvent::MouseButtonPress);
  EXPECT_EQ(im12->Tag(), kButtonHover);
  Send(im12.get(), QEvent::MouseButtonRelease);
  EXPECT_EQ(im12->Tag(), kButtonNormal);
  Send(im12.get(), QEvent::MouseMove);
  EXPECT_EQ(im12->Tag(), kButtonHover);
  // This press starts from hover instead of on, so the click switches the toggle on, and the move
  // after it must not replace on with hover.
  Send(im12.get(), QEvent::MouseButtonPress);
  Send(im12.get(), QEvent::MouseButtonRelease);
  EXPECT_EQ(im12->Tag(), kButtonOn);
  Send(im12.get(), QEvent::MouseMove);
  EXPECT_EQ(im12->Tag(), kButtonOn);
}

TEST_F(SkinnedButtonTest, HoverResetSparesSwitchedOnToggles) {
  auto im01 = Make("Im01");
  auto im13 = Make("Im13");
  auto im14 = Make("Im14");
  im01->SetTag(kButtonHover);
  im13->SetTag(kButtonOn);
  im14->SetTag(kButtonHover);
  // One call reaches all three buttons: the two hovered ones go back to normal, the one that is on
  // keeps its tag.
  faces.ResetButtonHovers();
  EXPECT_EQ(im01->Tag(), kButtonNormal);
  EXPECT_EQ(im13->Tag(), kButtonOn);
  EXPECT_EQ(im14->Tag(), kButtonNormal);
}

// What the button shows is the face its state selects, unscaled at the top left.
TEST_F(SkinnedButtonTest, PaintsTheFaceOfItsState) {
  auto im11 = Make("Im11");
  const int number = im11->Number();
  for (int state : {0, 1, 2, 3}) {
    im11->SetTag(state);
    // grab() renders the widget without showing it. The conversion keeps the pixel format of the
    // grabbed pixmap from deciding the comparison.
    const QImage shown = im11->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, *faces.Face(number, FaceOfState(state))) << state;
  }
}

TEST_F(SkinnedButtonTest, DestroyedButtonsLeaveTheRegister) {
  {
    auto im05 = Make("Im05");
    EXPECT_EQ(faces.Buttons().size(), 1u);
  }
  EXPECT_TRUE(faces.Buttons().empty());
  // Would reach the destroyed button if the register still held it.
  faces.ResetButtonHovers();
}

}  // namespace
}  // namespace kanvista
