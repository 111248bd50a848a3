#pragma once

#include <string>

#include "core/chart/chart_model.h"
#include "core/render/stitch_tiles.h"
#include "views/chart_export.h"  // kMsgExportFailed, the message of both exports

namespace kanvista {

class Messenger;

// The preview export Im06, without its dialogs: the whole preview at cellPixels a cell, with
// the outline pixel of the last cells (W x cellPixels + 1 by H x cellPixels + 1), drawn and
// written as a 24-bit BMP a band of rows at a time through a temporary file and a rename.

// The size warning of a preview too large for a BMP, quoting the zoom text ("1000%") and the
// picture's size in pixels, in the words of the chart export's warning.
std::string MsgPreviewExportTooLarge(const std::string& zoomText, int width, int height);

enum class PreviewExportResult { Ok, TooLarge, Failed };

PreviewExportResult WritePreviewBmp(const std::string& path, const ChartModel& model,
                                    const StitchTextures& textures, int cellPixels,
                                    bool bareTopLeft);

// WritePreviewBmp with the program's messages: the size warning or the failure message.
// True when the file was written.
bool ExportPreview(const std::string& path, const ChartModel& model, const StitchTextures& textures,
                   int cellPixels, bool bareTopLeft, const std::string& zoomText,
                   Messenger& messenger);

}  // namespace kanvista
