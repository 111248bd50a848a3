#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/base/color.h"

namespace kanvista {

class VectorPicture;

// Coordinates of a drawing surface are whole picture units; x grows to the right and y down.
struct PicturePoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};

// The box from (left, top) to (right, bottom); the outline runs along those lines.
struct PictureRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

struct PictureSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

enum class PenStyle : std::uint8_t { Solid, Dot, None };

// A width of 0 draws the thinnest line the device has.
struct PicturePen {
  ColorValue color = kBlack;
  std::int32_t width = 0;
  PenStyle style = PenStyle::Solid;
  friend bool operator==(const PicturePen&, const PicturePen&) = default;
};

struct PictureBrush {
  ColorValue color = kWhite;
  bool none = false;
  friend bool operator==(const PictureBrush&, const PictureBrush&) = default;
};

enum FontStyle : std::uint8_t {
  kFontItalic = 1,
  kFontUnderline = 2,
  kFontStrikeOut = 4,
};

constexpr std::int32_t kFontWeightNormal = 400;
constexpr std::int32_t kFontWeightBold = 700;

// Heights follow the metafile convention: a positive height is the character cell (ascent
// plus descent), a negative one the em height without the internal leading. 0 takes the
// default of 12 units of em height.
struct PictureFont {
  std::string name = "Arial";  // UTF-8
  std::int32_t height = 0;
  std::int32_t weight = kFontWeightNormal;  // 100..900
  std::uint8_t style = 0;                   // FontStyle flags
  ColorValue color = kBlack;
  friend bool operator==(const PictureFont&, const PictureFont&) = default;
};

constexpr std::int32_t kDefaultFontEmHeight = 12;

// Where the text point sits on the text and what is behind it. Without alignment flags the
// point is the top-left corner of the text's cell. An opaque background is painted in the
// brush colour of the moment.
enum TextFlags : std::uint8_t {
  kTextOpaque = 1,
  kTextCenter = 2,    // the point is the middle of the text's width
  kTextRight = 4,     // the point is the right end
  kTextBaseline = 8,  // the point is on the base line
  kTextBottom = 16,   // the point is the bottom of the cell
};

// One kind of thing to draw on: a recorded picture, a painter on a screen, raster or printer
// page, a metafile being written. Pen, brush and font stay selected until they are set again.
class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;

  virtual void SetPen(const PicturePen& pen) = 0;
  virtual void SetBrush(const PictureBrush& brush) = 0;
  virtual void SetFont(const PictureFont& font) = 0;

  // Outlined with the pen and filled with the brush.
  virtual void Rectangle(const PictureRect& box) = 0;
  virtual void RoundRect(const PictureRect& box, PictureSize corner) = 0;
  virtual void Ellipse(const PictureRect& box) = 0;
  virtual void MoveTo(PicturePoint to) = 0;
  // A line from the current position, which then moves to `to`.
  virtual void LineTo(PicturePoint to) = 0;
  virtual void Polyline(std::span<const PicturePoint> points) = 0;
  // Closed, outlined and filled.
  virtual void Polygon(std::span<const PicturePoint> points) = 0;
  virtual void Text(PicturePoint at, std::string_view utf8, std::uint8_t textFlags) = 0;
  // The other picture's extent mapped onto `into`; it starts with the default pen, brush and
  // font, and the surface's own ones are back in place afterwards.
  virtual void StretchPicture(const std::shared_ptr<const VectorPicture>& picture,
                              const PictureRect& into) = 0;
};

// Text size in the units of the font's height: the advance width of the whole text and the
// cell height of the font.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual PictureSize MeasureText(const PictureFont& font, std::string_view utf8) = 0;
};

}  // namespace kanvista
