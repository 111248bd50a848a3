#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kanvista {

struct PrintLayout;

// How the chart is laid out on paper. Lengths are whole millimetres unless their name says
// otherwise; cells are counted from 1, as the printed numbers count them.

// One printed page of the chart: the cells from (FirstCol, FirstRow) to (LastCol, LastRow),
// both corners included.
struct TPageParams {
  std::int32_t FirstCol = 1;
  std::int32_t FirstRow = 1;
  std::int32_t LastCol = 1;
  std::int32_t LastRow = 1;
  friend bool operator==(const TPageParams&, const TPageParams&) = default;
};

inline constexpr int kMinCellTenths = 10;  // "10 клеток, мм": 1,0 mm a cell
inline constexpr int kMaxCellTenths = 100;
inline constexpr int kDefaultCellTenths = 14;
inline constexpr int kMaxMarginMm = 50;
inline constexpr int kFallbackMarginMm = 15;
inline constexpr double kMmPerInch = 25.4;
inline constexpr int kMinExportDpi = 50;
inline constexpr int kMaxExportDpi = 4800;

inline constexpr const char* kMsgExportDpiRange =
    "Разрешение изображения должно быть от 50 до 4800 dpi.";

// The print-layout state: one for the whole run, owned by the main window and handed to the
// print dialog, the picture builders and the print jobs.
struct PageLayout {
  double CellSizeMm = kDefaultCellTenths / 10.0;
  std::int32_t MarginLeft = 15;
  std::int32_t MarginRight = 10;
  std::int32_t MarginTop = 15;
  std::int32_t MarginBottom = 10;
  std::int32_t CellsPerPageX = 0;
  std::int32_t CellsPerPageY = 0;
  std::vector<TPageParams> PageParams;  // print order; page k is element k - 1
  std::int32_t OutputDpi = 600;
  double DotsPerMm = 600 / kMmPerInch;  // output dots a millimetre, across and down
};

// The printer's printable area (not the paper), whole millimetres.
struct PrintableArea {
  std::int32_t widthMm = 0;   // HS
  std::int32_t heightMm = 0;  // VS
};

// What the first stage of BuildPageParams finds, for the print job's question.
struct PageMeasure {
  std::int32_t areaWidthMm = 0;  // AW: the printable area less the margins
  std::int32_t areaHeightMm = 0;
  std::int32_t gridWidthMm = 0;  // GWmm: the whole grid, rounded
  std::int32_t gridHeightMm = 0;
  bool fits = false;  // the whole chart on one page
};

// Half-way values go to the even neighbour.
inline std::int32_t RoundHalfEven(double value) { return std::int32_t(std::nearbyint(value)); }

// The "10 клеток, мм" value held within 10..100; text that is not a whole number counts as -1
// and so becomes 10.
int ClampCellTenths(int tenths);
int CellTenthsFromText(std::string_view text);
// "1,4" for 14: the "1 клетка, мм" read-out.
std::string CellSizeText(int tenths);
// A margin edit's value; one that is not a whole number or lies outside 0..50 is 15.
std::int32_t MarginFromText(std::string_view text);

// The export resolution typed into ComboBoxdpi; nothing for text that is not a whole number
// or lies outside 50..4800.
std::optional<int> ExportDpiFromText(std::string_view text);

// The layout's cell size and margins as the settings keep them (Ed2, NPageLeft2 ...), and
// back. Margins outside 0..50 become 15.
void LoadPageLayout(const PrintLayout& stored, PageLayout& layout);
void StorePageLayout(const PageLayout& layout, PrintLayout& stored);

// BuildPageParams, stage 1: the cells a page holds and whether the chart of chartWidth x
// chartHeight cells fits on one page. Empties PageParams.
PageMeasure BuildPageParamsMeasure(PageLayout& layout, PrintableArea printable,
                                   std::int32_t chartWidth, std::int32_t chartHeight);

// BuildPageParams, stage 2: the one whole-chart page when it fits, else the pages down the
// first strip of columns, then down the next strip to its right. False, with PageParams
// empty, when the chart needs several pages and a page holds no whole cell across or down.
bool BuildPageParamsFill(PageLayout& layout, const PageMeasure& measure, std::int32_t chartWidth,
                         std::int32_t chartHeight);

// The warning that the chart needs several sheets, with its carriage returns.
std::string MultiPageQuestion(const PageMeasure& measure);

// Round(cells x CellSizeMm x DotsPerMm): the length in output dots of that many cells.
std::int32_t CellsToDots(const PageLayout& layout, double cells);

}  // namespace kanvista
