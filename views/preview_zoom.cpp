/*
 * Turns each entry of kPreviewZoomPercents, in table order, into text such as "20%".
 */
#include "views/preview_zoom.h"

#include "core/render/cell_geometry.h"

namespace kanvista {

QStringList PreviewZoomItems() {
  QStringList items;
  for (int percent : kPreviewZoomPercents) items << QString::number(percent) + QLatin1Char('%');
  return items;
}

}  // namespace kanvista
