#pragma once

#include "core/render/drawing_surface.h"

namespace kanvista {

// Text measured with Qt's font metrics, one picture unit taken as one pixel. Needs a
// QGuiApplication (the offscreen platform serves).
class QtTextMeasurer final : public TextMeasurer {
 public:
  PictureSize MeasureText(const PictureFont& font, std::string_view utf8) override;
};

}  // namespace kanvista
