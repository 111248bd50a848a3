/*
 * Measures text as one line: the width is the rounded advance, the height ascent plus descent of
 * the font, the same for every text.
 */
#include "gui/qt_text_measurer.h"

#include <QFontMetricsF>
#include <cmath>

#include "gui/qt_picture_font.h"

namespace kanvista {

PictureSize QtTextMeasurer::MeasureText(const PictureFont& font, std::string_view utf8) {
  const QFontMetricsF metrics(ToQFont(font));
  const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
  return {std::int32_t(std::lround(metrics.horizontalAdvance(text))),
          std::int32_t(std::lround(metrics.ascent() + metrics.descent()))};
}

}  // namespace kanvista
