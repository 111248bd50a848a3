#pragma once

#include <cstdint>
#include <string>

#include "core/render/vector_picture.h"
#include "core/render/view_toggles.h"
#include "print/page_layout.h"
#include "print/picture_output.h"

namespace kanvista {

struct ChartModel;
struct SymbolSet;

inline constexpr const char* kMsgChartSheetFailed = "Ошибка создания рисунка сетки.";

// ChartSheetPicture: one printed page of the chart or the whole chart, recorded at the
// output's true scale, one picture unit one output dot. Its extent, SheetWidth x SheetHeight,
// is CellsPerPageX x CellsPerPageY cells, also for a last page that holds fewer; the row and
// column numbers of a page lie outside it, at negative coordinates, in the page's margins.
struct ChartSheet {
  VectorPicture ChartSheetPicture;
  std::int32_t SheetWidth = 0;
  std::int32_t SheetHeight = 0;
};

// 0,2 mm at the output's resolution, rounded: 5 dots at 600 dpi, 0 (the thinnest line) below
// about 64 dpi.
std::int32_t SheetPenWidth(double dotsPerMm);

// Records page number `page` of layout.PageParams (page >= 1) or, for page <= 0, the whole
// chart, with CellsPerPageX and CellsPerPageY set by the caller to the chart's size. Sets
// layout.DotsPerMm from layout.OutputDpi and saves the picture to fileName unless that is
// empty. The toggles choose what is drawn, as on screen.
//
// False, after "Ошибка создания рисунка сетки.", when the layout holds no whole cell, the page
// is not in the layout, or building or saving fails; no file is written then, and a layout
// without a whole cell leaves an empty picture rather than the last page's.
bool BuildChartSheet(ChartSheet& sheet, PageLayout& layout, const ChartModel& model,
                     const SymbolSet& symbols, ViewToggles toggles, const std::string& fileName,
                     int page, PictureTools tools);

}  // namespace kanvista
