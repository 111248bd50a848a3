#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/render/drawing_surface.h"
#include "core/render/vector_picture.h"
#include "print/picture_output.h"

namespace kanvista {

class ChartSession;
struct PrintLayout;
struct PaleteTableTexts;
struct SymbolSet;

inline constexpr const char* kMsgLegendFailed = "Ошибка создания рисунка легенды.";

// The resolution against which font sizes in points are turned into picture units: the
// screen's logical resolution.
inline constexpr int kLegendReferenceDpi = 96;

// One line of the legend.
struct TLegend {
  std::int32_t ThreadColor = -1;  // the matched thread's colour value, or -1
  std::string ColorName;          // in the chosen variant
  std::string DmcNumber;
  std::string AnalogCode;  // of the brand chosen in CB_VidNitka
};

// Leg_Font_Style's bits.
enum LegendFontStyle : std::uint8_t {
  kLegendBold = 1,
  kLegendItalic = 2,
  kLegendUnderline = 4,
  kLegendStrikeOut = 8,
};

// The legend font of the print dialog's font dialog.
struct LegendFont {
  std::string name = "Arial";
  std::int32_t points = 12;
  ColorValue color = kBlack;
  std::uint8_t style = 0;  // LegendFontStyle bits
};

struct LegendOptions {
  LegendFont font;
  bool firstNameVariant = true;  // RB_01: the English names, else the Russian ones
  // The logo at the header's top-left; only its aspect ratio matters. None draws none.
  std::shared_ptr<const VectorPicture> logo;
  int referenceDpi = kLegendReferenceDpi;
};

// The legend font and the colour-name variant as the settings keep them (Leg_Font_Name,
// Leg_Font_Size, Leg_Font_Color, Leg_Font_Style, RB_01); no logo.
LegendOptions LegendOptionsFromSettings(const PrintLayout& stored);

// LegendPicture with the size of its frame in output dots; the picture's extent is
// (LegendWidth + 5) x (LegendHeight + 5).
struct Legend {
  VectorPicture LegendPicture;
  std::int32_t LegendWidth = 0;
  std::int32_t LegendHeight = 0;
};

// Every length of a legend, in output dots, from its measure pass.
struct LegendLengths {
  std::int32_t S = 0;   // the font size in points scaled by OutputDpi / reference
  std::int32_t a = 0;   // row gap
  std::int32_t m = 0;   // spacing unit
  std::int32_t hh = 0;  // header height
  std::int32_t pw = 0;  // line width
  std::int32_t th = 0;  // text height
  std::int32_t rh = 0;  // row height
  std::int32_t dy = 0;  // text drop within a row
  std::int32_t q = 0;   // side of a swatch square
  std::int32_t wNum = 0, wName = 0, wDmc = 0, wAnalog = 0;  // column widths
  std::int32_t LegendWidth = 0;
  std::int32_t LegendHeight = 0;
};

// The legend lines from the palette table's texts (row i + 1 is line i): the thread colour
// from the "DMC" column, the name from "Color name" or "Назв. цвета", the DMC number and the
// brand's code.
std::vector<TLegend> LegendLines(const PaleteTableTexts& texts, bool firstNameVariant);

// The legend font scaled so that it prints at its own size at outputDpi; `scaledPoints`
// gets S.
PictureFont ScaledLegendFont(const LegendFont& font, int outputDpi, int referenceDpi,
                             std::int32_t* scaledPoints = nullptr);

// The measure pass.
LegendLengths MeasureLegend(const std::vector<TLegend>& lines, const std::string& brandName,
                            const LegendOptions& options, int outputDpi, TextMeasurer& measurer);

// The drawing pass: records the legend into `legend` and sets its frame size.
void DrawLegend(Legend& legend, const std::vector<TLegend>& lines, const std::string& brandName,
                const SymbolSet& symbols, const LegendOptions& options, int outputDpi,
                TextMeasurer& measurer);

// Matches the threads again (so the table's texts are the current ones), records the legend
// of the session's chart at outputDpi and saves it to fileName unless that is empty. A
// failure is told as "Ошибка создания рисунка легенды." and returns false, leaving any old
// file as it was.
bool BuildLegend(Legend& legend, ChartSession& session, const SymbolSet& symbols,
                 const LegendOptions& options, int outputDpi, const std::string& fileName,
                 PictureTools tools);

}  // namespace kanvista
