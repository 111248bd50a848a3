/*
 * Exercises the main window through a subclass whose catalogue, settings, dialog and wizard steps
 * append to a list instead of touching files or the user. The fixture builds a new window for
 * every test, sets the splash minimum to zero and hands over the helper windows. Tests of start-up
 * call FormShow directly, while tests of geometry, focus or the pointer call show, and several
 * read the window as constructed. Clicks and pointer moves are sent synchronously, so their
 * effects can be checked on the next line.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "app/form_about.h"
#include "app/form_buttons.h"
#include "app/form_z.h"
#include "gui/skinned_button.h"
#include "gui/status_panels.h"
#include "support/case_name.h"
#include "support/message_recorder.h"

namespace kanvista {
namespace {

// The main window with its start-up and closing steps recorded instead of done.
class RecordingForm : public TForm1 {
 public:
  // The steps in call order. Some tests compare the whole list, so an extra call fails them as
  // surely as a missing one.
  std::vector<std::string> steps;
  // Entry i becomes the tag of ViewToggles()[i], so the list must not be longer than the toggles.
  std::vector<int> loadedToggleStates;  // applied by LoadSettings when not empty
  std::string loadedLastFileName;

  // Answers like a user who cancels: the request is recorded and no path comes back, so no picture
  // gets loaded.
  std::optional<std::string> ChoosePictureToOpen() override {
    steps.push_back("open dialog");
    return std::nullopt;
  }

 protected:
  void LoadColorTable() override { steps.push_back("catalogue"); }
  void SaveColorTable() override { steps.push_back("save catalogue"); }
  void LoadSettings() override {
    // The splash is sampled at the moment of the call, so the recorded text proves that the
    // settings are read while it is still up.
    steps.push_back(SplashShown() ? "settings under the splash" : "settings");
    Settings().LastFileName = loadedLastFileName;
    for (std::size_t i = 0; i < loadedToggleStates.size(); ++i)
      ViewToggles()[i]->SetTag(loadedToggleStates[i]);
  }
  void SaveSettings() override {
    // Samples the faces in the same way, which makes the order of closing visible: the plain text
    // means they were no longer built when the settings were saved.
    steps.push_back(Faces().Built() ? "save settings with faces" : "save settings");
  }
  void ShowCalibrationWizard() override { steps.push_back("wizard"); }
};

// Delivers a move without touching the real pointer. sendEvent handles it before returning and
// leaves ownership with the caller, so an event on the stack is enough.
void Move(QWidget* widget) {
  QMouseEvent event(QEvent::MouseMove, QPointF(3, 3), widget->mapToGlobal(QPointF(3, 3)),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

class MainWindowTest : public testing::Test {
 protected:
  MainWindowTest() {
    // Without this each FormShow could wait for the splash's normal minimum time.
    form.SetSplashMinimum(std::chrono::milliseconds(0));
    form.AttachShellWindows(std::make_unique<TFormZ>(), &about, &buttons);
  }

  // Searches the whole tree below the window by object name and type. It gives null when either
  // does not match, so renaming a widget breaks these tests.
  template <class T = QWidget>
  T* Child(const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
  }

  // Declared before the windows that depend on it: about takes its address, and members are
  // destroyed in reverse order, so form goes last.
  RecordingForm form;
  TFormAbout about{&form};
  TFormButtons buttons;
};

// The default locale must use the comma both ways, when printing 1.852 and when reading "18,8",
// and must not group digits: 1234567 stays in one piece. The settings are checked before FormShow,
// hence without the recorded loading step.
TEST_F(MainWindowTest, NumbersUseTheDecimalCommaWhateverTheSystemSays) {
  EXPECT_EQ(QLocale().decimalPoint(), ",");
  EXPECT_EQ(QLocale().toString(1.852, 'f', 3), "1,852");
  EXPECT_EQ(QLocale().toString(1234567), "1234567");
  bool ok = false;
  EXPECT_DOUBLE_EQ(QLocale().toDouble(QStringLiteral("18,8"), &ok), 18.8);
  EXPECT_TRUE(ok);
  EXPECT_EQ(form.Model().ProgramFolder.back(), '/');
  EXPECT_EQ(form.Settings().KoeffWHCells, 7);
  EXPECT_DOUBLE_EQ(form.Settings().Krest_mm, 1.852);
  EXPECT_TRUE(form.openDialogFileName.endsWith(QLatin1String("/Images/.")));
}

// The window is never shown here, so the sizes are the ones its construction gives.
TEST_F(MainWindowTest, LaysOutTheNamedPanesWithTheirSizes) {
  EXPECT_EQ(form.objectName(), "TForm1");
  EXPECT_EQ(form.size(), QSize(925, 597));
  EXPECT_EQ(Child("Panel6")->height(), 40);
  EXPECT_EQ(Child("Panel5")->size(), QSize(4, 31));
  EXPECT_EQ(Child("Panel11")->height(), 40);
  EXPECT_EQ(Child("Panel01")->minimumHeight(), 100);
  EXPECT_EQ(Child("P_Original")->minimumWidth(), 230);
  EXPECT_EQ(Child("P_Preview")->minimumWidth(), 260);
  EXPECT_EQ(Child("P_Setka")->minimumHeight(), 150);
  EXPECT_EQ(Child("P_PaleteTable")->minimumSize(), QSize(632, 140));
  EXPECT_EQ(Child("PanelPalete")->width(), 180);
  EXPECT_EQ(Child("Panel2")->height(), 26);
  EXPECT_EQ(Child("ImageTekSxCombo")->size(), QSize(20, 20));
  for (const char* name : {"Splitter1", "Splitter2", "Splitter3"})
    EXPECT_NE(Child<QSplitter>(name), nullptr) << name;
  for (const char* name : {"SB_Original", "SB_Preview", "SB_Setka", "ScrollBoxPalete"})
    EXPECT_NE(Child<QAbstractScrollArea>(name), nullptr) << name;
  for (const char* name : {"PB_Original", "PB_Preview", "PB_Setka", "ImagePalete", "TrackBarW",
                           "PanelTrackBarW", "PanelErrorZoom", "Panel10", "Panel12",
                           "LabelImageV_W", "LabelImageV_H", "LabelListW", "LabelListH"})
    EXPECT_NE(Child(name), nullptr) << name;

  auto* table = Child<QTableWidget>("SG_PaleteTable");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->columnCount(), 12);
  // isHidden and not isVisible, because a child of a window that has not been shown is never
  // visible; only isHidden tells that the table itself was hidden.
  EXPECT_TRUE(table->isHidden());
  EXPECT_EQ(Child<QLabel>("LabelPaleteColors")->text(), "Цветов: 0");
  EXPECT_TRUE(Child<QLabel>("LabelPaleteColors")->font().bold());
  auto* brands = Child<QComboBox>("CB_VidNitka");
  // Stops the test before an index is used on a list of another length. Indexes count from zero,
  // so item 5 is the sixth brand.
  ASSERT_EQ(brands->count(), 7);
  EXPECT_EQ(brands->itemText(5), "Китай (Bestex)");
  EXPECT_EQ(brands->currentText(), "Anchor");
  EXPECT_EQ(Child<QComboBox>("CB_Setka")->currentText(), "200%");
  EXPECT_EQ(Child<QComboBox>("CB_Preview")->currentText(), "100%");

  auto* status = Child<StatusPanels>("StatusBar1");
  ASSERT_EQ(status->PanelCount(), 6);
  // Five widths for six panels: the last panel's width is left unchecked.
  const int widths[5] = {45, 45, 120, 400, 75};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(status->PanelLabel(i)->width(), widths[i]) << i;
  EXPECT_TRUE(status->PanelLabel(0)->alignment() & Qt::AlignHCenter);
  EXPECT_TRUE(status->PanelLabel(4)->alignment() & Qt::AlignHCenter);
  EXPECT_FALSE(status->PanelLabel(3)->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(Child<StatusPanels>("StatusBarPalete")->PanelCount(), 3);

  for (const char* name :
       {"Im01", "Im02", "Im03", "Im04", "Im05", "Im06", "Im07", "Im08", "Im09", "Im10", "Im11",
        "Im12", "Im13", "Im14", "Im15", "Im19", "ButM01", "ButM02"}) {
    SkinnedButton* button = form.Button(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    EXPECT_FALSE(button->toolTip().isEmpty()) << name;
  }
}

TEST_F(MainWindowTest, ShownWithTheDesignedPaneSizes) {
  // A splitter divides its space among its panes when it is laid out, so the sizes are read after
  // showing.
  form.show();
  EXPECT_EQ(Child<QSplitter>("Splitter3")->sizes().value(0), 111);
  EXPECT_EQ(Child<QSplitter>("Splitter2")->sizes().value(0), 250);
  EXPECT_EQ(Child<QSplitter>("Splitter1")->sizes().value(1), 160);
  const MainWindowGeometry layout = form.CurrentLayout();
  EXPECT_EQ(layout.panel01Height, 111);
  EXPECT_EQ(layout.originalWidth, 250);
  EXPECT_EQ(layout.paleteTableHeight, 160);
}

TEST_F(MainWindowTest, AppliedLayoutSetsWindowAndPanes) {
  // The order of the values matters: width and height come first, and the last three are the
  // heights of the palette table and Panel01 and the width of the original pane. The layout is
  // applied before showing and must survive it.
  form.ApplyLayout({1000, 700, 10, 20, 200, 150, 300});
  form.show();
  const MainWindowGeometry layout = form.CurrentLayout();
  EXPECT_EQ(layout.width, 1000);
  EXPECT_EQ(layout.height, 700);
  EXPECT_EQ(layout.paleteTableHeight, 200);
  EXPECT_EQ(layout.panel01Height, 150);
  EXPECT_EQ(layout.originalWidth, 300);
}

TEST_F(MainWindowTest, AboutButtonAndItsPointerFollowTheRightEdge) {
  form.show();
  form.resize(1100, 600);
  // Both offsets count from the right edge: at width 1100 the button starts at 1051 and its
  // pointer at 1000.
  EXPECT_EQ(form.Button(QStringLiteral("Im09"))->x(), 1100 - 49);
  EXPECT_EQ(Child("ImageStr")->x(), 1100 - 100);
}

// No last file is set, so the start ends in the wizard. The list fixes the order: catalogue, then
// settings, then wizard, with the splash gone by the time FormShow returns.
TEST_F(MainWindowTest, FirstShowingRunsItsStepsUnderTheSplashThenTheWizard) {
  form.FormShow();
  EXPECT_EQ(form.steps,
            (std::vector<std::string>{"catalogue", "settings under the splash", "wizard"}));
  EXPECT_FALSE(form.SplashShown());
  EXPECT_EQ(form.windowTitle(), "Kanvista 2.0");
  EXPECT_TRUE(form.Faces().Built());
}

// A stored file name replaces the wizard with the open dialog. The stored file is not opened by
// itself, so after the cancelled dialog the picture path is still empty.
TEST_F(MainWindowTest, PictureOpenLastTimeStartsWithTheOpenDialog) {
  form.loadedLastFileName = "/pictures/rose.gif";
  form.FormShow();
  EXPECT_EQ(form.steps.back(), "open dialog");
  EXPECT_TRUE(form.Model().PicturePath.empty());
}

TEST_F(MainWindowTest, SplashStaysUpForItsMinimumFromTheStart) {
  // Replaces the fixture's zero and has to come before FormShow. The time is taken from StartTime,
  // so work done before FormShow counts towards the 300 ms.
  form.SetSplashMinimum(std::chrono::milliseconds(300));
  form.FormShow();
  EXPECT_GE(TForm1::Clock::now() - form.StartTime(), std::chrono::milliseconds(300));
}

TEST_F(MainWindowTest, AllTogglesStoredOffComeBackOn) {
  // A tag of 1 does not count as on, so this list has every toggle off and all six are expected
  // back on.
  form.loadedToggleStates = {0, 0, 0, 0, 0, 1};
  form.FormShow();
  for (SkinnedButton* toggle : form.ViewToggles())
    EXPECT_TRUE(toggle->IsOn()) << toggle->objectName().toStdString();
}

TEST_F(MainWindowTest, OneToggleOnKeepsTheOthersOff) {
  // A single 3 is enough to keep the stored states as they are: index 2 is on and index 0 stays
  // off. The names at both ends pin the order of the list.
  form.loadedToggleStates = {0, 0, 3, 0, 0, 0};
  form.FormShow();
  EXPECT_TRUE(form.ViewToggles()[2]->IsOn());
  EXPECT_FALSE(form.ViewToggles()[0]->IsOn());
  EXPECT_EQ(form.ViewToggles()[0]->objectName(), "Im10");
  EXPECT_EQ(form.ViewToggles()[5]->objectName(), "Im15");
}

TEST_F(MainWindowTest, OpeningAboutHidesItsPointerForGood) {
  EXPECT_TRUE(form.ImageStrVisible());
  // Queued before the click, because the click runs the modal dialog and does not return until it
  // closes. The timer fires inside the dialog's own event loop.
  QTimer::singleShot(0, &about, &QDialog::accept);
  emit form.Button(QStringLiteral("Im09"))->clicked();
  EXPECT_FALSE(form.ImageStrVisible());
}

TEST_F(MainWindowTest, HandOverRestoresAMinimisedWindow) {
  form.show();
  form.showMinimized();
  form.HandOverRequested();
  // This is the telling check, since Qt counts a minimised window as visible too.
  EXPECT_FALSE(form.isMinimized());
  EXPECT_TRUE(form.isVisible());
}

// Leaving a button is noticed by moves over what surrounds it. All three surroundings clear
// hovers, but the chart also blanks the first two status panels while the palette image leaves the
// read-out alone.
TEST_F(MainWindowTest, SurroundingsResetHoversAndBlankTheReadOut) {
  form.FormShow();
  auto* status = Child<StatusPanels>("StatusBar1");
  SkinnedButton* im01 = form.Button(QStringLiteral("Im01"));
  SkinnedButton* im13 = form.Button(QStringLiteral("Im13"));
  status->SetPanelText(0, QStringLiteral("12"));
  im01->SetTag(kButtonHover);
  // A scroll area gets its mouse events on the viewport, so the move goes there. Only hover is
  // cleared: Im13, which is on, keeps its tag.
  Move(Child<QAbstractScrollArea>("SB_Setka")->viewport());
  EXPECT_EQ(im01->Tag(), kButtonNormal);
  EXPECT_EQ(im13->Tag(), kButtonOn);
  // Blank means one space, not an empty string.
  EXPECT_EQ(status->PanelText(0), " ");
  EXPECT_EQ(status->PanelText(1), " ");

  status->SetPanelText(0, QStringLiteral("12"));
  im01->SetTag(kButtonHover);
  Move(Child("ImagePalete"));
  EXPECT_EQ(im01->Tag(), kButtonNormal);
  EXPECT_EQ(status->PanelText(0), "12");

  im01->SetTag(kButtonHover);
  Move(Child("Panel6"));
  EXPECT_EQ(im01->Tag(), kButtonNormal);

  Move(im01);
  EXPECT_EQ(im01->Tag(), kButtonHover);
}

TEST_F(MainWindowTest, HoverWatchResetsOnlyWhenThePointerLeftTheWindow) {
  form.show();
  SkinnedButton* im02 = form.Button(QStringLiteral("Im02"));
  im02->SetTag(kButtonHover);
  // The window's centre is not on the button, yet the hover stays: the watch acts only once the
  // pointer is outside the frame, 40 pixels past the corner in the second half.
  QCursor::setPos(form.frameGeometry().center());
  buttons.RunHoverWatch();
  EXPECT_EQ(im02->Tag(), kButtonHover);
  QCursor::setPos(form.frameGeometry().bottomRight() + QPoint(40, 40));
  buttons.RunHoverWatch();
  EXPECT_EQ(im02->Tag(), kButtonNormal);
}

TEST_F(MainWindowTest, ReplacedPictureShowsAtOnePixelPerCell) {
  Raster picture(3, 2);
  picture.Fill(MakeColor(10, 200, 30));
  // One odd cell in the far corner would reveal a mirrored or shifted drawing, which a single
  // colour would hide.
  picture.Set(2, 1, MakeColor(250, 0, 0));
  // The model is filled by hand in place of a loader; PictureReplaced then brings the view,
  // labels, status bar and palette table in line with it.
  form.Model().WorkPicture = picture;
  form.Model().ChartWidth = 3;
  form.Model().ChartHeight = 2;
  form.Model().PicturePath = "/pictures/tiny.bmp";
  form.PictureReplaced();

  QWidget* view = Child("PB_Original");
  EXPECT_EQ(view->size(), QSize(3, 2));
  // Cells are drawn one pixel wide, so cell (2, 1) is read back at pixel (2, 1).
  const QImage shown = view->grab().toImage();
  EXPECT_EQ(shown.pixelColor(0, 0), QColor(10, 200, 30));
  EXPECT_EQ(shown.pixelColor(2, 1), QColor(250, 0, 0));
  EXPECT_EQ(Child<QLabel>("LabelImageV_W")->text(), "3");
  EXPECT_EQ(Child<QLabel>("LabelImageV_H")->text(), "2");
  EXPECT_EQ(Child<StatusPanels>("StatusBar1")->PanelText(3), " /pictures/tiny.bmp");
  EXPECT_FALSE(Child("SG_PaleteTable")->isHidden());
}

TEST_F(MainWindowTest, ClosingReleasesFacesBeforeSavingAndSavesAnEditedCatalogue) {
  form.FormShow();
  // Drops the start-up steps so that the comparison sees closing alone. FormShow has built the
  // faces, so a plain "save settings" proves their release came first.
  form.steps.clear();
  form.Model().ColorTableModified = true;
  form.close();
  EXPECT_EQ(form.steps, (std::vector<std::string>{"save settings", "save catalogue"}));
  EXPECT_TRUE(form.Model().WorkPicture.Empty());
}

// Nothing sets ColorTableModified here, so closing writes the settings alone.
TEST_F(MainWindowTest, UneditedCatalogueIsNotWritten) {
  form.show();
  form.close();
  EXPECT_EQ(form.steps, (std::vector<std::string>{"save settings"}));
}

// The tool bar's keys do what a click on their buttons does; the hints keep their texts.
struct ShortcutCase {
  const char* behaviour;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* button;
  const char* hint;
  // GoogleTest finds this friend by argument type and prints the case's words instead of its raw
  // bytes.
  friend void PrintTo(const ShortcutCase& c, std::ostream* os) { *os << c.behaviour; }
};

// The fixture already derives from testing::Test, so the parameter comes in through the interface
// class instead of TestWithParam.
class ShortcutTest : public MainWindowTest, public testing::WithParamInterface<ShortcutCase> {};

TEST_P(ShortcutTest, ClicksItsButton) {
  const ShortcutCase& c = GetParam();
  test::MessageRecorder messages;  // saving without a picture warns
  form.SetMessenger(&messages);
  form.show();
  form.activateWindow();
  // Qt gives shortcuts to the active window, and activation may arrive later than the call that
  // asks for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  SkinnedButton* button = form.Button(QString::fromLatin1(c.button));
  ASSERT_NE(button, nullptr);
  int clicks = 0;
  QObject::connect(button, &SkinnedButton::clicked, [&clicks] { ++clicks; });
  // The About window is modal; it is closed again once it is up.
  bool aboutShown = false;
  // Set before the key press, which may block inside the modal window. For the other two keys
  // About is not up and the closing has nothing to do.
  QTimer::singleShot(100, &about, [&] {
    aboutShown = about.isVisible();
    about.reject();
  });
  QTest::keyClick(&form, c.key, c.modifiers);
  // Exactly one click: a key bound twice would fail here as well as one not bound at all.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.hint));
  if (std::string(c.button) == "Im01")
    EXPECT_NE(std::find(form.steps.begin(), form.steps.end(), "open dialog"), form.steps.end());
  if (std::string(c.button) == "Im09") {
    // Longer than the timer's 100 ms, so the timer has run even when the key press returned at
    // once.
    QTest::qWait(200);
    EXPECT_TRUE(aboutShown);
    EXPECT_FALSE(form.ImageStrVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortcutTest,
    testing::Values(
        ShortcutCase{"ctrl o opens", Qt::Key_O, Qt::ControlModifier, "Im01", "Открыть изображение"},
        ShortcutCase{"ctrl s saves", Qt::Key_S, Qt::ControlModifier, "Im02",
                     "Сохранить изображение"},
        ShortcutCase{"f1 shows about", Qt::Key_F1, Qt::NoModifier, "Im09", "О программе"}),
    test::BehaviourName());

}  // namespace
}  // namespace kanvista
