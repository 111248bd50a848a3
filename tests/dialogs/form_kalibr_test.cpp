/*
 * Exercises the four-page calibration wizard, from the values it shows on opening to what it
 * stores on finishing. The wizard reads the settings when it is shown, holds edits in its own
 * widgets while pages turn, and writes them back only on Button3, which also refreshes the
 * settings dialog and has the chart recalculated; Button2 drops them. The fixture joins wizard,
 * settings dialog, session and recorders, so a test can follow a value from a spin box to the
 * settings and on to the other dialog. The word for the strand count and the drawing of the grid
 * are plain functions, tested without a dialog.
 */
#include "dialogs/form_kalibr.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

#include "dialogs/form_nastr.h"
#include "support/case_name.h"
#include "support/chart_change_recorder.h"
#include "support/message_recorder.h"

namespace kanvista {
namespace {

using test::MessageRecorder;

// The fixed part of the sentence, with its 24 blanks; tests append the word that has to agree with
// the number.
const QString kStrandsSentence = "Я вышиваю в" + QString(24, ' ');

class FormKalibrTest : public testing::Test {
 protected:
  // This body runs after both dialogs have been built, so the values set here reach the wizard
  // only because it reads the settings on being shown.
  FormKalibrTest() {
    session_.AddObserver(refresh_);
    settings_.nitka = 2;
    // The wizard offers no field for this value, and finishing must leave it at 7. The cell size,
    // KoeffWHCells, is a separate setting that also starts at 7.
    settings_.PrCol = 7;
    form_.SetFormNastr(&nastr_);
    // Stands in for opening a picture and loads nothing. Its step goes into the same list as the
    // session's notices, and the message count is noted, so that tests can check the order of
    // warning, opening and recalculation.
    form_.SetOpenPicture([this] {
      refresh_.steps.push_back("OpenPicture");
      messagesAtOpen_ = messages_.messages.size();
    });
  }

  template <class T = QWidget>
  T* Find(const char* name) {
    // Null is returned after the failure has been recorded, since ASSERT macros do not work in a
    // function with a return value.
    T* widget = form_.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QSpinBox* Spin(const char* name) { return Find<QSpinBox>(name); }
  // click() needs the button to be enabled but not visible, so a test can press a button of
  // another page without turning to it first.
  void Press(const char* button) { Find<QPushButton>(button)->click(); }
  // Joins the names of all pages not hidden, so two pages left open give "Panel01Panel02" and fail
  // the comparison. isHidden looks at the page's own state and therefore also works while the
  // whole dialog is not on screen.
  QString CurrentPage() {
    QString shown;
    for (const char* name : {"Panel01", "Panel02", "Panel03", "Panel04"})
      if (!Find<QFrame>(name)->isHidden()) shown += name;
    return shown;
  }
  // A chart of one cell is enough for the wizard to finish without its warning about a missing
  // picture.
  void LoadChart() {
    model_.ChartWidth = 1;
    model_.ChartHeight = 1;
  }

  // The order matters: the session is built on the model and settings, and both dialogs on the
  // settings, session and messages, so these come first and are destroyed last.
  ChartSettings settings_;
  ChartModel model_;
  test::ChartChangeRecorder refresh_{test::ChartChangeRecorder::WindowStepNames()};
  ChartSession session_{model_, settings_};
  MessageRecorder messages_;
  std::size_t messagesAtOpen_ = 0;
  TFormNastr nastr_{settings_, session_, messages_};
  TFormKalibr form_{settings_, session_, messages_};
};

TEST_F(FormKalibrTest, ShowFillsThePagesFromTheSettings) {
  form_.show();
  EXPECT_EQ(form_.windowTitle(), "Калибровка");
  EXPECT_EQ(form_.size(), QSize(521, 307));
  EXPECT_EQ(Spin("UpDown1")->value(), 2);
  EXPECT_EQ(form_.KalibrKoeff(), 7);
  EXPECT_EQ(Spin("UpDown33")->value(), 54) << "100 / 1.852 rounded";
  EXPECT_EQ(Spin("UpDown2")->value(), 48);
  EXPECT_EQ(Spin("UpDown3")->value(), 80);
  EXPECT_EQ(Find<QLabel>("Label4")->text(), kStrandsSentence + "нити");
  EXPECT_EQ(Find<QLineEdit>("Edit3")->text(), "54");
  EXPECT_EQ(CurrentPage(), "Panel01");
}

TEST_F(FormKalibrTest, SpinBoxesKeepTheirRanges) {
  struct Range {
    const char* upDown;
    const char* edit;
    int minimum, maximum;
  };
  for (const Range& range :
       {Range{"UpDown1", "Edit1", 1, 10}, Range{"UpDown33", "Edit3", 20, 100},
        Range{"UpDown2", "Edit2", 1, 1000}, Range{"UpDown3", "Edit4", 1, 10000}}) {
    QSpinBox* spin = Spin(range.upDown);
    EXPECT_EQ(spin->minimum(), range.minimum) << range.upDown;
    EXPECT_EQ(spin->maximum(), range.maximum) << range.upDown;
    // The named edit is the spin box's own editor and not a second field: searching inside the box
    // and searching the whole form must give the same object.
    EXPECT_EQ(spin->findChild<QLineEdit*>(range.edit), Find<QLineEdit>(range.edit));
  }
}

struct StrandsCase {
  int strands;
  const char* word;
};

// The cases sit on the edges of each form: 1 takes "нить", 2 to 4 "нити", 5 to 10 "нитей". Outside
// 1 to 10, the range of the strands box, there is no word at all.
TEST(StrandsWordTest, AgreesWithTheCount) {
  for (const StrandsCase& c :
       {StrandsCase{-1, ""}, StrandsCase{0, ""}, StrandsCase{1, "нить"}, StrandsCase{2, "нити"},
        StrandsCase{4, "нити"}, StrandsCase{5, "нитей"}, StrandsCase{10, "нитей"},
        StrandsCase{11, ""}})
    EXPECT_EQ(StrandsWord(c.strands), QString::fromUtf8(c.word)) << c.strands;
}

TEST_F(FormKalibrTest, StrandsSpinBoxRewritesTheSentence) {
  form_.show();
  Spin("UpDown1")->setValue(5);
  EXPECT_EQ(Find<QLabel>("Label4")->text(), kStrandsSentence + "нитей");
  Spin("UpDown1")->setValue(1);
  EXPECT_EQ(Find<QLabel>("Label4")->text(), kStrandsSentence + "нить");
}

struct PageCase {
  const char* behaviour;
  const char* from;
  const char* button;
  const char* to;
  friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.behaviour; }
};

class FormKalibrPageTest : public FormKalibrTest, public testing::WithParamInterface<PageCase> {};

TEST_P(FormKalibrPageTest, ButtonShowsItsPageAlone) {
  form_.show();
  // Jumps straight to the starting page, so that each button is tested without relying on the ones
  // before it.
  form_.ShowKalibrPage(Find<QFrame>(GetParam().from));
  Press(GetParam().button);
  EXPECT_EQ(CurrentPage(), GetParam().to);
}

// Page 1 has no way back and page 4 no next page, which leaves six moves; cancelling and finishing
// have tests of their own.
INSTANTIATE_TEST_SUITE_P(Cases, FormKalibrPageTest,
                         testing::Values(PageCase{"page 1 next", "Panel01", "Button5", "Panel02"},
                                         PageCase{"page 2 back", "Panel02", "Button8", "Panel01"},
                                         PageCase{"page 2 next", "Panel02", "Button7", "Panel03"},
                                         PageCase{"page 3 back", "Panel03", "Button10", "Panel02"},
                                         PageCase{"page 3 next", "Panel03", "Button9", "Panel04"},
                                         PageCase{"page 4 back", "Panel04", "Button6", "Panel03"}),
                         test::BehaviourName());

TEST_F(FormKalibrTest, CellSizeStaysWithin2And20) {
  settings_.KoeffWHCells = 3;
  form_.show();
  Press("Button1");
  EXPECT_EQ(form_.KalibrKoeff(), 2);
  Press("Button1");
  EXPECT_EQ(form_.KalibrKoeff(), 2) << "\"мельче\" at 2";
  // show() does nothing on a dialog already visible, so the wizard is hidden first to make it read
  // the changed setting.
  form_.hide();
  settings_.KoeffWHCells = 19;
  form_.show();
  Press("Button4");
  EXPECT_EQ(form_.KalibrKoeff(), 20);
  Press("Button4");
  EXPECT_EQ(form_.KalibrKoeff(), 20) << "\"крупнее\" at 20";
}

struct PixelCase {
  int x, y;
  QRgb color;
};

// QImage::pixel reports full alpha for Format_RGB32, so the expected colours carry FF in front.
constexpr QRgb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kSilver = 0xFFC0C0C0;

void ExpectPixels(const QImage& image, std::initializer_list<PixelCase> pixels) {
  for (const PixelCase& p : pixels)
    EXPECT_EQ(image.pixel(p.x, p.y), p.color) << "(" << p.x << ", " << p.y << ")";
}

TEST(DrawKalibrGridTest, DrawsThirtyByTenCellsWithBoldTenthLines) {
  QImage image(485, 125, QImage::Format_RGB32);
  DrawKalibrGrid(image, 10);
  ExpectPixels(image, {{0, 0, kBlack},
                       {484, 124, kBlack},
                       {484, 60, kBlack},
                       {15, 15, kWhite},
                       {50, 55, kSilver},
                       {55, 50, kSilver},
                       {100, 55, kBlack},
                       {300, 55, kBlack},
                       {155, 100, kBlack},
                       {305, 55, kWhite},
                       {155, 105, kWhite},
                       {320, 110, kWhite}});
  // Twenty pixels a cell: 24 columns and 6 rows fit, and a part of the next.
  DrawKalibrGrid(image, 20);
  // 485 / 20 gives 24 whole columns, ending at x = 480, and 125 / 20 gives 6 rows, ending at y =
  // 120. The strip left over, with (482, 70) and (470, 123), stays white. At (200, 60) a bold
  // column line crosses a silver row line, and black wins.
  ExpectPixels(image, {{200, 60, kBlack},
                       {400, 60, kBlack},
                       {480, 70, kSilver},
                       {470, 120, kSilver},
                       {482, 70, kWhite},
                       {470, 123, kWhite}});
}

TEST_F(FormKalibrTest, CellSizeButtonsRedrawTheGrid) {
  form_.show();
  // y = 35 is also the fifth row line at 7 pixels a cell, so this checks too that the bold line is
  // not overdrawn in silver.
  EXPECT_EQ(form_.KalibrGrid().pixel(70, 35), kBlack) << "tenth line at 7 x 10";
  Press("Button4");
  EXPECT_EQ(form_.KalibrGrid().pixel(80, 40), kBlack) << "tenth line at 8 x 10";
  // Neither 70 nor 35 is a multiple of 8, so white here means that the old grid is gone from the
  // picture.
  EXPECT_EQ(form_.KalibrGrid().pixel(70, 35), kWhite);
}

// The cross size in millimetres is 100 divided by the cells counted in 10 cm: 54 cells give
// 1.85185..., shown as "1,85".
struct DoneCase {
  const char* behaviour;
  int cells;  // in 10 cm
  double krestMm;
  const char* shown;  // by the settings dialog
  friend void PrintTo(const DoneCase& c, std::ostream* os) { *os << c.behaviour; }
};

class FormKalibrDoneTest : public FormKalibrTest, public testing::WithParamInterface<DoneCase> {};

TEST_P(FormKalibrDoneTest, StoresTheValuesAndRecalculates) {
  LoadChart();
  // Has no field in the wizard either; a value set beforehand shows that finishing does not
  // overwrite it.
  settings_.Koeff_pogr = -2;
  form_.show();
  Spin("UpDown1")->setValue(5);
  Spin("UpDown33")->setValue(GetParam().cells);
  Spin("UpDown2")->setValue(100);
  Spin("UpDown3")->setValue(150);
  // One press makes the cell size 6 from the starting 7; the next button finishes.
  Press("Button1");
  Press("Button3");

  EXPECT_EQ(settings_.nitka, 5);
  EXPECT_EQ(settings_.KoeffWHCells, 6);
  // Compared exactly: the setting holds the unrounded quotient, and only the text in the settings
  // dialog is cut to two decimals.
  EXPECT_EQ(settings_.Krest_mm, GetParam().krestMm);
  EXPECT_EQ(settings_.Motok_m, 100);
  EXPECT_EQ(settings_.Motok_stoim, 150);
  EXPECT_EQ(settings_.PrCol, 7);
  EXPECT_EQ(settings_.Koeff_pogr, -2);
  EXPECT_TRUE(messages_.Empty());
  EXPECT_TRUE(refresh_.Recalculated()) << "no picture to open";
  EXPECT_EQ(form_.result(), QDialog::Accepted);

  // The settings dialog is never shown in this test, so its fields can only have been filled by
  // the wizard's finishing.
  const auto shown = [&](const char* name) { return nastr_.findChild<QLineEdit*>(name)->text(); };
  EXPECT_EQ(shown("EditKrestWH_mm"), GetParam().shown);
  EXPECT_EQ(shown("EditKoeffWHCells"), "6");
  EXPECT_EQ(shown("Editnitka"), "5");
  EXPECT_EQ(shown("Edit_PrCol"), "7");
  EXPECT_EQ(shown("EditMotok_m"), "100");
  EXPECT_EQ(shown("EditMotok_stoim"), "150");
  EXPECT_EQ(shown("EditKoeff_pogr"), "-2");
}

// 20 and 100 are the ends of the range of the box for the cell count.
INSTANTIATE_TEST_SUITE_P(Cases, FormKalibrDoneTest,
                         testing::Values(DoneCase{"54 cells", 54, 100.0 / 54, "1,85"},
                                         DoneCase{"20 cells give 5 mm", 20, 5.0, "5,00"},
                                         DoneCase{"100 cells give 1 mm", 100, 1.0, "1,00"}),
                         test::BehaviourName());

TEST_F(FormKalibrTest, DoneWithoutAPictureWarnsThenOpensOneThenCloses) {
  form_.show();
  Press("Button3");
  EXPECT_EQ(
      messages_.messages,
      (std::vector<MessageRecorder::Message>{
          {MessageRecorder::Message::Warning, "Необходимо загрузить исходное изображение."}}));
  EXPECT_EQ(messagesAtOpen_, 1u) << "the warning comes before the open dialog";
  // Recalculation follows the opening, and it happens even though the hook loaded no picture; the
  // wizard is then accepted all the same.
  EXPECT_EQ(refresh_.steps,
            (std::vector<std::string>{"OpenPicture", "MatchThreads", "ChartRecalculated"}));
  EXPECT_EQ(form_.result(), QDialog::Accepted);
}

TEST_F(FormKalibrTest, CancelStoresNothingAndTheNextOpeningRestarts) {
  form_.show();
  Spin("UpDown1")->setValue(9);
  form_.ShowKalibrPage(Find<QFrame>("Panel04"));
  // Raises the cell size to 8, so that both a spin box and the grid hold a change for Cancel to
  // drop.
  Press("Button4");
  form_.ShowKalibrPage(Find<QFrame>("Panel01"));
  Press("Button2");
  EXPECT_EQ(form_.result(), QDialog::Rejected);
  EXPECT_EQ(settings_.nitka, 2);
  EXPECT_EQ(settings_.KoeffWHCells, 7);
  EXPECT_TRUE(refresh_.steps.empty());

  form_.show();
  EXPECT_EQ(Spin("UpDown1")->value(), 2);
  EXPECT_EQ(form_.KalibrKoeff(), 7);
  EXPECT_EQ(CurrentPage(), "Panel01");
}

TEST_F(FormKalibrTest, SettingsDialogOpensTheWizardAndRefusesItsSmallestCell) {
  LoadChart();
  nastr_.SetFormKalibr(&form_);
  nastr_.show();
  bool wizardShown = false;
  // Posted before the click below, because that click opens the wizard and returns only when it
  // has closed; the wizard's event loop runs this step.
  QTimer::singleShot(0, &form_, [&] {
    wizardShown = form_.isVisible();
    form_.ShowKalibrPage(Find<QFrame>("Panel04"));
    // Five presses take the size from 7 to 2; the other five have no effect at the lower limit.
    for (int i = 0; i < 10; ++i) Press("Button1");
    Press("Button3");
  });
  nastr_.findChild<QPushButton*>("Button1")->click();
  EXPECT_TRUE(wizardShown);
  EXPECT_EQ(settings_.KoeffWHCells, 2);
  EXPECT_EQ(nastr_.findChild<QLineEdit*>("EditKoeffWHCells")->text(), "2");

  // The wizard stores 2, but the settings dialog checks the field by a stricter rule when this
  // button is pressed and answers with its message.
  nastr_.findChild<QPushButton*>("Button2")->click();
  EXPECT_EQ(messages_.Last(), kMsgKoeffWHCellsInvalid);
}

// Enter presses the page's forward button, wherever the focus is, and keeps what was typed.
struct EnterCase {
  const char* behaviour;
  const char* page;
  const char* focused;  // the spin box typed into, or a button that has the focus
  const char* forward;  // the page's default button
  const char* next;     // the page shown after Enter
  int typed;            // what is typed into the spin box
  friend void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.behaviour; }
};

class FormKalibrEnterTest : public FormKalibrTest, public testing::WithParamInterface<EnterCase> {};

TEST_P(FormKalibrEnterTest, PressesTheForwardButton) {
  const EnterCase& c = GetParam();
  form_.show();
  // Focus and key presses need a window that is really on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
  form_.ShowKalibrPage(Find<QFrame>(c.page));
  // The default button changes with the page; Enter goes to whichever one is the default at that
  // moment.
  EXPECT_TRUE(Find<QPushButton>(c.forward)->isDefault());
  QWidget* focused = Find<QWidget>(c.focused);
  if (auto* spin = qobject_cast<QSpinBox*>(focused)) {
    spin->setFocus();
    // Selects the old number, so that the typed digits replace it instead of being added to it.
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(c.typed));
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(spin->value(), c.typed) << "the typed value is kept";
  } else {
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key_Return);
  }
  EXPECT_EQ(CurrentPage(), c.next);
  EXPECT_TRUE(form_.isVisible()) << "Enter did not cancel the wizard";
  QWidget* typedInto = QApplication::focusWidget();
  ASSERT_NE(typedInto, nullptr);
  // Focus left on the page just hidden would send the next key presses to a field the user cannot
  // see.
  EXPECT_TRUE(Find<QFrame>(c.next)->isAncestorOf(typedInto)) << "the next page takes the keys";
}

// The numbers lie within the ranges of their boxes and differ from the values shown at opening.
// While 60 is typed, the lone 6 is below the minimum of 20, which a spin box accepts as unfinished
// input. The 0 of the case with a button in focus is not used.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormKalibrEnterTest,
    testing::Values(EnterCase{"strands typed", "Panel01", "UpDown1", "Button5", "Panel02", 3},
                    EnterCase{"cancel focused", "Panel01", "Button2", "Button5", "Panel02", 0},
                    EnterCase{"canvas count typed", "Panel02", "UpDown33", "Button7", "Panel03",
                              60},
                    EnterCase{"skein price typed", "Panel03", "UpDown3", "Button9", "Panel04", 95}),
    test::BehaviourName());

TEST_F(FormKalibrTest, EnterOnTheLastPageFinishes) {
  LoadChart();
  form_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
  form_.ShowKalibrPage(Find<QFrame>("Panel04"));
  EXPECT_TRUE(Find<QPushButton>("Button3")->isDefault());
  // The key goes to the button that leads back, to show that the page's default button decides and
  // not the one in focus.
  QTest::keyClick(Find<QPushButton>("Button6"), Qt::Key_Return);
  EXPECT_EQ(form_.result(), QDialog::Accepted);
  EXPECT_FALSE(form_.isVisible());
}

// A whole-number box shows only digits, so that what it shows is what it holds.
struct TypedCase {
  const char* behaviour;
  const char* typed;
  int value;
  friend void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.behaviour; }
};

class FormKalibrTypedTest : public FormKalibrTest, public testing::WithParamInterface<TypedCase> {};

// A refused paste leaves the old number whole: "95,50" gives 80, not the 95 in front of the comma.
TEST_P(FormKalibrTypedTest, TakesDigitsOnly) {
  QSpinBox* price = Spin("UpDown3");
  auto* edit = price->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  price->setValue(80);
  edit->selectAll();
  // insert replaces the selection and takes the result only if the validator of the edit accepts
  // it.
  edit->insert(QString::fromUtf8(GetParam().typed));  // a paste
  // Makes the box read its text now, without waiting for Enter or a loss of focus.
  price->interpretText();
  EXPECT_EQ(price->value(), GetParam().value);
  EXPECT_EQ(edit->text(), QString::number(price->value())) << "shows what it holds";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormKalibrTypedTest,
    testing::Values(TypedCase{"whole number", "95", 95}, TypedCase{"decimal comma", "95,50", 80},
                    TypedCase{"decimal point", "95.5", 80}, TypedCase{"blank inside", "1 000", 80},
                    TypedCase{"letters", "12a", 80}, TypedCase{"minus", "-3", 80}),
    test::BehaviourName());

// The pictures beside the first two pages are drawn, not blank.
struct PictureCase {
  const char* behaviour;
  const char* image;
  const char* page;
  friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.behaviour; }
};

class FormKalibrPictureTest : public FormKalibrTest,
                              public testing::WithParamInterface<PictureCase> {};

TEST_P(FormKalibrPictureTest, IsDrawnInsideItsPage) {
  auto* label = Find<QLabel>(GetParam().image);
  // The wizard is not shown in this test, so the picture has to be there from construction.
  const QImage picture = label->pixmap().toImage();
  ASSERT_FALSE(picture.isNull());
  QSet<QRgb> colours;
  // Every second pixel in both directions is enough to tell a drawing from a flat area.
  for (int y = 0; y < picture.height(); y += 2)
    for (int x = 0; x < picture.width(); x += 2) colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 3) << "more than a blank area";
  // A label's geometry is relative to its parent, so it is compared with the page's rect, which
  // starts at (0, 0).
  EXPECT_TRUE(Find<QFrame>(GetParam().page)->rect().contains(label->geometry()));
}

INSTANTIATE_TEST_SUITE_P(Cases, FormKalibrPictureTest,
                         testing::Values(PictureCase{"strands", "Image4", "Panel01"},
                                         PictureCase{"canvas count", "Image2", "Panel02"}),
                         test::BehaviourName());

// The wizard and the settings dialog open centred on the screen, whatever the main window
// (not yet shown at start) holds.
struct CentredCase {
  const char* behaviour;
  bool wizard;
  friend void PrintTo(const CentredCase& c, std::ostream* os) { *os << c.behaviour; }
};

class CentredDialogTest : public FormKalibrTest, public testing::WithParamInterface<CentredCase> {};

TEST_P(CentredDialogTest, OpensCentredOnTheScreen) {
  // Never shown and placed in the corner, so that a dialog centred on its parent would normally
  // land away from the middle of the screen.
  QWidget mainWindow;
  mainWindow.setGeometry(0, 0, 700, 500);
  // The fixture's own dialogs have no parent window, so this test builds a pair that has one.
  TFormKalibr wizard(settings_, session_, messages_, &mainWindow);
  TFormNastr nastr(settings_, session_, messages_, &mainWindow);
  // Casting one side to QDialog& gives both branches a common type, so the reference binds to the
  // dialog itself.
  QDialog& dialog = GetParam().wizard ? static_cast<QDialog&>(wizard) : nastr;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // The available area leaves out task bars and docks, and the frame below includes the title bar,
  // so the whole window is measured.
  const QRect screen = dialog.screen()->availableGeometry();
  const QRect frame = dialog.frameGeometry();
  // One pixel of difference is allowed because halving an odd size rounds.
  EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1) << frame.x();
  EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1) << frame.y();
}

INSTANTIATE_TEST_SUITE_P(Cases, CentredDialogTest,
                         testing::Values(CentredCase{"calibration wizard", true},
                                         CentredCase{"settings dialog", false}),
                         test::BehaviourName());

}  // namespace
}  // namespace kanvista
