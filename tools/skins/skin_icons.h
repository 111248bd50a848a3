#pragma once

// The drawing pieces of the artwork: colours, small shapes and the button icons.
#include <QColor>
#include <QPainter>
#include <QRectF>
#include <functional>
#include <vector>

namespace kanvista::skins {

inline const QColor kBackground(236, 233, 216);  // the windows' background
inline const QColor kSeparator(255, 0, 255);     // the 1-pixel lines between faces
inline const QColor kInk(40, 48, 72);
inline const QColor kBlue(30, 90, 200);
inline const QColor kRed(200, 30, 30);
inline const QColor kGreen(40, 150, 60);
inline const QColor kYellow(240, 200, 40);
inline const QColor kPaper(252, 252, 246);
inline const QColor kCanvas(244, 236, 210);

using Icon = std::function<void(QPainter&, const QRectF&)>;

QPen Pen(const QColor& color, double width = 1.0);
// A cross stitch filling `cell`.
void Cross(QPainter& p, const QRectF& cell, const QColor& color, double width = 1.2);

// The nineteen tool icons, by row of the tool strip.
std::vector<Icon> ToolIcons();
// The two palette icons.
std::vector<Icon> PaleteIcons();

struct PrintFace {
  Icon icon;
  const char* caption;
};
// The six print-dialog faces, by column.
std::vector<PrintFace> PrintFaces();

}  // namespace kanvista::skins
