/*
 * Turns a cell size, margins and a printer's area into pages of cells. Text and stored settings
 * come in through small parsing helpers, which replace a cell size or margin out of range by one
 * within it. BuildPageParamsMeasure works out the area, the cells a page holds and the fit;
 * BuildPageParamsFill relies on that result and on the counts left in the layout, so the measuring
 * must come first and be repeated after a margin or the cell size changes. Between the two stages
 * a caller can put MultiPageQuestion to the user.
 */
#include "print/page_layout.h"

#include <algorithm>

#include "core/text/number_parse.h"
#include "settings/stored_layout.h"

namespace kanvista {
namespace {

constexpr char kCarriageReturn = '\r';

// The cell size in tenths of a millimetre, the form the dialog keeps it in, so that a page
// that holds a whole number of cells is not cut short by the binary fraction of 1,4.
std::int64_t CellTenthsOf(const PageLayout& layout) {
  // Rounding brings 1.4 * 10 to exactly 14, and the floor of 1 keeps CellsAcross from dividing by
  // zero.
  return std::max<std::int64_t>(1, std::llround(layout.CellSizeMm * 10));
}

std::int32_t CellsAcross(std::int32_t lengthMm, std::int64_t cellTenths) {
  if (lengthMm <= 0) return 0;
  // The division drops a part cell: 185 mm at 14 tenths is 1850 / 14, so 132 cells.
  return std::int32_t(std::int64_t(lengthMm) * 10 / cellTenths);
}

std::int32_t GridMm(std::int32_t cells, std::int64_t cellTenths) {
  // 3 cells of 1,5 mm are 4,5 mm and give 4; 5 cells are 7,5 mm and give 8.
  return RoundHalfEven(double(std::int64_t(cells) * cellTenths) / 10);
}

std::int32_t MarginOrFallback(std::int32_t margin) {
  return margin >= 0 && margin <= kMaxMarginMm ? margin : kFallbackMarginMm;
}

}  // namespace

int ClampCellTenths(int tenths) { return std::clamp(tenths, kMinCellTenths, kMaxCellTenths); }

int CellTenthsFromText(std::string_view text) { return ClampCellTenths(StrToIntDef(text, -1)); }

std::string CellSizeText(int tenths) {
  return std::to_string(tenths / 10) + ',' + std::to_string(tenths % 10);
}

std::int32_t MarginFromText(std::string_view text) {
  // The -1 for unreadable text lies outside the range, so it ends at the fallback just as 51 does.
  return MarginOrFallback(StrToIntDef(text, -1));
}

std::optional<int> ExportDpiFromText(std::string_view text) {
  const std::int32_t dpi = StrToIntDef(text, -1);
  if (dpi < kMinExportDpi || dpi > kMaxExportDpi) return std::nullopt;
  return dpi;
}

void LoadPageLayout(const PrintLayout& stored, PageLayout& layout) {
  layout.CellSizeMm = CellTenthsFromText(stored.Ed2) / 10.0;
  layout.MarginLeft = MarginOrFallback(stored.NPageLeft2);
  layout.MarginRight = MarginOrFallback(stored.NPageRight2);
  layout.MarginTop = MarginOrFallback(stored.NPageTop2);
  layout.MarginBottom = MarginOrFallback(stored.NPageBottom2);
}

void StorePageLayout(const PageLayout& layout, PrintLayout& stored) {
  stored.NPageLeft2 = layout.MarginLeft;
  stored.NPageRight2 = layout.MarginRight;
  stored.NPageTop2 = layout.MarginTop;
  stored.NPageBottom2 = layout.MarginBottom;
}

PageMeasure BuildPageParamsMeasure(PageLayout& layout, PrintableArea printable,
                                   std::int32_t chartWidth, std::int32_t chartHeight) {
  PageMeasure measure;
  measure.areaWidthMm = printable.widthMm - (layout.MarginLeft + layout.MarginRight);
  measure.areaHeightMm = printable.heightMm - (layout.MarginTop + layout.MarginBottom);
  layout.PageParams.clear();
  const std::int64_t tenths = CellTenthsOf(layout);
  layout.CellsPerPageX = CellsAcross(measure.areaWidthMm, tenths);
  layout.CellsPerPageY = CellsAcross(measure.areaHeightMm, tenths);
  measure.gridWidthMm = GridMm(chartWidth, tenths);
  measure.gridHeightMm = GridMm(chartHeight, tenths);
  // The fit is judged in rounded millimetres, not in cells: 126 cells of 1,4 mm are 176,4 mm,
  // count as 176 and fit an area of 176 mm, although CellsPerPageX is 125 there.
  measure.fits =
      measure.areaWidthMm >= measure.gridWidthMm && measure.areaHeightMm >= measure.gridHeightMm;
  return measure;
}

bool BuildPageParamsFill(PageLayout& layout, const PageMeasure& measure, std::int32_t chartWidth,
                         std::int32_t chartHeight) {
  layout.PageParams.clear();
  if (chartWidth < 1 || chartHeight < 1) return false;
  if (measure.fits) {
    layout.PageParams.push_back({1, 1, chartWidth, chartHeight});
    return true;
  }
  const std::int32_t across = layout.CellsPerPageX;
  const std::int32_t down = layout.CellsPerPageY;
  if (across < 1 || down < 1) return false;
  // A remainder adds one more strip: 300 columns at 125 a page give 2 + 1 strips, starting at
  // columns 1, 126 and 251, the last one cut to end at 300.
  const std::int32_t strips = chartWidth / across + (chartWidth % across ? 1 : 0);
  const std::int32_t pagesDown = chartHeight / down + (chartHeight % down ? 1 : 0);
  layout.PageParams.reserve(std::size_t(strips) * std::size_t(pagesDown));
  for (std::int32_t i = 0; i < strips; ++i) {
    const std::int32_t x0 = 1 + i * across;
    for (std::int32_t j = 0; j < pagesDown; ++j) {
      const std::int32_t y0 = 1 + j * down;
      layout.PageParams.push_back(
          {x0, y0, std::min(x0 + across - 1, chartWidth), std::min(y0 + down - 1, chartHeight)});
    }
  }
  return true;
}

std::string MultiPageQuestion(const PageMeasure& measure) {
  std::string text = "Размеры печатаемого объекта (";
  text += std::to_string(measure.gridWidthMm) + "x" + std::to_string(measure.gridHeightMm);
  text += " мм.) ";
  text += kCarriageReturn;
  text += "больше области печати (";
  text += std::to_string(measure.areaWidthMm) + "x" + std::to_string(measure.areaHeightMm);
  text += " мм.)! ";
  text += kCarriageReturn;
  text += "Печать будет произведена на нескольких листах.";
  text += kCarriageReturn;
  text += kCarriageReturn;
  text += "Продолжить?";
  return text;
}

std::int32_t CellsToDots(const PageLayout& layout, double cells) {
  // Rounded once, after multiplying: at 1,4 mm and 600 dpi one cell is 33 dots but ten are 331, so
  // offsets taken from a cell count do not gather rounding errors.
  return RoundHalfEven(cells * layout.CellSizeMm * layout.DotsPerMm);
}

}  // namespace kanvista
