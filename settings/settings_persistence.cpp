#include "settings/settings_persistence.h"

#include <algorithm>
#include <array>

#include "core/base/messenger.h"

namespace kanvista {
namespace {

// A numbered value name: "C" and 3 give "C3". (Built by appending: GCC 12 warns falsely of
// overlapping copies on "C" + std::to_string(i) in optimised builds.)
std::string NumberedName(const char* prefix, std::size_t number) {
  std::string name = prefix;
  name += std::to_string(number);
  return name;
}

// Ranges a hand-edited file is brought into, as the dialogs enforce them: the settings
// dialog and the calibration wizard for the calibration values, the lists' item counts for
// their indexes, the windows' minimum sizes. Sizes are at most the screen, positions within
// the 16-bit coordinates of X11 windows.
constexpr std::int32_t kMaxCoordinate = 32767;
constexpr std::int32_t kZoomItems = 8;        // CB_Preview, CB_Preview2: "20%" .. "1000%"
constexpr std::int32_t kGridZoomItems = 6;    // CB_Setka: "100%" .. "1000%"
constexpr std::int32_t kBrandItems = 7;       // CB_VidNitka: "Madeira" .. "Гамма"
constexpr std::int32_t kPaleteItems = 7;      // ComboBoxPalete
constexpr std::int32_t kColorCountItems = 6;  // ComboBoxColors
constexpr std::int32_t kDitherItems = 7;      // ComboBoxBlur
constexpr std::int32_t kMaxColor = 0xFFFFFF;
constexpr std::int32_t kMaxFontPoints = 512;
constexpr std::int32_t kToggleOn = 3;

constexpr std::array<std::int32_t, 12> kPaleteTableWidths = {30,  20, 20, 20, 40, 110,
                                                             125, 64, 64, 64, 64, 64};
// Column 12 of the catalogue editor, a narrow empty end column, has no default width.
constexpr std::array<std::int32_t, 12> kColorTableWidths = {30, 20, 40, 120, 185, 64,
                                                            64, 64, 64, 64,  64,  64};

std::int32_t SizeLimit(std::int32_t screen) { return screen > 0 ? screen : kMaxCoordinate; }

// Reads one key after another; after the first failure it reads and applies nothing more.
class Reader {
 public:
  explicit Reader(SettingsStore& store) : store_(store) {}

  bool Ok() const { return ok_; }

  void Open(const char* path, bool canCreate) { ok_ = ok_ && store_.OpenKey(path, canCreate); }
  // Closing only fails to keep a key the load created; no value is lost by that.
  void Close() {
    if (ok_) store_.CloseKey();
  }

  // The stored value, or `fallback` when missing; false once anything failed.
  template <class T>
  bool Get(const std::string& name, const T& fallback, T& value) {
    if (!ok_) return false;
    switch (store_.ValueExists(name)) {
      case ValuePresence::Missing:
        value = fallback;
        return true;
      case ValuePresence::Present:
        ok_ = Read(name, value);
        return ok_;
      case ValuePresence::Unknown:
        break;
    }
    ok_ = false;
    return false;
  }

  void Take(const std::string& name, std::int32_t fallback, std::int32_t low, std::int32_t high,
            std::int32_t& field) {
    std::int32_t value = 0;
    if (Get(name, fallback, value)) field = std::clamp(value, low, std::max(low, high));
  }
  void Take(const std::string& name, const std::string& fallback, std::string& field) {
    std::string value;
    if (Get(name, fallback, value)) field = std::move(value);
  }
  void Take(const std::string& name, bool fallback, bool& field) {
    bool value = false;
    if (Get(name, fallback, value)) field = value;
  }
  // The colour values 0 (black) to 16777215 (white); anything else is black.
  void TakeColor(const std::string& name, std::int32_t& field) {
    std::int32_t value = 0;
    if (Get(name, 0, value)) field = value >= 0 && value <= kMaxColor ? value : 0;
  }

 private:
  bool Read(const std::string& name, std::string& value) { return store_.ReadString(name, value); }
  bool Read(const std::string& name, std::int32_t& value) {
    return store_.ReadInteger(name, value);
  }
  bool Read(const std::string& name, bool& value) { return store_.ReadBool(name, value); }
  bool Read(const std::string& name, double& value) { return store_.ReadFixed4(name, value); }

  SettingsStore& store_;
  bool ok_ = true;
};

// Column widths of a string grid: a width missing or negative takes the column's default,
// then 10..200; column 0 is always 30. The grids' texts and drawing assume their own column
// count, so the stored count is read but the grid keeps its count.
template <std::size_t N>
void TakeColumnWidths(Reader& reader, std::size_t columns,
                      const std::array<std::int32_t, N>& defaults,
                      std::vector<std::int32_t>& widths) {
  if (!reader.Ok()) return;
  std::int32_t storedCount = 0;
  reader.Get("Cols", std::int32_t(columns), storedCount);
  widths.resize(columns);
  for (std::size_t i = 0; i < columns; ++i) {
    const std::int32_t fallback = i < N ? defaults[i] : -1;
    std::int32_t width = 0;
    if (!reader.Get(NumberedName("C", i), fallback, width)) return;
    if (width < 0) width = fallback;
    widths[i] = std::clamp(width, 10, 200);
  }
  widths[0] = 30;
}

enum class Placement { TopLeft, Centred };

void TakeWindow(Reader& reader, const char* prefix, std::int32_t defaultWidth,
                std::int32_t defaultHeight, std::int32_t minWidth, std::int32_t minHeight,
                Placement placement, const SettingsEnvironment& environment, std::int32_t& width,
                std::int32_t& height, std::int32_t& left, std::int32_t& top) {
  const std::string name = prefix;
  reader.Take(name + "_w", defaultWidth, minWidth, SizeLimit(environment.screenWidth), width);
  reader.Take(name + "_h", defaultHeight, minHeight, SizeLimit(environment.screenHeight), height);
  // Centring uses the size just applied.
  const bool centred = placement == Placement::Centred;
  reader.Take(name + "_l", centred ? (environment.screenWidth - width) / 2 : 0, -kMaxCoordinate,
              kMaxCoordinate, left);
  reader.Take(name + "_t", centred ? (environment.screenHeight - height) / 2 : 0, -kMaxCoordinate,
              kMaxCoordinate, top);
}

void LoadOptions(Reader& reader, ChartSettings& settings) {
  reader.Open(kKeyOptions, false);
  reader.Take("LastFileName", std::string(), settings.LastFileName);
  // Down to 2, the smallest cell the calibration wizard sets.
  reader.Take("KoeffWHCells", 7, 2, 20, settings.KoeffWHCells);
  double krestMm = 0;
  if (reader.Get("Krest_mm", 1.852, krestMm)) settings.Krest_mm = std::clamp(krestMm, 1.0, 5.0);
  reader.Take("nitka", 2, 1, 10, settings.nitka);
  reader.Take("PrCol", 7, 0, 50, settings.PrCol);
  reader.Close();
}

void LoadPreview(Reader& reader, const SettingsEnvironment& environment, PreviewLayout& preview) {
  reader.Open(kKeyPreview, true);
  reader.Take("CB_Preview2", 3, 0, kZoomItems - 1, preview.CB_Preview2);
  TakeWindow(reader, "FPreview", environment.screenWidth - 20, environment.screenHeight - 20, 640,
             480, Placement::Centred, environment, preview.FPreview_w, preview.FPreview_h,
             preview.FPreview_l, preview.FPreview_t);
  reader.Close();
}

void LoadMainWindow(Reader& reader, const SettingsEnvironment& environment,
                    MainWindowLayout& main) {
  reader.Open(kKeyColorTable, false);
  // At least 640 x 480: the palette pane alone needs 632 pixels across.
  TakeWindow(reader, "F1", environment.screenWidth, environment.screenHeight - 25, 640, 480,
             Placement::TopLeft, environment, main.F1_w, main.F1_h, main.F1_l, main.F1_t);
  reader.Take("P_PaleteTable_h", main.F1_h / 4, 140, main.F1_h, main.P_PaleteTable_h);
  reader.Take("Panel01_h", main.F1_h / 3, 100, main.F1_h, main.Panel01_h);
  reader.Take("P_Original_w", main.F1_w / 3, 230, main.F1_w, main.P_Original_w);
  reader.Take("CB_Setka", 2, 0, kGridZoomItems - 1, main.CB_Setka);
  reader.Take("CB_Preview", 3, 0, kZoomItems - 1, main.CB_Preview);
  reader.Take("CB_VidNitka", 1, 0, kBrandItems - 1, main.CB_VidNitka);
  reader.TakeColor("ColorDialogPalete", main.ColorDialogPalete);
  reader.Take("OpenDial1", environment.programFolder + "Images/.", main.OpenDial1);
  const std::string exportFolder = environment.programFolder + "Export/.";
  reader.Take("SaveDial1", exportFolder, main.SaveDial1);
  reader.Take("SaveDial2", exportFolder, main.SaveDial2);
  reader.Take("SaveDial3", exportFolder, main.SaveDial3);
  // Button states are 0 to 3; any other draws no face at all, so it becomes 0 (off).
  std::int32_t* const toggles[] = {&main.SB1, &main.SB2, &main.SB3,
                                   &main.SB4, &main.SB5, &main.SB6};
  for (std::size_t i = 0; i < 6; ++i) {
    std::int32_t state = 0;
    if (reader.Get(NumberedName("SB", i + 1), kToggleOn, state))
      *toggles[i] = state >= 0 && state <= kToggleOn ? state : 0;
  }
  reader.Take("ImageStr", true, main.ImageStr);
  reader.Take("TrackBarW", 7, 0, 10, main.TrackBarW);
  reader.Take("PanelTrackBarW", false, main.PanelTrackBarW);
  reader.Close();
}

void LoadPaleteTable(Reader& reader, PaleteTableLayout& table) {
  reader.Open(kKeyTablePalete, false);
  TakeColumnWidths(reader, std::size_t(kPaleteTableColumns), kPaleteTableWidths, table.C);
  reader.Close();
}

void LoadRedPalete(Reader& reader, const SettingsEnvironment& environment,
                   RedPaleteLayout& editor) {
  reader.Open(kKeyColorTable, false);
  TakeColumnWidths(reader, kColorTableColumns, kColorTableWidths, editor.C);
  TakeWindow(reader, "FormRedPalete", std::min(environment.screenWidth, 800), 350, 650, 280,
             Placement::Centred, environment, editor.FormRedPalete_w, editor.FormRedPalete_h,
             editor.FormRedPalete_l, editor.FormRedPalete_t);
  reader.TakeColor("ColorDial1", editor.ColorDial1);
  reader.Close();
}

void LoadConvert(Reader& reader, const SettingsEnvironment& environment, ConvertLayout& convert) {
  reader.Open(kKeyFormConvert, false);
  TakeWindow(reader, "FormConvert", 750, 500, 620, 300, Placement::Centred, environment,
             convert.FormConvert_w, convert.FormConvert_h, convert.FormConvert_l,
             convert.FormConvert_t);
  reader.Take("ComboBoxPalete", 6, 0, kPaleteItems - 1, convert.ComboBoxPalete);
  reader.Take("ComboBoxColors", 2, 0, kColorCountItems - 1, convert.ComboBoxColors);
  reader.Take("ComboBoxBlur", 6, 0, kDitherItems - 1, convert.ComboBoxBlur);
  reader.Close();
}

void LoadPrint(Reader& reader, const SettingsEnvironment& environment, PrintLayout& print) {
  reader.Open(kKeyFormPrint, false);
  // Ed2 and ComboBoxdpi stay texts: the print dialog and the export check them when used.
  reader.Take("Ed2", std::string("14"), print.Ed2);
  reader.Take("SavePictureDialog1", environment.programFolder + "Export/.",
              print.SavePictureDialog1);
  reader.Take("ComboBoxdpi", std::string("600"), print.ComboBoxdpi);
  // Radio buttons: selecting one deselects the other.
  bool selected = false;
  if (reader.Get("RB_01", true, selected)) {
    print.RB_01 = selected;
    if (selected) print.RB_02 = false;
  }
  if (reader.Get("RB_02", false, selected)) {
    print.RB_02 = selected;
    if (selected) print.RB_01 = false;
  }
  reader.Take("NPageLeft2", 15, 0, 50, print.NPageLeft2);
  reader.Take("NPageRight2", 10, 0, 50, print.NPageRight2);
  reader.Take("NPageTop2", 15, 0, 50, print.NPageTop2);
  reader.Take("NPageBottom2", 10, 0, 50, print.NPageBottom2);
  // No page holds a legend in letters beyond 512 points.
  reader.Take("Leg_Font_Size", 12, 1, kMaxFontPoints, print.Leg_Font_Size);
  reader.TakeColor("Leg_Font_Color", print.Leg_Font_Color);
  std::int32_t style = 0;
  if (reader.Get("Leg_Font_Style", 0, style)) print.Leg_Font_Style = style & 15;
  reader.Take("Leg_Font_Name", std::string("Arial"), print.Leg_Font_Name);
  std::string printer;
  if (reader.Get("Printer_Name", std::string(), printer) && !printer.empty()) {
    const auto& names = environment.printerNames;
    if (std::find(names.begin(), names.end(), printer) != names.end()) print.Printer_Name = printer;
  }
  reader.Close();
}

// Writes one key after another; after the first failure it writes nothing more.
class Writer {
 public:
  explicit Writer(SettingsStore& store) : store_(store) {}

  bool Ok() const { return ok_; }

  void Open(const char* path) { ok_ = ok_ && store_.OpenKey(path, true); }
  void Close() { ok_ = ok_ && store_.CloseKey(); }
  void Put(const std::string& name, const std::string& value) {
    ok_ = ok_ && store_.WriteString(name, value);
  }
  void Put(const std::string& name, const char* value) { Put(name, std::string(value)); }
  void Put(const std::string& name, std::int32_t value) {
    ok_ = ok_ && store_.WriteInteger(name, value);
  }
  void Put(const std::string& name, bool value) { ok_ = ok_ && store_.WriteBool(name, value); }
  void PutFixed4(const std::string& name, double value) {
    ok_ = ok_ && store_.WriteFixed4(name, value);
  }
  void PutColumns(const std::vector<std::int32_t>& widths) {
    Put("Cols", std::int32_t(widths.size()));
    for (std::size_t i = 0; i < widths.size(); ++i) Put(NumberedName("C", i), widths[i]);
  }
  void PutWindow(const std::string& prefix, std::int32_t width, std::int32_t height,
                 std::int32_t left, std::int32_t top) {
    Put(prefix + "_w", width);
    Put(prefix + "_h", height);
    Put(prefix + "_l", left);
    Put(prefix + "_t", top);
  }
  // A write whose failure is not a failure of the save.
  void PutOptional(const std::string& name, const std::string& value) {
    if (ok_) store_.WriteString(name, value);
  }

 private:
  SettingsStore& store_;
  bool ok_ = true;
};

}  // namespace

bool LoadSettings(SettingsStore& store, const SettingsEnvironment& environment,
                  ChartSettings& settings, StoredLayout& layout, Messenger& messenger) {
  Reader reader(store);
  LoadOptions(reader, settings);
  LoadPreview(reader, environment, layout.Preview);
  LoadMainWindow(reader, environment, layout.ColorTable);
  LoadPaleteTable(reader, layout.TablePalete);
  LoadRedPalete(reader, environment, layout.RedPalete);
  LoadConvert(reader, environment, layout.FormConvert);
  LoadPrint(reader, environment, layout.FormPrint);
  if (reader.Ok()) return true;
  store.CloseKey();
  messenger.Error(kMsgSettingsReadFailed);
  return false;
}

bool SaveSettings(SettingsStore& store, const ChartSettings& settings,
                  const std::string& picturePath, const StoredLayout& layout,
                  Messenger& messenger) {
  Writer writer(store);
  writer.Open(kKeyOptions);
  writer.Put("PervZap", "+");
  writer.Put("LastFileName", picturePath);
  writer.Put("KoeffWHCells", settings.KoeffWHCells);
  writer.PutFixed4("Krest_mm", settings.Krest_mm);
  writer.Put("nitka", settings.nitka);
  writer.Put("PrCol", settings.PrCol);
  writer.Close();

  const PreviewLayout& preview = layout.Preview;
  writer.Open(kKeyPreview);
  writer.Put("CB_Preview2", preview.CB_Preview2);
  writer.PutWindow("FPreview", preview.FPreview_w, preview.FPreview_h, preview.FPreview_l,
                   preview.FPreview_t);
  writer.Close();

  const MainWindowLayout& main = layout.ColorTable;
  writer.Open(kKeyColorTable);
  writer.PutWindow("F1", main.F1_w, main.F1_h, main.F1_l, main.F1_t);
  writer.Put("P_PaleteTable_h", main.P_PaleteTable_h);
  writer.Put("Panel01_h", main.Panel01_h);
  writer.Put("P_Original_w", main.P_Original_w);
  writer.Put("CB_Setka", main.CB_Setka);
  writer.Put("CB_Preview", main.CB_Preview);
  writer.Put("CB_VidNitka", main.CB_VidNitka);
  writer.Put("ColorDialogPalete", main.ColorDialogPalete);
  writer.Put("OpenDial1", main.OpenDial1);
  writer.Put("SaveDial1", main.SaveDial1);
  writer.Put("SaveDial2", main.SaveDial2);
  writer.Put("SaveDial3", main.SaveDial3);
  writer.Put("SB1", main.SB1);
  writer.Put("SB2", main.SB2);
  writer.Put("SB3", main.SB3);
  writer.Put("SB4", main.SB4);
  writer.Put("SB5", main.SB5);
  writer.Put("SB6", main.SB6);
  writer.Put("ImageStr", main.ImageStr);
  writer.Put("TrackBarW", main.TrackBarW);
  writer.Put("PanelTrackBarW", main.PanelTrackBarW);
  writer.Close();

  writer.Open(kKeyTablePalete);
  writer.PutColumns(layout.TablePalete.C);
  writer.Close();

  const RedPaleteLayout& editor = layout.RedPalete;
  writer.Open(kKeyColorTable);
  writer.PutColumns(editor.C);
  writer.PutWindow("FormRedPalete", editor.FormRedPalete_w, editor.FormRedPalete_h,
                   editor.FormRedPalete_l, editor.FormRedPalete_t);
  writer.Put("ColorDial1", editor.ColorDial1);
  writer.Close();

  const ConvertLayout& convert = layout.FormConvert;
  writer.Open(kKeyFormConvert);
  writer.PutWindow("FormConvert", convert.FormConvert_w, convert.FormConvert_h,
                   convert.FormConvert_l, convert.FormConvert_t);
  writer.Put("ComboBoxPalete", convert.ComboBoxPalete);
  writer.Put("ComboBoxColors", convert.ComboBoxColors);
  writer.Put("ComboBoxBlur", convert.ComboBoxBlur);
  writer.Close();

  const PrintLayout& print = layout.FormPrint;
  writer.Open(kKeyFormPrint);
  writer.Put("Ed2", print.Ed2);
  writer.Put("SavePictureDialog1", print.SavePictureDialog1);
  writer.Put("ComboBoxdpi", print.ComboBoxdpi);
  writer.Put("RB_01", print.RB_01);
  writer.Put("RB_02", print.RB_02);
  writer.Put("NPageLeft2", print.NPageLeft2);
  writer.Put("NPageRight2", print.NPageRight2);
  writer.Put("NPageTop2", print.NPageTop2);
  writer.Put("NPageBottom2", print.NPageBottom2);
  writer.Put("Leg_Font_Size", print.Leg_Font_Size);
  writer.Put("Leg_Font_Color", print.Leg_Font_Color);
  writer.Put("Leg_Font_Style", print.Leg_Font_Style);
  writer.Put("Leg_Font_Name", print.Leg_Font_Name);
  // With no printer installed there is no selected printer to name.
  if (!print.Printer_Name.empty()) writer.PutOptional("Printer_Name", print.Printer_Name);
  writer.Close();

  if (writer.Ok()) return true;
  // What was written under the key before the failure is kept.
  store.CloseKey();
  messenger.Error(kMsgSettingsWriteFailed);
  return false;
}

}  // namespace kanvista
