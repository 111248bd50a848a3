#pragma once

#include <QImage>
#include <QRegion>

namespace kanvista {

// The part of `picture` whose pixels differ from its top-left pixel, as row runs. Empty
// when every pixel has that colour (the whole window then shows).
QRegion PictureRegion(const QImage& picture);

}  // namespace kanvista
