#pragma once

#include <QColor>
#include <cstdint>

namespace kanvista {

// A colour value (red in the lowest byte) as a QColor; -1, no colour, shows as white.
QColor ToQColor(std::int32_t colorValue);
std::int32_t ToColorValue(const QColor& color);

}  // namespace kanvista
