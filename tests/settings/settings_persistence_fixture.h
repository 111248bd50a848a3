/*
 * Gives the settings persistence tests their common ground: the full list of stored values, a
 * fixed screen, a designed and a fully changed state, and a fixture that works on a settings file
 * in a temporary folder. A test typically fills the file through SaveChanged or LoadFile, and the
 * load then puts its result into settings_, layout_ and messages_ for checking. SaveChanged builds
 * its state in locals, so nothing it saved can reach those members except through the file. The
 * Load without arguments opens a new FileSettingsStore for the same reason.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/file_settings_store.h"
#include "settings/settings_persistence.h"
#include "settings_test_support.h"
#include "support/message_recorder.h"

namespace kanvista::test {

using Type = SettingsValueType;

// A name alone does not identify a value: Cols and C0 to C11 occur under both table keys, so key
// and name belong together.
struct Stored {
  std::string key;
  std::string name;
  Type type;
};

// Every value the settings keep, in the order both the load and the save visit them.
inline std::vector<Stored> AllValues() {
  const std::string options = kKeyOptions, preview = kKeyPreview, colorTable = kKeyColorTable,
                    tablePalete = kKeyTablePalete, convert = kKeyFormConvert, print = kKeyFormPrint;
  std::vector<Stored> values = {
      {options, "PervZap", Type::String},     {options, "LastFileName", Type::String},
      {options, "KoeffWHCells", Type::Dword}, {options, "Krest_mm", Type::Binary},
      {options, "nitka", Type::Dword},        {options, "PrCol", Type::Dword},
      {options, "Motok_m", Type::Dword},      {options, "Motok_stoim", Type::Dword},
      {options, "Koeff_pogr", Type::Dword},   {preview, "CB_Preview2", Type::Dword},
      {preview, "FPreview_w", Type::Dword},   {preview, "FPreview_h", Type::Dword},
      {preview, "FPreview_l", Type::Dword},   {preview, "FPreview_t", Type::Dword},
  };
  // First visit of ColorTable, 11 + 4 + 9 = 24 values. The strings sit between two runs of dwords,
  // so grouping the loops by type would change the order the tests compare.
  for (const char* name :
       {"F1_w", "F1_h", "F1_l", "F1_t", "P_PaleteTable_h", "Panel01_h", "P_Original_w", "CB_Setka",
        "CB_Preview", "CB_VidNitka", "ColorDialogPalete"})
    values.push_back({colorTable, name, Type::Dword});
  for (const char* name : {"OpenDial1", "SaveDial1", "SaveDial2", "SaveDial3"})
    values.push_back({colorTable, name, Type::String});
  for (const char* name :
       {"SB1", "SB2", "SB3", "SB4", "SB5", "SB6", "ImageStr", "TrackBarW", "PanelTrackBarW"})
    values.push_back({colorTable, name, Type::Dword});
  values.push_back({tablePalete, "Cols", Type::Dword});
  for (int i = 0; i < 12; ++i)
    values.push_back({tablePalete, "C" + std::to_string(i), Type::Dword});
  // Second visit of ColorTable, after TablePalete. It has 13 columns, C0 to C12, against 12 there,
  // and repeats no name from the first visit, because both visits share one key in the file.
  values.push_back({colorTable, "Cols", Type::Dword});
  for (int i = 0; i < 13; ++i) values.push_back({colorTable, "C" + std::to_string(i), Type::Dword});
  for (const char* name :
       {"FormRedPalete_w", "FormRedPalete_h", "FormRedPalete_l", "FormRedPalete_t", "ColorDial1"})
    values.push_back({colorTable, name, Type::Dword});
  for (const char* name : {"FormConvert_w", "FormConvert_h", "FormConvert_l", "FormConvert_t",
                           "ComboBoxPalete", "ComboBoxColors", "ComboBoxBlur"})
    values.push_back({convert, name, Type::Dword});
  for (const char* name : {"Ed2", "SavePictureDialog1", "ComboBoxdpi"})
    values.push_back({print, name, Type::String});
  for (const char* name : {"RB_01", "RB_02", "NPageLeft2", "NPageRight2", "NPageTop2",
                           "NPageBottom2", "Leg_Font_Size", "Leg_Font_Color", "Leg_Font_Style"})
    values.push_back({print, name, Type::Dword});
  values.push_back({print, "Leg_Font_Name", Type::String});
  values.push_back({print, "Printer_Name", Type::String});
  return values;
}

inline std::vector<std::string> Names(const std::vector<Stored>& values) {
  std::vector<std::string> names;
  for (const Stored& value : values) names.push_back(value.name);
  return names;
}

// The expected defaults are computed from this 1920 by 1080 screen. The folder ends in a slash
// because the default paths follow it directly, as in /opt/kanvista/Images/.
inline SettingsEnvironment Screen() { return {1920, 1080, "/opt/kanvista/", {"Office", "Label"}}; }

// What the windows hold before a load: their designed values, with a printer selected.
inline StoredLayout Designed() {
  StoredLayout layout;
  layout.FormPrint.Printer_Name = "Office";
  return layout;
}

// Every value different from its designed value and its default, and within its range.
inline void ChangeEverything(ChartSettings& settings, StoredLayout& layout) {
  // These lists fill the structs by position, so adding or moving a field there can shift values
  // here. The last entry stays empty because SaveSettings receives the picture's path as its own
  // argument.
  settings = {12, 2.5, 3, 20, 500, 95, -2, ""};
  layout.Preview = {5, 800, 600, -30, 40};
  MainWindowLayout& main = layout.ColorTable;
  main = {1000,       700,        12,         34,    200,      150,
          300,        4,          7,          6,     0x00FF00, "/home/anna/Картинки/a.bmp",
          "/e/1.bmp", "/e/2.bmp", "/e/3.bmp", 0,     1,        2,
          0,          1,          0,          false, 0,        true};
  // Column 0 is 30 in both tables because the load forces that width; another number would not
  // come back. The 200 sits exactly on the upper limit.
  layout.TablePalete.C = {30, 11, 12, 13, 14, 15, 16, 17, 18, 19, 200, 21};
  layout.RedPalete = {
      {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42}, 900, 400, 5, 6, 0xABCDEF};
  layout.FormConvert = {700, 450, 7, 8, 3, 5, 0};
  // Just one of the two radio buttons may be on, since a load turns a stored pair into the second
  // alone. The printer has to be one that Screen() lists, or the load would not select it.
  layout.FormPrint = {"25", "/e/chart.wmf", "1200", false,         true,   0, 50, 1, 2,
                      36,   0xFF,           5,      "DejaVu Sans", "Label"};
}

class SettingsPersistenceTest : public testing::Test {
 protected:
  std::string Path() const { return folder_ / "settings.reg"; }

  // Saves a state with every value changed, as a run would end.
  void SaveChanged() {
    ChartSettings settings;
    StoredLayout layout;
    ChangeEverything(settings, layout);
    FileSettingsStore store(Path());
    MessageRecorder messages;
    // A failed ASSERT_TRUE returns from this helper only; the calling test continues, with the
    // failure recorded.
    ASSERT_TRUE(SaveSettings(store, settings, "/home/anna/роза.bmp", layout, messages));
  }

  // Taking the store from outside lets a test wrap it to watch the visits, or pass another screen
  // or printer list.
  bool Load(SettingsStore& store, const SettingsEnvironment& environment = Screen()) {
    return LoadSettings(store, environment, settings_, layout_, messages_);
  }
  bool Load() {
    FileSettingsStore store(Path());
    return Load(store);
  }
  bool LoadFile(const std::string& text) {
    WriteText(Path(), text);
    return Load();
  }

  TempFolder folder_;
  ChartSettings settings_;
  StoredLayout layout_ = Designed();
  MessageRecorder messages_;
};

}  // namespace kanvista::test
