#pragma once

#include <QString>
#include <QStringList>

class QScrollArea;

namespace kanvista {

// The items of CB_Preview and CB_Preview2: "20%" .. "1000%".
QStringList PreviewZoomItems();

// A zoom list's text as a percentage: the last character dropped when the text is longer than
// two, and 100 for what is then not a whole number.
int ZoomPercentOfText(const QString& text);

// Places a preview box in its scroll box again after a zoom change or a resize.
void PlacePreviewBox(QScrollArea* scrollBox);

}  // namespace kanvista
