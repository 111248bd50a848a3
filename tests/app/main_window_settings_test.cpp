// The settings file read into the windows at the first showing and written from them on
// closing.
#include <QComboBox>
#include <QSlider>
#include <QTableWidget>
#include <ostream>

#include "gui/skinned_button.h"
#include "support/case_name.h"
#include "wired_main_window.h"

namespace kanvista::test {
namespace {

// A value of every window different from its designed value and its default, within its
// range on a screen of at least 800 x 600. No printer is known here, so none is named.
void ChangeEverything(ChartSettings& settings, StoredLayout& layout) {
  // The values go by position, so they depend on the order of the struct's fields: the first four
  // come back below as KoeffWHCells, Krest_mm, nitka and PrCol. A field added in the middle would
  // shift the rest.
  settings = {9, 1.9, 3, 10, 48, 80, 1, ""};
  layout.Preview = {5, 700, 500, 11, 12};
  // Starts with the outer window size, 780 x 560. The alternating 3 and 0 further down are the
  // toggle states from SB1 on, where 3 is on.
  layout.ColorTable = {780,
                       560,
                       5,
                       6,
                       150,
                       120,
                       300,
                       4,
                       1,
                       3,
                       0x123456,
                       "/pictures/roses/.",
                       "/exports/preview.bmp",
                       "/exports/chart.bmp",
                       "/exports/picture.bmp",
                       3,
                       0,
                       3,
                       0,
                       3,
                       0,
                       false,
                       4,
                       true};
  // Indexed by table column: entry 1 is the 22 and entry 5 the 100 that the test looks for.
  layout.TablePalete.C = {30, 22, 24, 26, 44, 100, 120, 70, 60, 61, 62, 63};
  // The inner list holds the column widths, so column 3 is 121 and column 12 is 12; the window
  // size follows it.
  layout.RedPalete = {
      {30, 21, 41, 121, 181, 65, 66, 67, 68, 69, 70, 71, 12}, 700, 320, 13, 14, 0x0080FF};
  layout.FormConvert = {640, 400, 15, 16, 1, 3, 2};
  layout.FormPrint = {"12", "/exports/sheet.emf", "300", false, true, 5, 6, 7, 8, 10, 0xFF,
                      3,    "DejaVu Sans",        ""};
}

using WiredSettingsTest = WiredMainWindowTest;

// A round trip: distinctive values are stored, the windows are checked after the start, then
// closing writes the file again and the records must equal the originals. The middle checks
// matter, since values carried through without reaching a window would pass the last part too.
TEST_F(WiredSettingsTest, StoredValuesReachTheWindowsAndComeBackOnClosing) {
  ChartSettings stored;
  StoredLayout layout;
  ChangeEverything(stored, layout);
  // Has to come before Start, which reads the file as the window is first shown.
  StoreSettings(stored, "", layout);

  Start();
  EXPECT_TRUE(messages.Empty()) << messages.Last();
  EXPECT_EQ(form.Settings().KoeffWHCells, 9);
  EXPECT_DOUBLE_EQ(form.Settings().Krest_mm, 1.9);
  EXPECT_EQ(form.Settings().nitka, 3);
  EXPECT_EQ(form.frameGeometry().size(), QSize(780, 560)) << "the outer size is stored";
  EXPECT_EQ(Child<QComboBox>("CB_VidNitka")->currentText(), "J&P Coats");
  EXPECT_EQ(Child<QComboBox>("CB_Setka")->currentText(), "500%");
  EXPECT_EQ(Child<QComboBox>("CB_Preview")->currentText(), "50%");
  // The numbers are crossed: SB1 belongs to Im11 and SB2 to Im10. SB1 was stored as 3 and SB2 as
  // 0.
  EXPECT_FALSE(form.Button(QStringLiteral("Im10"))->IsOn());  // SB2
  EXPECT_TRUE(form.Button(QStringLiteral("Im11"))->IsOn());   // SB1
  EXPECT_FALSE(form.ImageStrVisible());
  EXPECT_EQ(Child<QSlider>("TrackBarW")->value(), 4);
  EXPECT_EQ(form.openDialogFileName, "/pictures/roses/.");
  EXPECT_EQ(Child<QTableWidget>("SG_PaleteTable")->columnWidth(1), 22);
  EXPECT_EQ(Child<QTableWidget>("SG_PaleteTable")->columnWidth(5), 100);
  EXPECT_EQ(redPalete.frameGeometry().size(), QSize(700, 320));
  EXPECT_EQ(redPalete.ColumnWidth(3), 121);
  EXPECT_EQ(redPalete.ColumnWidth(12), 12);
  // Stored with red in the lowest byte: 0x0080FF is red 0xFF = 255, green 0x80 = 128 and blue 0.
  EXPECT_EQ(redPalete.ColorDialogColor(), QColor(255, 128, 0));
  EXPECT_EQ(convert.frameGeometry().size(), QSize(640, 400));
  EXPECT_EQ(convert.Choices(), (ReductionChoices{1, 3, 2}));

  // Closing is what writes the settings, so the stored state is read back after it.
  form.close();
  ChartSettings saved;
  const StoredLayout now = StoredNow(saved);
  // Record by record, so that a failure names the window.
  EXPECT_TRUE(now.Preview == layout.Preview);
  EXPECT_TRUE(now.ColorTable == layout.ColorTable);
  EXPECT_TRUE(now.TablePalete == layout.TablePalete);
  EXPECT_TRUE(now.RedPalete == layout.RedPalete);
  EXPECT_TRUE(now.FormConvert == layout.FormConvert);
  EXPECT_TRUE(now.FormPrint == layout.FormPrint);
  EXPECT_EQ(saved.KoeffWHCells, 9);
  EXPECT_DOUBLE_EQ(saved.Krest_mm, 1.9);
  EXPECT_EQ(saved.nitka, 3);
  EXPECT_EQ(saved.PrCol, 10);
}

TEST_F(WiredSettingsTest, EmptyStoreGivesTheDefaultsAndIsWrittenOnClosing) {
  // Start returns the class names of the modal dialogs that opened; with no picture remembered,
  // that is the wizard.
  EXPECT_EQ(Start(), std::vector<std::string>{"TFormKalibr"});
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // With nothing stored the outer size comes from the screen: 800 x 600 would give 800 x 575.
  EXPECT_EQ(form.frameGeometry().size(), QSize(screen.width(), screen.height() - 25))
      << "the frame stays on the screen";
  EXPECT_EQ(form.Settings().nitka, 2);
  EXPECT_EQ(form.Settings().PrCol, 7);
  EXPECT_EQ(form.openDialogFileName, QString::fromStdString(folders.ProgramFolder() + "Images/."));

  form.close();
  FileSettingsStore store(folders.SettingsFile());
  // Neither value is expected to be "?", so a read that left its string alone would show, above
  // all for LastFileName, which should be empty.
  std::string pervZap = "?", lastFileName = "?";
  ASSERT_TRUE(store.OpenKey(kKeyOptions, false));
  EXPECT_TRUE(store.ReadString("PervZap", pervZap));
  EXPECT_TRUE(store.ReadString("LastFileName", lastFileName));
  EXPECT_EQ(pervZap, "+");
  EXPECT_EQ(lastFileName, "");
}

TEST_F(WiredSettingsTest, UnreadableValueTakesItsDefaultAndTheRestIsRead) {
  // Writing a file doesn't create its folder, so the folder is made first.
  QDir().mkpath(QString::fromStdString(folders.Path("config/kanvista")));
  // Just two values are present, KoeffWHCells as text and PrCol as a number. Krest_mm and nitka
  // have no entry and must come out as their defaults, 1.852 and 2.
  WriteBytes(folders.SettingsFile(),
             "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Kanvista\\Options]\r\n"
             "\"KoeffWHCells\"=\"7\"\r\n\"PrCol\"=dword:00000009\r\n");
  Start();
  // The whole list is compared: one error message in total, however many values could not be read.
  EXPECT_EQ(messages.messages, (std::vector<MessageRecorder::Message>{
                                   {MessageRecorder::Message::Error, kMsgSettingsReadFailed}}));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(form.frameGeometry().size(), QSize(screen.width(), screen.height() - 25));
  EXPECT_EQ(form.Settings().nitka, 2) << "its default, not 0";
  EXPECT_EQ(form.Settings().PrCol, 9) << "read past the bad value";
  EXPECT_EQ(form.Settings().KoeffWHCells, 7);
  EXPECT_DOUBLE_EQ(form.Settings().Krest_mm, 1.852);
  for (SkinnedButton* toggle : form.ViewToggles()) EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(Child<QComboBox>("CB_VidNitka")->currentText(), "Anchor");
}

// One row of stored states and the toggles they should produce. The two arrays are not parallel:
// stored goes by SB number and on by Im number, and those orders differ. A 3 in stored[0], SB1,
// for instance, turns up in on[1], Im11.
struct ToggleCase {
  const char* behaviour;
  std::array<std::int32_t, 6> stored;  // SB1 .. SB6
  std::array<bool, 6> on;              // Im10 .. Im15
  friend void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.behaviour; }
};

class WiredToggleTest : public WiredMainWindowTest,
                        public testing::WithParamInterface<ToggleCase> {};

TEST_P(WiredToggleTest, StoredStatesReachTheirToggles) {
  const ToggleCase& c = GetParam();
  ChartSettings settings;
  StoredLayout layout;
  MainWindowLayout& main = layout.ColorTable;
  // Lets the loop fill the separately named fields by index, in the order SB1 to SB6.
  std::int32_t* const states[] = {&main.SB1, &main.SB2, &main.SB3, &main.SB4, &main.SB5, &main.SB6};
  for (std::size_t i = 0; i < 6; ++i) *states[i] = c.stored[i];
  StoreSettings(settings, "", layout);
  Start();
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(form.ViewToggles()[i]->IsOn(), c.on[i])
        << form.ViewToggles()[i]->objectName().toStdString();
}

// The expected result when no toggle was stored as on.
constexpr std::array<bool, 6> kAllOn = {true, true, true, true, true, true};

// Only a 3 counts as on; 0 and 1 are both off. When at least one toggle is on, the states are
// taken as stored. When none is, the six come back on together, as in the first two rows. The
// other rows store a single 3, so a mix-up between two toggles fails by name.
INSTANTIATE_TEST_SUITE_P(
    Cases, WiredToggleTest,
    testing::Values(ToggleCase{"all six stored off come back on", {0, 0, 0, 0, 0, 0}, kAllOn},
                    ToggleCase{"a pointer state is off too", {1, 0, 1, 0, 0, 1}, kAllOn},
                    ToggleCase{"SB1 is the cell colour Im11",
                               {3, 0, 0, 0, 0, 0},
                               {false, true, false, false, false, false}},
                    ToggleCase{"SB2 is the symbols Im10",
                               {0, 3, 0, 0, 0, 0},
                               {true, false, false, false, false, false}},
                    ToggleCase{"SB3 is the cell outline Im13",
                               {0, 0, 3, 0, 0, 0},
                               {false, false, false, true, false, false}},
                    ToggleCase{"SB4 is the tenth lines Im12",
                               {0, 0, 0, 3, 0, 0},
                               {false, false, true, false, false, false}},
                    ToggleCase{"SB5 is the centre marks Im14",
                               {0, 0, 0, 0, 3, 0},
                               {false, false, false, false, true, false}},
                    ToggleCase{"SB6 is the exclusion Im15",
                               {0, 0, 0, 0, 0, 3},
                               {false, false, false, false, false, true}}),
    BehaviourName());

// The name of the last picture, with the modal dialogs Start should return and the steps the form
// should record; either list may be empty.
struct FirstTaskCase {
  const char* behaviour;
  const char* lastFileName;
  std::vector<std::string> modals;
  std::vector<std::string> steps;
  friend void PrintTo(const FirstTaskCase& c, std::ostream* os) { *os << c.behaviour; }
};

class WiredFirstTaskTest : public WiredMainWindowTest,
                           public testing::WithParamInterface<FirstTaskCase> {};

TEST_P(WiredFirstTaskTest, StoredPictureDecidesTheFirstTask) {
  const FirstTaskCase& c = GetParam();
  // Everything except the file name stays at its default, so the name alone decides the outcome.
  StoreSettings(ChartSettings(), c.lastFileName, StoredLayout());
  EXPECT_EQ(Start(), c.modals);
  EXPECT_EQ(form.steps, c.steps);
  // In both cases no picture is loaded yet: a remembered name leads to the open dialog, not to the
  // picture itself.
  EXPECT_TRUE(form.Model().PicturePath.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WiredFirstTaskTest,
    testing::Values(FirstTaskCase{"no picture last time opens the wizard", "", {"TFormKalibr"}, {}},
                    FirstTaskCase{"a picture last time opens the open dialog",
                                  "/pictures/rose.gif",
                                  {},
                                  {"open dialog"}}),
    BehaviourName());

}  // namespace
}  // namespace kanvista::test
