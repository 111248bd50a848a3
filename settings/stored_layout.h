#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/threads/palete_table_texts.h"

namespace kanvista {

// What the settings store keeps of the windows, one record per key and window, with the
// stored value names as field names. The windows sit above this layer: a window copies its
// state in before LoadSettings and takes it back afterwards, so that values the load does not
// own (those of windows still to come) keep the window's own; before SaveSettings it copies
// its state in.
// The member values are the windows' designed values. Sizes and positions are in pixels;
// colours are colour values (red in the lowest byte).

// Key Software\Kanvista\Preview: the full-screen preview window TFormPreview.
struct PreviewLayout {
  std::int32_t CB_Preview2 = 3;  // "100%"
  std::int32_t FPreview_w = 640;
  std::int32_t FPreview_h = 480;
  std::int32_t FPreview_l = 0;
  std::int32_t FPreview_t = 0;
  bool operator==(const PreviewLayout&) const = default;
};

// Key Software\Kanvista\ColorTable, first part: the main window TForm1.
struct MainWindowLayout {
  std::int32_t F1_w = 925;
  std::int32_t F1_h = 597;
  std::int32_t F1_l = 0;
  std::int32_t F1_t = 0;
  std::int32_t P_PaleteTable_h = 160;
  std::int32_t Panel01_h = 111;
  std::int32_t P_Original_w = 250;
  std::int32_t CB_Setka = 2;     // "200%"
  std::int32_t CB_Preview = 3;   // "100%"
  std::int32_t CB_VidNitka = 1;  // "Anchor"
  std::int32_t ColorDialogPalete = 0;
  std::string OpenDial1;  // file names of the picture dialogs; each starts in its file's folder
  std::string SaveDial1;
  std::string SaveDial2;
  std::string SaveDial3;
  // Button states of the view toggles; 3 is on. SB1 Im11 (cell colour), SB2 Im10 (symbols),
  // SB3 Im13 (cell outline), SB4 Im12 (tenth lines), SB5 Im14 (centre marks), SB6 Im15
  // (no thread for the top-left cell's colour).
  std::int32_t SB1 = 3;
  std::int32_t SB2 = 3;
  std::int32_t SB3 = 3;
  std::int32_t SB4 = 3;
  std::int32_t SB5 = 3;
  std::int32_t SB6 = 3;
  bool ImageStr = true;         // the pointer at the About button is still shown
  std::int32_t TrackBarW = 7;   // stitch thickness slider of the preview, 0..10
  bool PanelTrackBarW = false;  // the slider has been moved at least once
  bool operator==(const MainWindowLayout&) const = default;
};

// The palette table's column count, kPaleteTableColumns, comes with its texts.
constexpr std::size_t kColorTableColumns = 13;

// Key Software\Kanvista\TablePalete: the palette table SG_PaleteTable of the main window.
struct PaleteTableLayout {
  std::vector<std::int32_t> C = {30, 20, 20, 20, 40, 110, 125, 64, 64, 64, 64, 64};
  bool operator==(const PaleteTableLayout&) const = default;
};

// Key Software\Kanvista\ColorTable, second part: the catalogue editor TFormRedPalete.
struct RedPaleteLayout {
  std::vector<std::int32_t> C = {30, 20, 40, 120, 185, 64, 64, 64, 64, 64, 64, 64, 10};
  std::int32_t FormRedPalete_w = 800;
  std::int32_t FormRedPalete_h = 350;
  std::int32_t FormRedPalete_l = 0;
  std::int32_t FormRedPalete_t = 0;
  std::int32_t ColorDial1 = 0;
  bool operator==(const RedPaleteLayout&) const = default;
};

// Key Software\Kanvista\FormConvert: the colour-reduction dialog TFormConvert.
struct ConvertLayout {
  std::int32_t FormConvert_w = 750;
  std::int32_t FormConvert_h = 500;
  std::int32_t FormConvert_l = 0;
  std::int32_t FormConvert_t = 0;
  std::int32_t ComboBoxPalete = 6;  // "Оптимизированная (8-256 цветов)"
  std::int32_t ComboBoxColors = 2;  // "32 цвета"
  std::int32_t ComboBoxBlur = 6;    // "Nearest color"
  bool operator==(const ConvertLayout&) const = default;
};

// Key Software\Kanvista\FormPrint: the print dialog TFormPrint.
struct PrintLayout {
  std::string Ed2 = "14";  // printed length of ten cells, mm
  std::string SavePictureDialog1;
  std::string ComboBoxdpi = "600";
  bool RB_01 = true;
  bool RB_02 = false;
  std::int32_t NPageLeft2 = 15;  // page margins, mm
  std::int32_t NPageRight2 = 10;
  std::int32_t NPageTop2 = 15;
  std::int32_t NPageBottom2 = 10;
  std::int32_t Leg_Font_Size = 12;  // points
  std::int32_t Leg_Font_Color = 0;
  std::int32_t Leg_Font_Style = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
  std::string Leg_Font_Name = "Arial";
  std::string Printer_Name;  // the selected printer; empty when none is installed
  bool operator==(const PrintLayout&) const = default;
};

struct StoredLayout {
  PreviewLayout Preview;
  MainWindowLayout ColorTable;
  PaleteTableLayout TablePalete;
  RedPaleteLayout RedPalete;
  ConvertLayout FormConvert;
  PrintLayout FormPrint;
  bool operator==(const StoredLayout&) const = default;
};

}  // namespace kanvista
