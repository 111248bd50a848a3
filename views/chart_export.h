#pragma once

#include <string>

#include "core/chart/chart_model.h"
#include "core/render/view_toggles.h"
#include "views/symbol_set.h"

namespace kanvista {

class SymbolStamps;

inline constexpr const char* kMsgExportFailed = "Ошибка экспорта графического файла.";

// "Файл "{name}" уже существует. Заменить его?"
std::string OverwriteQuestion(const std::string& fileName);

// The warning for a chart raster too large to write, with the zoom's text and the size.
std::string ChartTooLargeMessage(const std::string& zoomText, int width, int height);

enum class ChartExportResult { Ok, TooLarge, Failed };

// Writes the chart grid at cellPixels a cell as a 24-bit BMP of the chart raster's size, with
// the toggles as they are: every cell, the tenth lines across the whole raster, the centre
// marks. The raster is drawn and written in bands of rows, so memory stays small at any zoom;
// the file appears only when complete. TooLarge for a raster a BMP cannot hold. `stamps`, when
// given, keeps the symbols drawn at this size for the next export or paint.
ChartExportResult WriteChartRaster(const std::string& path, const ChartModel& model,
                                   ViewToggles toggles, const SymbolSet& symbols, int cellPixels,
                                   SymbolStamps* stamps = nullptr);

}  // namespace kanvista
