#include "settings/settings_persistence.h"

#include <algorithm>
#include <array>
#include <utility>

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

// Reads one key after another. A value that cannot be read takes its default and the load
// goes on; Ok() says whether every value could be read.
class Reader {
 public:
  explicit Reader(SettingsStore& store) : store_(store) {}

  bool Ok() const { return ok_; }

  // Loading never writes, so a missing key is not created; a key that cannot be opened
  // reads as one whose every value cannot be read.
  void Open(const char* path, bool /*canCreate*/) { ok_ = store_.OpenKey(path, false) && ok_; }
  void Close() { store_.CloseKey(); }

  // The stored value, or `fallback` when it is missing or cannot be read.
  template <class T>
  void Get(const std::string& name, const T& fallback, T& value) {
    switch (store_.ValueExists(name)) {
      case ValuePresence::Missing:
        value = fallback;
        return;
      case ValuePresence::Present:
        if (Read(name, value)) return;
        break;
      case ValuePresence::Unknown:
        break;
    }
    value = fallback;
    ok_ = false;
  }

  void Take(const std::string& name, std::int32_t fallback, std::int32_t low, std::int32_t high,
            std::int32_t& field) {
    std::int32_t value = 0;
    Get(name, fallback, value);
    field = std::clamp(value, low, std::max(low, high));
  }
  void Take(const std::string& name, const std::string& fallback, std::string& field) {
    std::string value;
    Get(name, fallback, value);
    field = std::move(value);
  }
  void Take(const std::string& name, bool fallback, bool& field) {
    bool value = false;
    Get(name, fallback, value);
    field = value;
  }
  // The colour values 0 (black) to 16777215 (white); anything else is black.
  void TakeColor(const std::string& name, std::int32_t& field) {
    std::int32_t value = 0;
    Get(name, 0, value);
    field = value >= 0 && value <= kMaxColor ? value : 0;
  }

  // The visit of the key tables below.
  void Integer(const std::string& name, std::int32_t fallback, std::int32_t low, std::int32_t high,
               std::int32_t& field) {
    Take(name, fallback, low, high, field);
  }
  void Text(const std::string& name, const std::string& fallback, std::string& field) {
    Take(name, fallback, field);
  }
  void Flag(const std::string& name, bool fallback, bool& field) { Take(name, fallback, field); }
  void Color(const std::string& name, std::int32_t& field) { TakeColor(name, field); }
  void Fixed4(const std::string& name, double fallback, double low, double high, double& field) {
    double value = 0;
    Get(name, fallback, value);
    field = std::clamp(value, low, high);
  }
  // Button states are 0 to 3; any other draws no face at all, so it becomes 0 (off).
  void ButtonState(const std::string& name, std::int32_t& field) {
    std::int32_t state = 0;
    Get(name, kToggleOn, state);
    field = state >= 0 && state <= kToggleOn ? state : 0;
  }
  // Radio buttons: selecting one deselects the other.
  void RadioPair(const char* firstName, const char* secondName, bool& first, bool& second) {
    bool selected = false;
    Get(firstName, true, selected);
    first = selected;
    if (selected) second = false;
    Get(secondName, false, selected);
    second = selected;
    if (selected) first = false;
  }
  void FontStyle(const std::string& name, std::int32_t& field) {
    std::int32_t style = 0;
    Get(name, 0, style);
    field = style & 15;
  }
  // Only a printer that is installed is taken.
  void Printer(const std::string& name, const std::vector<std::string>& installed,
               std::string& field) {
    std::string printer;
    Get(name, std::string(), printer);
    if (!printer.empty() &&
        std::find(installed.begin(), installed.end(), printer) != installed.end())
      field = printer;
  }
  void WriteOnly(const std::string& /*name*/, const char* /*value*/) {}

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
  std::int32_t storedCount = 0;
  reader.Get("Cols", std::int32_t(columns), storedCount);
  widths.resize(columns);
  for (std::size_t i = 0; i < columns; ++i) {
    const std::int32_t fallback = i < N ? defaults[i] : -1;
    std::int32_t width = 0;
    reader.Get(NumberedName("C", i), fallback, width);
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

// Writes one key after another; after the first failure it writes nothing more.
class Writer {
 public:
  explicit Writer(SettingsStore& store) : store_(store) {}

  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }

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

  // The visit of the key tables below: only the value is written.
  void Open(const char* path, bool /*canCreate*/) { Open(path); }
  void Integer(const std::string& name, std::int32_t, std::int32_t, std::int32_t,
               const std::int32_t& field) {
    Put(name, field);
  }
  void Text(const std::string& name, const std::string&, const std::string& field) {
    Put(name, field);
  }
  void Flag(const std::string& name, bool, const bool& field) { Put(name, field); }
  void Color(const std::string& name, const std::int32_t& field) { Put(name, field); }
  void Fixed4(const std::string& name, double, double, double, const double& field) {
    PutFixed4(name, field);
  }
  void ButtonState(const std::string& name, const std::int32_t& field) { Put(name, field); }
  void RadioPair(const char* firstName, const char* secondName, const bool& first,
                 const bool& second) {
    Put(firstName, first);
    Put(secondName, second);
  }
  void FontStyle(const std::string& name, const std::int32_t& field) { Put(name, field); }
  // With no printer installed there is no selected printer to name.
  void Printer(const std::string& name, const std::vector<std::string>&, const std::string& field) {
    if (!field.empty()) PutOptional(name, field);
  }
  void WriteOnly(const std::string& name, const char* value) { Put(name, value); }

 private:
  SettingsStore& store_;
  bool ok_ = true;
};

template <std::size_t N>
void Columns(Writer& writer, std::size_t, const std::array<std::int32_t, N>&,
             const std::vector<std::int32_t>& widths) {
  writer.PutColumns(widths);
}

void TakeWindow(Writer& writer, const char* prefix, std::int32_t, std::int32_t, std::int32_t,
                std::int32_t, Placement, const SettingsEnvironment&, const std::int32_t& width,
                const std::int32_t& height, const std::int32_t& left, const std::int32_t& top) {
  writer.PutWindow(prefix, width, height, left, top);
}

template <std::size_t N>
void Columns(Reader& reader, std::size_t columns, const std::array<std::int32_t, N>& defaults,
             std::vector<std::int32_t>& widths) {
  TakeColumnWidths(reader, columns, defaults, widths);
}

// One table a key, in store order: the value's name, the field, its default and its range.
// The reader takes each value into range, the writer writes the field; Io is Reader or
// Writer, and the records are const for the writer.

template <class Io, class Settings>
void OptionsKey(Io& io, Settings& settings) {
  const ChartSettings first = FirstRunSettings();
  io.Open(kKeyOptions, false);
  // Written for the file's older readers; nothing reads it back.
  io.WriteOnly("PervZap", "+");
  io.Text("LastFileName", std::string(), settings.LastFileName);
  // Down to 2, the smallest cell the calibration wizard sets.
  io.Integer("KoeffWHCells", first.KoeffWHCells, 2, 20, settings.KoeffWHCells);
  io.Fixed4("Krest_mm", first.Krest_mm, 1.0, 5.0, settings.Krest_mm);
  io.Integer("nitka", first.nitka, 1, 10, settings.nitka);
  io.Integer("PrCol", first.PrCol, 0, 50, settings.PrCol);
  // The skein and the error coefficient, as the settings dialog allows them.
  io.Integer("Motok_m", first.Motok_m, 1, 1000, settings.Motok_m);
  io.Integer("Motok_stoim", first.Motok_stoim, 1, 10000, settings.Motok_stoim);
  io.Integer("Koeff_pogr", first.Koeff_pogr, -5, 5, settings.Koeff_pogr);
  io.Close();
}

template <class Io, class Layout>
void PreviewKey(Io& io, const SettingsEnvironment& environment, Layout& preview) {
  io.Open(kKeyPreview, true);
  io.Integer("CB_Preview2", 3, 0, kZoomItems - 1, preview.CB_Preview2);
  TakeWindow(io, "FPreview", environment.screenWidth - 20, environment.screenHeight - 20, 640, 480,
             Placement::Centred, environment, preview.FPreview_w, preview.FPreview_h,
             preview.FPreview_l, preview.FPreview_t);
  io.Close();
}

template <class Io, class Layout>
void MainWindowKey(Io& io, const SettingsEnvironment& environment, Layout& main) {
  io.Open(kKeyColorTable, false);
  // At least 640 x 480: the palette pane alone needs 632 pixels across.
  TakeWindow(io, "F1", environment.screenWidth, environment.screenHeight - 25, 640, 480,
             Placement::TopLeft, environment, main.F1_w, main.F1_h, main.F1_l, main.F1_t);
  io.Integer("P_PaleteTable_h", main.F1_h / 4, 140, main.F1_h, main.P_PaleteTable_h);
  io.Integer("Panel01_h", main.F1_h / 3, 100, main.F1_h, main.Panel01_h);
  io.Integer("P_Original_w", main.F1_w / 3, 230, main.F1_w, main.P_Original_w);
  io.Integer("CB_Setka", 2, 0, kGridZoomItems - 1, main.CB_Setka);
  io.Integer("CB_Preview", 3, 0, kZoomItems - 1, main.CB_Preview);
  io.Integer("CB_VidNitka", 1, 0, kBrandItems - 1, main.CB_VidNitka);
  io.Color("ColorDialogPalete", main.ColorDialogPalete);
  io.Text("OpenDial1", environment.programFolder + "Images/.", main.OpenDial1);
  const std::string exportFolder = environment.programFolder + "Export/.";
  io.Text("SaveDial1", exportFolder, main.SaveDial1);
  io.Text("SaveDial2", exportFolder, main.SaveDial2);
  io.Text("SaveDial3", exportFolder, main.SaveDial3);
  io.ButtonState("SB1", main.SB1);
  io.ButtonState("SB2", main.SB2);
  io.ButtonState("SB3", main.SB3);
  io.ButtonState("SB4", main.SB4);
  io.ButtonState("SB5", main.SB5);
  io.ButtonState("SB6", main.SB6);
  io.Flag("ImageStr", true, main.ImageStr);
  io.Integer("TrackBarW", 7, 0, 10, main.TrackBarW);
  io.Flag("PanelTrackBarW", false, main.PanelTrackBarW);
  io.Close();
}

template <class Io, class Layout>
void PaleteTableKey(Io& io, Layout& table) {
  io.Open(kKeyTablePalete, false);
  Columns(io, std::size_t(kPaleteTableColumns), kPaleteTableWidths, table.C);
  io.Close();
}

template <class Io, class Layout>
void RedPaleteKey(Io& io, const SettingsEnvironment& environment, Layout& editor) {
  io.Open(kKeyColorTable, false);
  Columns(io, kColorTableColumns, kColorTableWidths, editor.C);
  TakeWindow(io, "FormRedPalete", std::min(environment.screenWidth, 800), 350, 650, 280,
             Placement::Centred, environment, editor.FormRedPalete_w, editor.FormRedPalete_h,
             editor.FormRedPalete_l, editor.FormRedPalete_t);
  io.Color("ColorDial1", editor.ColorDial1);
  io.Close();
}

template <class Io, class Layout>
void ConvertKey(Io& io, const SettingsEnvironment& environment, Layout& convert) {
  io.Open(kKeyFormConvert, false);
  TakeWindow(io, "FormConvert", 750, 500, 620, 300, Placement::Centred, environment,
             convert.FormConvert_w, convert.FormConvert_h, convert.FormConvert_l,
             convert.FormConvert_t);
  io.Integer("ComboBoxPalete", 6, 0, kPaleteItems - 1, convert.ComboBoxPalete);
  io.Integer("ComboBoxColors", 2, 0, kColorCountItems - 1, convert.ComboBoxColors);
  io.Integer("ComboBoxBlur", 6, 0, kDitherItems - 1, convert.ComboBoxBlur);
  io.Close();
}

template <class Io, class Layout>
void PrintKey(Io& io, const SettingsEnvironment& environment, Layout& print) {
  io.Open(kKeyFormPrint, false);
  // Ed2 and ComboBoxdpi stay texts: the print dialog and the export check them when used.
  io.Text("Ed2", std::string("14"), print.Ed2);
  io.Text("SavePictureDialog1", environment.programFolder + "Export/.", print.SavePictureDialog1);
  io.Text("ComboBoxdpi", std::string("600"), print.ComboBoxdpi);
  io.RadioPair("RB_01", "RB_02", print.RB_01, print.RB_02);
  io.Integer("NPageLeft2", 15, 0, 50, print.NPageLeft2);
  io.Integer("NPageRight2", 10, 0, 50, print.NPageRight2);
  io.Integer("NPageTop2", 15, 0, 50, print.NPageTop2);
  io.Integer("NPageBottom2", 10, 0, 50, print.NPageBottom2);
  // No page holds a legend in letters beyond 512 points.
  io.Integer("Leg_Font_Size", 12, 1, kMaxFontPoints, print.Leg_Font_Size);
  io.Color("Leg_Font_Color", print.Leg_Font_Color);
  io.FontStyle("Leg_Font_Style", print.Leg_Font_Style);
  io.Text("Leg_Font_Name", std::string("Arial"), print.Leg_Font_Name);
  // The printer name is written last and on its own.
  io.Printer("Printer_Name", environment.printerNames, print.Printer_Name);
  io.Close();
}

template <class Io, class Settings, class Layout>
void EveryKey(Io& io, const SettingsEnvironment& environment, Settings& settings, Layout& layout) {
  OptionsKey(io, settings);
  PreviewKey(io, environment, layout.Preview);
  MainWindowKey(io, environment, layout.ColorTable);
  PaleteTableKey(io, layout.TablePalete);
  RedPaleteKey(io, environment, layout.RedPalete);
  ConvertKey(io, environment, layout.FormConvert);
  PrintKey(io, environment, layout.FormPrint);
}

}  // namespace

bool LoadSettings(SettingsStore& store, const SettingsEnvironment& environment,
                  ChartSettings& settings, StoredLayout& layout, Messenger& messenger) {
  Reader reader(store);
  EveryKey(reader, environment, settings, layout);
  store.CloseKey();
  if (reader.Ok()) return true;
  messenger.Error(kMsgSettingsReadFailed);
  return false;
}

bool SaveSettings(SettingsStore& store, const ChartSettings& settings,
                  const std::string& picturePath, const StoredLayout& layout,
                  Messenger& messenger) {
  ChartSettings saved = settings;
  saved.LastFileName = picturePath;
  Writer writer(store);
  if (store.BeginChanges())
    EveryKey(writer, SettingsEnvironment(), std::as_const(saved), layout);
  else
    writer.Fail();
  // One write of the whole store; what was written before a failure is kept.
  store.CloseKey();
  const bool kept = store.EndChanges();
  if (writer.Ok() && kept) return true;
  messenger.Error(kMsgSettingsWriteFailed);
  return false;
}

}  // namespace kanvista
