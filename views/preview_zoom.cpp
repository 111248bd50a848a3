#include "views/preview_zoom.h"

#include "core/render/cell_geometry.h"

namespace kanvista {

QStringList PreviewZoomItems() {
  QStringList items;
  for (int percent : kPreviewZoomPercents) items << QString::number(percent) + QLatin1Char('%');
  return items;
}

int ZoomPercentOfText(const QString& text) { return ZoomPercentFromText(text.toStdString()); }

}  // namespace kanvista
