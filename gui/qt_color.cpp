/*
 * Converts between the program's integer colour values and QColor through 8-bit red, green and
 * blue; ToColorValue drops a QColor's alpha.
 */
#include "gui/qt_color.h"

#include "core/base/color.h"

namespace kanvista {

QColor ToQColor(std::int32_t colorValue) {
  const ColorValue color = ColorValue(colorValue);
  return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

std::int32_t ToColorValue(const QColor& color) {
  return std::int32_t(MakeColor(std::uint8_t(color.red()), std::uint8_t(color.green()),
                                std::uint8_t(color.blue())));
}

}  // namespace kanvista
