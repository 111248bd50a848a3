#pragma once

#include <QString>
#include <QStringList>

namespace kanvista {

// The items of CB_Preview and CB_Preview2: "20%" .. "1000%".
QStringList PreviewZoomItems();

// A zoom list's text as a percentage: the last character dropped when the text is longer than
// two, and 100 for what is then not a whole number.
int ZoomPercentOfText(const QString& text);

}  // namespace kanvista
