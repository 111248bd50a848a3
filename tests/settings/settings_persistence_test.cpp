// Loading and saving every value: order, types, defaults and clamps.
#include "settings/settings_persistence.h"

#include <gtest/gtest.h>

#include "core/base/atomic_file.h"
#include "settings/file_settings_store.h"
#include "settings_persistence_fixture.h"
#include "support/case_name.h"

namespace kanvista {
namespace {

using namespace test;

// Parses the saved file back and compares key, name and type of each value with AllValues, so a
// value that is renamed, moved or stored under another type shows up here.
TEST_F(SettingsPersistenceTest, SaveWritesEveryValueWithItsTypeInOrder) {
  SaveChanged();
  const SettingsFileContent content = ParseSettingsFile(ReadText(Path()));
  ASSERT_TRUE(content.complete);
  // Both visits of ColorTable land in its one key.
  std::vector<std::string> keys;
  for (const SettingsKey& key : content.keys) keys.push_back(key.path);
  EXPECT_EQ(keys, (std::vector<std::string>{kKeyOptions, kKeyPreview, kKeyColorTable,
                                            kKeyTablePalete, kKeyFormConvert, kKeyFormPrint}));
  std::vector<Stored> expected = AllValues();
  // AllValues is in visiting order, but the file groups by key, so TablePalete comes after all 43
  // ColorTable values and not between the 24 and the 19. Sorting by the key's place in the file
  // regroups the list, and the sort must be stable to keep the visiting order inside each key.
  std::stable_sort(expected.begin(), expected.end(), [&](const Stored& a, const Stored& b) {
    const auto place = [&](const Stored& v) { return std::find(keys.begin(), keys.end(), v.key); };
    return place(a) < place(b);
  });
  std::vector<Stored> saved;
  for (const SettingsKey& key : content.keys)
    for (const SettingsValue& value : key.values)
      saved.push_back({key.path, value.name, value.type});
  // Has to stop the test on a mismatch, because the loop below indexes both lists with the same i.
  ASSERT_EQ(saved.size(), expected.size());
  for (std::size_t i = 0; i < saved.size(); ++i) {
    EXPECT_EQ(saved[i].key, expected[i].key) << i;
    EXPECT_EQ(saved[i].name, expected[i].name) << i;
    EXPECT_EQ(saved[i].type, expected[i].type) << expected[i].name;
  }
  // The parsed comparison covers no contents, so two strings are checked in the raw text. The
  // second also shows that a Cyrillic path is written as it is, without escapes.
  const std::string file = ReadText(Path());
  EXPECT_NE(file.find("\"PervZap\"=\"+\"\n"), std::string::npos);
  EXPECT_NE(file.find("\"LastFileName\"=\"/home/anna/роза.bmp\"\n"), std::string::npos);
}

TEST_F(SettingsPersistenceTest, LoadVisitsEveryValueInTheSaveOrder) {
  SaveChanged();
  FileSettingsStore file(Path());
  // Wraps the real file store and notes in visited the name of each value the load asks for.
  FailingStore store(file);
  ASSERT_TRUE(Load(store));
  // Here the plain visiting order is right, without the regrouping of the save test, because the
  // calls are recorded and not the file's layout. Cols and C0 to C11 therefore appear twice.
  std::vector<std::string> expected = Names(AllValues());
  expected.erase(expected.begin());  // PervZap is never read
  EXPECT_EQ(store.visited, expected);
}

// Round trip: the expected state is built by the same ChangeEverything that SaveChanged used, so a
// difference means a value was lost, clamped or mixed up between save and load.
TEST_F(SettingsPersistenceTest, EveryValueComesBack) {
  SaveChanged();
  ASSERT_TRUE(Load());
  // A value replaced during the load need not leave a message, so the field comparisons below are
  // needed as well.
  EXPECT_TRUE(messages_.Empty());
  ChartSettings expectedSettings;
  StoredLayout expectedLayout;
  ChangeEverything(expectedSettings, expectedLayout);
  // ChangeEverything leaves the name empty, while SaveChanged hands this path to SaveSettings
  // separately; that argument is what gets stored.
  expectedSettings.LastFileName = "/home/anna/роза.bmp";
  EXPECT_EQ(settings_.LastFileName, expectedSettings.LastFileName);
  EXPECT_EQ(settings_.KoeffWHCells, expectedSettings.KoeffWHCells);
  EXPECT_EQ(settings_.Krest_mm, expectedSettings.Krest_mm);
  EXPECT_EQ(settings_.nitka, expectedSettings.nitka);
  EXPECT_EQ(settings_.PrCol, expectedSettings.PrCol);
  EXPECT_TRUE(layout_.Preview == expectedLayout.Preview);
  EXPECT_TRUE(layout_.ColorTable == expectedLayout.ColorTable);
  EXPECT_EQ(layout_.TablePalete.C, expectedLayout.TablePalete.C);
  EXPECT_TRUE(layout_.RedPalete == expectedLayout.RedPalete);
  EXPECT_TRUE(layout_.FormConvert == expectedLayout.FormConvert);
  EXPECT_TRUE(layout_.FormPrint == expectedLayout.FormPrint);
}

// The skein and the error coefficient are the user's input like the rest: a price set in the
// wizard is the price at the next start. Out of the dialog's ranges they are brought in.
struct MaterialsCase {
  const char* behaviour;
  std::int32_t motokM, motokStoim, koeffPogr;  // saved
  std::int32_t wantM, wantStoim, wantPogr;     // loaded
  // GoogleTest finds this overload through the type's namespace and prints the behaviour text in
  // its reports instead of the raw bytes of the struct.
  friend void PrintTo(const MaterialsCase& c, std::ostream* os) { *os << c.behaviour; }
};

// Deriving from the fixture as well gives each case its own temporary folder and fresh members, so
// no case sees another's file.
class MaterialsTest : public SettingsPersistenceTest,
                      public testing::WithParamInterface<MaterialsCase> {};

// Saves the three numbers as given and checks them after the load, where values outside the ranges
// are corrected: 0, 10001 and 6 come back as 1, 10000 and 5.
TEST_P(MaterialsTest, AreKeptAsWholeNumbersInOptions) {
  const MaterialsCase& c = GetParam();
  ChartSettings settings;
  settings.Motok_m = c.motokM;
  settings.Motok_stoim = c.motokStoim;
  settings.Koeff_pogr = c.koeffPogr;
  // 100 / 54 is 1.85185..., and the check below expects 1.8519: a stitch size survives with four
  // decimals. The comparison is exact, so the load must yield the very double that the literal
  // gives.
  settings.Krest_mm = 100.0 / 54;
  FileSettingsStore store(Path());
  ASSERT_TRUE(SaveSettings(store, settings, "", Designed(), messages_));
  ASSERT_TRUE(Load());
  EXPECT_EQ(settings_.Motok_m, c.wantM);
  EXPECT_EQ(settings_.Motok_stoim, c.wantStoim);
  EXPECT_EQ(settings_.Koeff_pogr, c.wantPogr);
  EXPECT_EQ(settings_.Krest_mm, 1.8519);
  EXPECT_EQ(settings_.LastFileName, "") << "a run without a picture leaves no picture to open";
}

// The middle case stands on the limits 1000, 1 and -5 and must come back unchanged; the last one
// goes past a limit in each field. Together they pin a limit as allowed and the next number as
// corrected.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaterialsTest,
    testing::Values(MaterialsCase{"price set in the wizard", 48, 95, 1, 48, 95, 1},
                    MaterialsCase{"ends of the ranges", 1000, 1, -5, 1000, 1, -5},
                    MaterialsCase{"outside the ranges", 0, 10001, 6, 1, 10000, 5}),
    test::BehaviourName());

// A file that lacks the three values must still load without a message: the stored nitka is taken,
// and the missing ones are 48, 80 and 1.
TEST_F(SettingsPersistenceTest, AFileWithoutTheMaterialsReadsAsBefore) {
  ASSERT_TRUE(
      LoadFile("REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Kanvista\\Options]\n"
               "\"nitka\"=dword:00000003\n"));
  EXPECT_TRUE(messages_.Empty());
  EXPECT_EQ(settings_.nitka, 3);
  EXPECT_EQ(settings_.Motok_m, 48);
  EXPECT_EQ(settings_.Motok_stoim, 80);
  EXPECT_EQ(settings_.Koeff_pogr, 1);
}

TEST_F(SettingsPersistenceTest, EmptyStoreGivesEveryDefault) {
  // Starts from values that differ from the defaults, so a field the load forgot to reset would
  // keep its changed value and fail the comparison.
  ChangeEverything(settings_, layout_);
  // Nothing has been written to the temporary folder yet. A missing file therefore counts as an
  // empty store: the load succeeds and reports nothing.
  ASSERT_TRUE(Load());
  EXPECT_TRUE(messages_.Empty());
  EXPECT_EQ(settings_.LastFileName, "");
  EXPECT_EQ(settings_.KoeffWHCells, 7);
  EXPECT_EQ(settings_.Krest_mm, 1.852);
  EXPECT_EQ(settings_.nitka, 2);
  EXPECT_EQ(settings_.PrCol, 7);

  // Fields not assigned below are expected to equal the designed values of a new StoredLayout; the
  // ones listed depend on the screen, the program folder or the current printer.
  StoredLayout expected;
  // On the 1920 by 1080 screen the preview takes 1900 by 1060, which centres it at (1920 - 1900) /
  // 2 = 10 and (1080 - 1060) / 2 = 10.
  expected.Preview = {3, 1900, 1060, 10, 10};
  expected.ColorTable.F1_w = 1920;
  expected.ColorTable.F1_h = 1055;
  // Integer division, as the load must do it: 1055 / 4 gives 263 and 1055 / 3 gives 351.
  expected.ColorTable.P_PaleteTable_h = 1055 / 4;
  expected.ColorTable.Panel01_h = 1055 / 3;
  expected.ColorTable.P_Original_w = 640;
  expected.ColorTable.OpenDial1 = "/opt/kanvista/Images/.";
  expected.ColorTable.SaveDial1 = expected.ColorTable.SaveDial2 = expected.ColorTable.SaveDial3 =
      "/opt/kanvista/Export/.";
  // Windows are centred by halving what the screen leaves over: (1920 - 800) / 2 = 560 from the
  // left and (1080 - 350) / 2 = 365 from the top.
  expected.RedPalete.FormRedPalete_l = (1920 - 800) / 2;
  expected.RedPalete.FormRedPalete_t = (1080 - 350) / 2;
  expected.FormConvert.FormConvert_l = (1920 - 750) / 2;
  expected.FormConvert.FormConvert_t = (1080 - 500) / 2;
  expected.FormPrint.SavePictureDialog1 = "/opt/kanvista/Export/.";
  // Label was put there by ChangeEverything, not by Designed, which would have given Office.
  expected.FormPrint.Printer_Name = "Label";  // no stored printer: the selection stays
  EXPECT_TRUE(layout_.Preview == expected.Preview);
  EXPECT_TRUE(layout_.ColorTable == expected.ColorTable);
  EXPECT_EQ(layout_.TablePalete.C, expected.TablePalete.C);
  EXPECT_TRUE(layout_.RedPalete == expected.RedPalete);
  EXPECT_TRUE(layout_.FormConvert == expected.FormConvert);
  EXPECT_TRUE(layout_.FormPrint == expected.FormPrint);
  EXPECT_EQ(layout_.RedPalete.C.back(), 10) << "the end column has no default and becomes 10";

  EXPECT_FALSE(FileExists(Path())) << "loading never writes";
}

// On a screen smaller than the windows' minimum sizes the minimum wins over the screen, and
// positions are computed from the final size, so they may be negative.
TEST_F(SettingsPersistenceTest, DefaultsFollowASmallScreen) {
  FileSettingsStore store(Path());
  ASSERT_TRUE(Load(store, {600, 400, "/p/", {}}));
  EXPECT_EQ(layout_.Preview.FPreview_w, 640) << "the window is at least 640 wide";
  // (600 - 640) / 2 = -20. Centring with the size before the minimum was applied would give
  // another number.
  EXPECT_EQ(layout_.Preview.FPreview_l, -20) << "centred with the size applied";
  EXPECT_EQ(layout_.RedPalete.FormRedPalete_w, 650);
  // The minimum width of 650 is wider than the screen, so (600 - 650) / 2 = -25.
  EXPECT_EQ(layout_.RedPalete.FormRedPalete_l, -25);
  EXPECT_EQ(layout_.FormConvert.FormConvert_h, 400) << "at most the screen";
  // The height was cut from its default of 500 to the screen's 400, which leaves (400 - 400) / 2 =
  // 0.
  EXPECT_EQ(layout_.FormConvert.FormConvert_t, 0);
}

// A hand-edited value and what the load makes of it.
struct HandEditCase {
  const char* behaviour;
  const char* key;
  // The text goes into the file below the key's heading as it is. It may hold several values
  // separated by line breaks, as the radio button cases do.
  const char* line;
  // One double result serves integers, Booleans, colours and the stitch size alike. A plain
  // function pointer is enough because the FIELD lambdas capture nothing.
  double (*field)(const ChartSettings&, const StoredLayout&);
  double expected;
  friend void PrintTo(const HandEditCase& c, std::ostream* os) { *os << c.behaviour; }
};

class HandEditedValueTest : public SettingsPersistenceTest,
                            public testing::WithParamInterface<HandEditCase> {};

// The file holds just the edited lines, so all else takes its default, including values a limit
// may depend on: the upper pane is cut to 1055, which is also the default height of the main
// window.
TEST_P(HandEditedValueTest, IsBroughtIntoRange) {
  const HandEditCase& c = GetParam();
  ASSERT_TRUE(
      LoadFile(std::string("REGEDIT4\n[HKEY_CURRENT_USER\\") + c.key + "]\n" + c.line + "\n"));
  // Correcting a value is silent; a message here would mean the file itself was not accepted as
  // the case intends.
  EXPECT_TRUE(messages_.Empty());
  EXPECT_EQ(c.field(settings_, layout_), c.expected);
}

// Turns an expression over s and l into a reader for HandEditCase. Most expressions use one of the
// two parameters, and the void casts keep the other from causing an unused-parameter warning.
#define FIELD(expr)                                             \
  [](const ChartSettings& s, const StoredLayout& l) -> double { \
    (void)s;                                                    \
    (void)l;                                                    \
    return expr;                                                \
  }

// Dwords are read as signed: fffffff6 is -10, so that width rises to 640. Most values move to the
// nearest limit, as 1f4, which is 500, becomes 200, but some cases differ. A negative C6 takes its
// default of 125, while C12 has none and becomes 10. A colour with a high byte or a toggle state
// of 7 falls to 0, and the font style keeps its low four bits, so f3 becomes 3. RB_01 + 2 * RB_02
// packs both buttons into one number: 0 is none, 1 the first, 2 the second, 3 both.
INSTANTIATE_TEST_SUITE_P(
    Clamps, HandEditedValueTest,
    testing::Values(
        HandEditCase{"stitch size 0 becomes 1 mm", kKeyOptions,
                     "\"Krest_mm\"=hex:00,00,00,00,00,00,00,00", FIELD(s.Krest_mm), 1.0},
        HandEditCase{"negative stitch size becomes 1 mm", kKeyOptions,
                     "\"Krest_mm\"=hex:f0,d8,ff,ff,ff,ff,ff,ff", FIELD(s.Krest_mm), 1.0},
        HandEditCase{"stitch size above 5 mm becomes 5", kKeyOptions,
                     "\"Krest_mm\"=hex:a0,86,01,00,00,00,00,00", FIELD(s.Krest_mm), 5.0},
        HandEditCase{"cell factor below the wizard's 2", kKeyOptions,
                     "\"KoeffWHCells\"=dword:00000000", FIELD(s.KoeffWHCells), 2},
        HandEditCase{"cell factor 2 stays", kKeyOptions, "\"KoeffWHCells\"=dword:00000002",
                     FIELD(s.KoeffWHCells), 2},
        HandEditCase{"cell factor above 20", kKeyOptions, "\"KoeffWHCells\"=dword:00000064",
                     FIELD(s.KoeffWHCells), 20},
        HandEditCase{"no strands", kKeyOptions, "\"nitka\"=dword:00000000", FIELD(s.nitka), 1},
        HandEditCase{"too many strands", kKeyOptions, "\"nitka\"=dword:0000000b", FIELD(s.nitka),
                     10},
        HandEditCase{"negative shade percentage", kKeyOptions, "\"PrCol\"=dword:ffffffff",
                     FIELD(s.PrCol), 0},
        HandEditCase{"shade percentage above 50", kKeyOptions, "\"PrCol\"=dword:00000033",
                     FIELD(s.PrCol), 50},
        HandEditCase{"preview zoom past its list", kKeyPreview, "\"CB_Preview2\"=dword:00000008",
                     FIELD(l.Preview.CB_Preview2), 7},
        HandEditCase{"negative preview zoom", kKeyPreview, "\"CB_Preview2\"=dword:ffffffff",
                     FIELD(l.Preview.CB_Preview2), 0},
        HandEditCase{"negative window width", kKeyPreview, "\"FPreview_w\"=dword:fffffff6",
                     FIELD(l.Preview.FPreview_w), 640},
        HandEditCase{"window wider than the screen", kKeyPreview, "\"FPreview_w\"=dword:00100000",
                     FIELD(l.Preview.FPreview_w), 1920},
        HandEditCase{"window far off the screen", kKeyPreview, "\"FPreview_l\"=dword:7fffffff",
                     FIELD(l.Preview.FPreview_l), 32767},
        HandEditCase{"main window too low", kKeyColorTable, "\"F1_h\"=dword:00000010",
                     FIELD(l.ColorTable.F1_h), 480},
        HandEditCase{"palette pane below its minimum", kKeyColorTable,
                     "\"P_PaleteTable_h\"=dword:00000005", FIELD(l.ColorTable.P_PaleteTable_h),
                     140},
        HandEditCase{"upper pane higher than the window", kKeyColorTable,
                     "\"Panel01_h\"=dword:00010000", FIELD(l.ColorTable.Panel01_h), 1055},
        HandEditCase{"picture pane below its minimum", kKeyColorTable,
                     "\"P_Original_w\"=dword:00000000", FIELD(l.ColorTable.P_Original_w), 230},
        HandEditCase{"grid zoom past its list", kKeyColorTable, "\"CB_Setka\"=dword:00000006",
                     FIELD(l.ColorTable.CB_Setka), 5},
        HandEditCase{"preview zoom of the main window", kKeyColorTable,
                     "\"CB_Preview\"=dword:00000063", FIELD(l.ColorTable.CB_Preview), 7},
        HandEditCase{"brand past its list", kKeyColorTable, "\"CB_VidNitka\"=dword:00000007",
                     FIELD(l.ColorTable.CB_VidNitka), 6},
        HandEditCase{"colour with a high byte", kKeyColorTable,
                     "\"ColorDialogPalete\"=dword:8000000f", FIELD(l.ColorTable.ColorDialogPalete),
                     0},
        HandEditCase{"toggle state without a face", kKeyColorTable, "\"SB3\"=dword:00000007",
                     FIELD(l.ColorTable.SB3), 0},
        HandEditCase{"hover toggle state stays", kKeyColorTable, "\"SB3\"=dword:00000001",
                     FIELD(l.ColorTable.SB3), 1},
        HandEditCase{"any non-zero Boolean is true", kKeyColorTable,
                     "\"PanelTrackBarW\"=dword:00000005", FIELD(l.ColorTable.PanelTrackBarW), 1},
        HandEditCase{"slider past its end", kKeyColorTable, "\"TrackBarW\"=dword:0000000b",
                     FIELD(l.ColorTable.TrackBarW), 10},
        HandEditCase{"palette width 500 becomes 200", kKeyTablePalete, "\"C5\"=dword:000001f4",
                     FIELD(l.TablePalete.C[5]), 200},
        HandEditCase{"palette width 3 becomes 10", kKeyTablePalete, "\"C5\"=dword:00000003",
                     FIELD(l.TablePalete.C[5]), 10},
        HandEditCase{"negative palette width takes the default", kKeyTablePalete,
                     "\"C6\"=dword:fffffff9", FIELD(l.TablePalete.C[6]), 125},
        HandEditCase{"palette column 0 is always 30", kKeyTablePalete, "\"C0\"=dword:00000063",
                     FIELD(l.TablePalete.C[0]), 30},
        HandEditCase{"palette table keeps its columns", kKeyTablePalete, "\"Cols\"=dword:00000003",
                     FIELD(double(l.TablePalete.C.size())), 12},
        HandEditCase{"huge column count reads no more columns", kKeyTablePalete,
                     "\"Cols\"=dword:7fffffff", FIELD(double(l.TablePalete.C.size())), 12},
        HandEditCase{"catalogue column 0 is always 30", kKeyColorTable, "\"C0\"=dword:00000005",
                     FIELD(l.RedPalete.C[0]), 30},
        HandEditCase{"catalogue end column is read", kKeyColorTable, "\"C12\"=dword:00000032",
                     FIELD(l.RedPalete.C[12]), 50},
        HandEditCase{"negative end column becomes 10", kKeyColorTable, "\"C12\"=dword:fffffff9",
                     FIELD(l.RedPalete.C[12]), 10},
        HandEditCase{"editor below its minimum height", kKeyColorTable,
                     "\"FormRedPalete_h\"=dword:00000001", FIELD(l.RedPalete.FormRedPalete_h), 280},
        HandEditCase{"dithering past its list", kKeyFormConvert, "\"ComboBoxBlur\"=dword:00000007",
                     FIELD(l.FormConvert.ComboBoxBlur), 6},
        HandEditCase{"colour count past its list", kKeyFormConvert,
                     "\"ComboBoxColors\"=dword:00000006", FIELD(l.FormConvert.ComboBoxColors), 5},
        HandEditCase{"palette choice past its list", kKeyFormConvert,
                     "\"ComboBoxPalete\"=dword:00000009", FIELD(l.FormConvert.ComboBoxPalete), 6},
        HandEditCase{"conversion window below its minimum", kKeyFormConvert,
                     "\"FormConvert_h\"=dword:00000000", FIELD(l.FormConvert.FormConvert_h), 300},
        HandEditCase{"margin above 50", kKeyFormPrint, "\"NPageLeft2\"=dword:00000033",
                     FIELD(l.FormPrint.NPageLeft2), 50},
        HandEditCase{"negative margin", kKeyFormPrint, "\"NPageBottom2\"=dword:ffffffff",
                     FIELD(l.FormPrint.NPageBottom2), 0},
        HandEditCase{"font size 0", kKeyFormPrint, "\"Leg_Font_Size\"=dword:00000000",
                     FIELD(l.FormPrint.Leg_Font_Size), 1},
        HandEditCase{"huge font size", kKeyFormPrint, "\"Leg_Font_Size\"=dword:00100000",
                     FIELD(l.FormPrint.Leg_Font_Size), 512},
        HandEditCase{"font colour -1", kKeyFormPrint, "\"Leg_Font_Color\"=dword:ffffffff",
                     FIELD(l.FormPrint.Leg_Font_Color), 0},
        HandEditCase{"font style keeps its four bits", kKeyFormPrint,
                     "\"Leg_Font_Style\"=dword:000000f3", FIELD(l.FormPrint.Leg_Font_Style), 3},
        HandEditCase{"radio buttons both off", kKeyFormPrint,
                     "\"RB_01\"=dword:00000000\n\"RB_02\"=dword:00000000",
                     FIELD(l.FormPrint.RB_01 + 2 * l.FormPrint.RB_02), 0},
        HandEditCase{"radio buttons both on: the second wins", kKeyFormPrint,
                     "\"RB_01\"=dword:00000001\n\"RB_02\"=dword:00000001",
                     FIELD(l.FormPrint.RB_01 + 2 * l.FormPrint.RB_02), 2},
        HandEditCase{"second radio button alone", kKeyFormPrint, "\"RB_02\"=dword:00000001",
                     FIELD(l.FormPrint.RB_01 + 2 * l.FormPrint.RB_02), 2}),
    test::BehaviourName());

// stored is the name in the file, installed the printers the system offers, and selected the name
// expected after the load.
struct PrinterCase {
  const char* behaviour;
  const char* stored;
  std::vector<std::string> installed;
  const char* selected;
  friend void PrintTo(const PrinterCase& c, std::ostream* os) { *os << c.behaviour; }
};

class StoredPrinterTest : public SettingsPersistenceTest,
                          public testing::WithParamInterface<PrinterCase> {};

// Before the load the fixture has Office selected. A stored name that is not accepted must leave
// that selection alone, so Office is the answer in all the refused cases.
TEST_P(StoredPrinterTest, IsSelectedOnlyWhenInstalledUnderThatExactName) {
  const PrinterCase& c = GetParam();
  // The name is placed between the quotes unescaped, so a case with a quote or backslash in it
  // would need escaping first.
  WriteText(Path(), std::string("REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Kanvista\\FormPrint]\n"
                                "\"Printer_Name\"=\"") +
                        c.stored + "\"\n");
  // LoadFile cannot be used here because it loads with the printers of Screen(); this test
  // replaces the list and passes the environment itself.
  SettingsEnvironment environment = Screen();
  environment.printerNames = c.installed;
  FileSettingsStore store(Path());
  ASSERT_TRUE(Load(store, environment));
  EXPECT_EQ(layout_.FormPrint.Printer_Name, c.selected);
}

// A name listed twice is still found, and the match respects letter case. An empty stored name is
// refused even though the list contains an empty entry. With no printers installed Office stays,
// though it is not in the list either: the current selection is not checked against it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredPrinterTest,
    testing::Values(PrinterCase{"installed", "Label", {"Office", "Label", "Label"}, "Label"},
                    PrinterCase{"other letter case", "label", {"Office", "Label"}, "Office"},
                    PrinterCase{"not installed", "Photo", {"Office", "Label"}, "Office"},
                    PrinterCase{"empty name", "", {"Office", ""}, "Office"},
                    PrinterCase{"no printer at all", "Label", {}, "Office"}),
    test::BehaviourName());

// The values before `failedAt` in the visiting order are those of the saved file, the rest

}  // namespace
}  // namespace kanvista
