/*
 * Drives the picture reduction dialog through its own lists and buttons, looked up by object name,
 * and reads back its choices, result picture, close code and recorded messages. Tests that call
 * SetSource or Convert directly can look at the outcome at once. Those that call Run post their
 * click beforehand, because Run returns only when the dialog has closed. The scrolling tests at
 * the end reuse the same fixture with pictures too large for the panes.
 */
#include "dialogs/form_convert.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "core/reduction/color_reduction.h"
#include "support/case_name.h"
#include "support/message_recorder.h"

namespace kanvista {
namespace {

using Message = test::MessageRecorder::Message;

// Red and green together differ at each of the 1200 pixels, so a reduction to 8 or 32 colours has
// real work to do. The product for blue reaches 39 * 29 = 1131 and wraps in its eight bits, which
// only adds variety.
Raster Gradient() {
  Raster picture(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      picture.Set(x, y, MakeColor(std::uint8_t(x * 6), std::uint8_t(y * 8), std::uint8_t(x * y)));
  return picture;
}

class FormConvertTest : public testing::Test {
 protected:
  // A missing widget is reported by name and null is still returned, because gtest's ASSERT macros
  // cannot be used in a function that returns a value.
  template <class T>
  T* Child(const char* name) {
    T* widget = form.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // Runs `step` once the dialog's own event loop is going.
  void WhenShown(std::function<void()> step) { QTimer::singleShot(0, &form, std::move(step)); }

  // Declared before the form, which is built on it, so that it is also destroyed after the form.
  test::MessageRecorder messages;
  TFormConvert form{messages};
};

TEST_F(FormConvertTest, StartsWithTheListsAndChoicesOfTheDialog) {
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Преобразование изображения"));
  EXPECT_EQ(form.minimumSize(), QSize(620, 300));
  // The order is palette, colour count, dithering: the optimised palette, 32 colours and "Nearest
  // color", as the item texts below show.
  EXPECT_EQ(form.Choices(), (ReductionChoices{6, 2, 6}));
  auto* palete = Child<QComboBox>("ComboBoxPalete");
  ASSERT_EQ(palete->count(), 7);
  EXPECT_EQ(palete->itemText(3), QStringLiteral("Монохромная (черный и белый)"));
  EXPECT_EQ(palete->itemText(6), QStringLiteral("Оптимизированная (8-256 цветов)"));
  auto* colors = Child<QComboBox>("ComboBoxColors");
  ASSERT_EQ(colors->count(), 6);
  EXPECT_EQ(colors->itemText(2), QStringLiteral("32 цвета"));
  auto* blur = Child<QComboBox>("ComboBoxBlur");
  ASSERT_EQ(blur->count(), 7);
  EXPECT_EQ(blur->itemText(3), QStringLiteral("Jarvis, Judice & Ninke"));
  EXPECT_EQ(blur->itemText(6), QStringLiteral("Nearest color"));
  EXPECT_EQ(Child<QPushButton>("Button2")->text(), QStringLiteral("OK"));
  EXPECT_EQ(Child<QPushButton>("Button3")->text(), QStringLiteral("Отмена"));
}

TEST_F(FormConvertTest, ColourCountIsEnabledOnlyForTheOptimisedPalette) {
  auto* palete = Child<QComboBox>("ComboBoxPalete");
  auto* colors = Child<QComboBox>("ComboBoxColors");
  form.SetSource(Gradient());
  for (int index = 0; index < 7; ++index) {
    palete->setCurrentIndex(index);
    EXPECT_EQ(colors->isEnabled(), index == 6) << index;
  }
  // Each change converted again: monochrome left black and white only.
  palete->setCurrentIndex(3);
  // The dialog is not on screen here, so the picture is read right after the change with no
  // waiting.
  ASSERT_TRUE(form.ResultPicture());
  for (const std::uint8_t channel : form.ResultPicture()->rgb)
    ASSERT_TRUE(channel == 0 || channel == 255);
  EXPECT_TRUE(messages.Empty());
}

TEST_F(FormConvertTest, OkWithoutAResultWarnsAndStaysOpen) {
  form.SetSource(Gradient());
  form.show();
  QApplication::processEvents();
  // The result is removed after the showing has been processed, so that the click on OK meets a
  // visible dialog that has a source but no picture.
  form.ClearResult();
  Child<QPushButton>("Button2")->click();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(messages.messages,
            (std::vector<Message>{{Message::Warning, "Изображение не преобразовано!"}}));
  form.hide();
}

TEST_F(FormConvertTest, OkGivesTheReducedPicture) {
  // The six colour counts double from 8 to 256 (index 2 is 32), so index 0 asks for 8, the limit
  // checked below.
  form.SetChoices({6, 0, 0});
  WhenShown([this] { Child<QPushButton>("Button2")->click(); });
  const std::optional<Raster> result = form.Run(Gradient());
  ASSERT_TRUE(result);
  EXPECT_EQ(form.result(), TFormConvert::kResultOk);
  EXPECT_EQ(result->width, 40);
  EXPECT_LE(CountColors(*result), 8);
  EXPECT_TRUE(messages.Empty());
}

TEST_F(FormConvertTest, CancelGivesCancel) {
  WhenShown([this] { Child<QPushButton>("Button3")->click(); });
  EXPECT_FALSE(form.Run(Gradient()));
  EXPECT_EQ(form.result(), TFormConvert::kResultCancel);
  EXPECT_TRUE(messages.Empty());
}

TEST_F(FormConvertTest, FailingConversionGivesNoWithTheMessage) {
  form.SetReducer([](const Raster&, const ReductionChoices&, IndexedPicture&) {
    return ReductionStatus::OutOfMemory;
  });
  // Should the dialog stay open, cancel it so the test ends either way.
  WhenShown([this] {
    // The delay of 200 ms starts only when the event loop runs, which leaves the failing
    // conversion time to close the dialog itself.
    QTimer::singleShot(200, &form, [this] { form.done(TFormConvert::kResultCancel); });
  });
  EXPECT_FALSE(form.Run(Gradient()));
  // No rather than Cancel shows that the failure closed the dialog and not the timer above.
  EXPECT_EQ(form.result(), TFormConvert::kResultNo);
  ASSERT_FALSE(messages.Empty());
  EXPECT_EQ(messages.messages.back(),
            (Message{Message::Error, "Ошибка преобразования изображения!"}));
  EXPECT_FALSE(form.ResultPicture());
}

TEST_F(FormConvertTest, ConvertingWithoutASourceWarnsAndGivesNo) {
  form.Convert();
  EXPECT_EQ(form.result(), TFormConvert::kResultNo);
  EXPECT_EQ(
      messages.messages,
      (std::vector<Message>{{Message::Warning, "Изображение для преобразования не загружено!"}}));
}

TEST_F(FormConvertTest, RememberedChoicesOutOfRangeAreIgnored) {
  // Each position is judged alone: palette 3 is taken, while 9 (of six counts) and -1 leave the
  // defaults 2 and 6 in place.
  form.SetChoices({3, 9, -1});
  EXPECT_EQ(form.Choices(), (ReductionChoices{3, 2, 6}));
  EXPECT_FALSE(Child<QComboBox>("ComboBoxColors")->isEnabled());
  EXPECT_TRUE(messages.Empty());
}

TEST_F(FormConvertTest, ButtonsKeepTheirDistanceFromTheRightEdge) {
  form.SetSource(Gradient());
  form.resize(700, 400);
  form.show();
  QApplication::processEvents();
  // Maps the button's corner into the form's coordinates, which holds even if the button sits
  // inside a panel. At a width of 700 the expected places are 481 and 585.
  const auto left = [this](const char* name) {
    auto* button = Child<QPushButton>(name);
    return button->mapTo(&form, QPoint(0, 0)).x();
  };
  EXPECT_EQ(left("Button2"), form.width() - 219);
  EXPECT_EQ(left("Button3"), form.width() - 115);
  form.hide();
}

// Squares of ten pixels in white and the given colour, on a picture wide and high enough to need
// both scroll bars in a 640 x 400 dialog.
Raster Large(ColorValue color) {
  Raster picture(600, 500);
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 600; ++x) picture.Set(x, y, (x / 10 + y / 10) % 2 ? color : kWhite);
  return picture;
}

// Both panes show the same part of the picture, and each new picture starts at the top left.
struct ScrollCase {
  const char* behaviour;
  const char* scrolled;  // the pane scrolled by the user
  const char* other;
  // gtest finds this by argument-dependent lookup and prints the behaviour instead of the raw
  // bytes of the struct.
  friend void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.behaviour; }
};

class FormConvertScrollTest : public FormConvertTest,
                              public testing::WithParamInterface<ScrollCase> {};

TEST_P(FormConvertScrollTest, PanesScrollTogetherAndANewPictureStartsAtTheTopLeft) {
  form.resize(640, 400);
  form.show();
  form.SetSource(Large(0));
  form.Convert();
  QApplication::processEvents();
  QScrollArea* scrolled = nullptr;
  QScrollArea* other = nullptr;
  // The areas are told apart by the name of the widget each one holds.
  for (QScrollArea* area : form.findChildren<QScrollArea*>()) {
    if (area->widget()->objectName() == GetParam().scrolled) scrolled = area;
    if (area->widget()->objectName() == GetParam().other) other = area;
  }
  ASSERT_TRUE(scrolled && other);
  // A scroll bar clamps what it is given to its range, so 100 has to lie inside it for the
  // comparison below to test the intended position.
  ASSERT_GT(scrolled->horizontalScrollBar()->maximum(), 100);
  scrolled->horizontalScrollBar()->setValue(100);
  scrolled->verticalScrollBar()->setValue(80);
  EXPECT_EQ(other->horizontalScrollBar()->value(), 100);
  EXPECT_EQ(other->verticalScrollBar()->value(), 80);

  // The second picture has the size of the first, so the scroll ranges give no reason to move; the
  // return to 0 has to come from the dialog.
  form.SetSource(Large(0xFF));
  form.Convert();
  QApplication::processEvents();
  for (QScrollArea* area : {scrolled, other}) {
    EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FormConvertScrollTest,
                         testing::Values(ScrollCase{"source scrolled", "ImageBitmap", "ImageGIF"},
                                         ScrollCase{"result scrolled", "ImageGIF", "ImageBitmap"}),
                         test::BehaviourName());

}  // namespace
}  // namespace kanvista
