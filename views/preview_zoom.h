#pragma once

#include <QString>
#include <QStringList>

namespace kanvista {

// The items of CB_Preview and CB_Preview2: "20%" .. "1000%".
QStringList PreviewZoomItems();

}  // namespace kanvista
