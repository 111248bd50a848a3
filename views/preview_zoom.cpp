#include "views/preview_zoom.h"

#include <QScrollArea>
#include <QWidget>

#include "core/render/cell_geometry.h"

namespace kanvista {

QStringList PreviewZoomItems() {
  QStringList items;
  for (int percent : kPreviewZoomPercents) items << QString::number(percent) + QLatin1Char('%');
  return items;
}

int ZoomPercentOfText(const QString& text) {
  const QString number = text.size() > 2 ? text.left(text.size() - 1) : text;
  bool whole = false;
  const int percent = number.toInt(&whole);
  return whole ? percent : 100;
}

void PlacePreviewBox(QScrollArea* scrollBox) {
  if (QWidget* box = scrollBox->widget()) box->updateGeometry();
}

}  // namespace kanvista
