// Windows Metafile output with the Aldus placeable header; libuemf lays out the records.
#include <uwmf.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/codecs/metafile_bytes.h"
#include "core/codecs/metafile_surface.h"
#include "core/codecs/metafile_text.h"
#include "core/codecs/metafile_writer.h"
#include "core/render/picture_flattening.h"

namespace kanvista {
namespace {

constexpr std::int64_t kMin16 = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t kMax16 = std::numeric_limits<std::int16_t>::max();
constexpr int kUnitsPerInch = 96;
// Both sizes are in bytes. PutPlaceableHeader writes 4 + 2 + 8 + 2 + 4 + 2 = 22, and the offsets
// patched at the end of EncodeWmf count from there.
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kMaxPoints = 0x7FFF;

// The largest and smallest values a flattened picture gives, to choose the file's unit.
class BoundsSurface final : public DrawingSurface {
 public:
  void SetPen(const PicturePen& pen) override { Length(pen.width); }
  void SetBrush(const PictureBrush&) override {}
  void SetFont(const PictureFont& font) override { Length(font.height); }
  void Rectangle(const PictureRect& box) override { Box(box); }
  void RoundRect(const PictureRect& box, PictureSize corner) override {
    Box(box);
    Length(corner.width);
    Length(corner.height);
  }
  void Ellipse(const PictureRect& box) override { Box(box); }
  void MoveTo(PicturePoint to) override { Point(to); }
  void LineTo(PicturePoint to) override { Point(to); }
  void Polyline(std::span<const PicturePoint> points) override {
    for (PicturePoint p : points) Point(p);
  }
  void Polygon(std::span<const PicturePoint> points) override {
    for (PicturePoint p : points) Point(p);
  }
  void Text(PicturePoint at, std::string_view, std::uint8_t) override { Point(at); }
  void StretchPicture(const std::shared_ptr<const VectorPicture>&, const PictureRect&) override {}

  void Value(std::int64_t v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  // Only the magnitude counts, so a font height of -40 raises high to 40 and leaves low alone.
  void Length(std::int64_t v) { Value(v < 0 ? -v : v); }
  void Point(PicturePoint p) {
    Value(p.x);
    Value(p.y);
  }
  void Box(const PictureRect& box) {
    Value(box.left);
    Value(box.top);
    Value(box.right);
    Value(box.bottom);
  }

  std::int64_t low = 0;
  std::int64_t high = 0;
};

// value / factor rounded to the nearest, halves up.
std::int64_t Scaled(std::int64_t value, int factor) {
  // This is the floor of (2 * value + factor) / (2 * factor). C++ division cuts toward zero, so
  // the negative branch rounds the magnitude up instead: 3 / 2 gives 8 / 4 = 2, and -3 / 2 gives
  // -((4 + 3) / 4) = -1.
  const std::int64_t twice = 2 * value + factor;
  const std::int64_t d = 2 * std::int64_t(factor);
  return twice >= 0 ? twice / d : -((-twice + d - 1) / d);
}

// Scaled never reverses the order of two values, so when both extremes fit, everything between
// them does.
bool FitsIn16(std::int64_t low, std::int64_t high, int factor) {
  return Scaled(low, factor) >= kMin16 && Scaled(high, factor) <= kMax16;
}

U_COLORREF Colorref(ColorValue color) {
  return U_COLORREF{RedOf(color), GreenOf(color), BlueOf(color), 0};
}

// Writes the drawing as libuemf records, scaled by factor and appended to the caller's vector,
// which must outlive the surface. It also tracks the largest record, which the file header needs.
class WmfSurface final : public MetafileSurface {
 public:
  WmfSurface(std::vector<std::uint8_t>& out, int factor) : out_(out), factor_(factor) {
    // Object numbers in a WMF count from 0, unlike EMF, where 0 stands for the metafile itself.
    firstObjectIndex_ = 0;
    opaqueForFills_ = true;
  }

  // Takes ownership of a record that libuemf allocated and frees it once its bytes are copied. A
  // record opens with its length in 16-bit words, hence the doubling. Null means there is no
  // record to write, and out_ then stays as it was.
  bool Append(char* record) {
    if (!record) return false;
    const std::uint32_t words = GetU32(record);
    out_.insert(out_.end(), record, record + std::size_t(words) * 2);
    std::free(record);
    largestWords_ = std::max(largestWords_, words);
    return true;
  }
  std::uint32_t LargestWords() const { return largestWords_; }

 protected:
  bool CreatePen(const PicturePen& pen) override {
    U_PEN record{};
    record.Style = pen.style == PenStyle::None  ? U_PS_NULL
                   : pen.style == PenStyle::Dot ? U_PS_DOT
                                                : U_PS_SOLID;
    record.Widthw[0] = std::uint16_t(S(pen.width));
    record.Color = Colorref(pen.color);
    return Append(U_WMRCREATEPENINDIRECT_set(record));
  }
  bool CreateBrush(const PictureBrush& brush) override {
    U_WLOGBRUSH record{};
    record.Style = brush.none ? U_BS_NULL : U_BS_SOLID;
    record.Color = Colorref(brush.color);
    return Append(U_WMRCREATEBRUSHINDIRECT_set(record));
  }
  bool CreateFont(const PictureFont& font) override {
    // Face names are at most 31 bytes and a NUL in the font record.
    std::string face = Utf8ToCp1251Lossy(font.name).substr(0, 31);
    // The charset must match the CP1251 bytes of the face name and of DrawText, or players would
    // show Cyrillic as other letters.
    U_FONT* record = U_FONT_set(
        S(font.height), 0, 0, 0, std::int16_t(std::clamp(font.weight, 0, 1000)),
        (font.style & kFontItalic) ? 1 : 0, (font.style & kFontUnderline) ? 1 : 0,
        (font.style & kFontStrikeOut) ? 1 : 0, U_RUSSIAN_CHARSET, U_OUT_DEFAULT_PRECIS,
        U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH | U_FF_DONTCARE, face.data());
    if (!record) return false;
    // Two allocations are in play: Append frees the record, and the font description it was built
    // from is freed here.
    const bool written = Append(U_WMRCREATEFONTINDIRECT_set(record));
    std::free(record);
    return written;
  }
  bool SelectObject(std::uint32_t index) override {
    return Append(U_WMRSELECTOBJECT_set(std::uint16_t(index)));
  }
  bool SetTextColor(ColorValue color) override {
    return Append(U_WMRSETTEXTCOLOR_set(Colorref(color)));
  }
  bool SetBackground(bool opaque, ColorValue color) override {
    if (!Append(U_WMRSETBKMODE_set(opaque ? U_OPAQUE : U_TRANSPARENT))) return false;
    return !opaque || Append(U_WMRSETBKCOLOR_set(Colorref(color)));
  }
  bool SetTextAlign(std::uint8_t textFlags) override {
    // In GDI's values U_TA_CENTER (6) contains the bit of U_TA_RIGHT (2), and U_TA_BASELINE (24)
    // that of U_TA_BOTTOM (8). With both flags of a pair set, centre and baseline therefore win.
    std::uint16_t mode = U_TA_TOP | U_TA_LEFT;
    if (textFlags & kTextCenter) mode |= U_TA_CENTER;
    if (textFlags & kTextRight) mode |= U_TA_RIGHT;
    if (textFlags & kTextBaseline) mode |= U_TA_BASELINE;
    if (textFlags & kTextBottom) mode |= U_TA_BOTTOM;
    return Append(U_WMRSETTEXTALIGN_set(mode));
  }
  bool DrawRectangle(const PictureRect& box) override {
    return Append(U_WMRRECTANGLE_set(Rect16(box)));
  }
  bool DrawRoundRect(const PictureRect& box, PictureSize corner) override {
    return Append(U_WMRROUNDRECT_set(S(corner.width), S(corner.height), Rect16(box)));
  }
  bool DrawEllipse(const PictureRect& box) override {
    return Append(U_WMRELLIPSE_set(Rect16(box)));
  }
  bool DrawMoveTo(PicturePoint to) override { return Append(U_WMRMOVETO_set(Point16(to))); }
  bool DrawLineTo(PicturePoint to) override { return Append(U_WMRLINETO_set(Point16(to))); }
  bool DrawPolyline(std::span<const PicturePoint> points) override {
    // Longer lines go in pieces that share their end points.
    for (std::size_t first = 0; first + 1 < points.size(); first += kMaxPoints - 1) {
      // With 40000 points the first piece takes 0 to 32766 and the second starts again at 32766
      // with the last 7234. Fewer than two points give no record and still succeed.
      const std::size_t count = std::min(kMaxPoints, points.size() - first);
      Points16(points.subspan(first, count));
      if (!Append(U_WMRPOLYLINE_set(std::uint16_t(count), points16_.data()))) return false;
    }
    return true;
  }
  bool DrawPolygon(std::span<const PicturePoint> points) override {
    // A polygon can't be split like a line: each piece would be closed and filled on its own.
    if (points.size() > kMaxPoints) return false;
    Points16(points);
    return Append(U_WMRPOLYGON_set(std::uint16_t(points.size()), points16_.data()));
  }
  bool DrawText(PicturePoint at, std::string_view utf8) override {
    std::string bytes = Utf8ToCp1251Lossy(utf8).substr(0, 0x7FFF);
    // The record's string ends at the first NUL.
    bytes.erase(std::find(bytes.begin(), bytes.end(), '\0'), bytes.end());
    if (bytes.empty()) return true;
    return Append(U_WMRTEXTOUT_set(Point16(at), bytes.data()));
  }

 private:
  // The cast loses nothing only while value lies in the range that FitsIn16 accepted for this
  // factor.
  std::int16_t S(std::int64_t value) const { return std::int16_t(Scaled(value, factor_)); }
  U_POINT16 Point16(PicturePoint p) const { return U_POINT16{S(p.x), S(p.y)}; }
  U_RECT16 Rect16(const PictureRect& box) const {
    return U_RECT16{S(box.left), S(box.top), S(box.right), S(box.bottom)};
  }
  void Points16(std::span<const PicturePoint> points) {
    points16_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) points16_[i] = Point16(points[i]);
  }

  std::vector<std::uint8_t>& out_;
  int factor_;
  std::uint32_t largestWords_ = 0;
  std::vector<U_POINT16> points16_;
};

// out must be empty on entry, because the checksum is taken from its first 20 bytes.
void PutPlaceableHeader(std::vector<std::uint8_t>& out, std::int16_t width, std::int16_t height,
                        std::uint16_t unitsPerInch) {
  PutU32(out, 0x9AC6CDD7u);
  PutU16(out, 0);  // handle, always 0 in a file
  PutU16(out, 0);  // box left, top, right, bottom
  PutU16(out, 0);
  PutU16(out, std::uint16_t(width));
  PutU16(out, std::uint16_t(height));
  PutU16(out, unitsPerInch);
  PutU32(out, 0);
  // The checksum is the XOR of the ten 16-bit words before it.
  std::uint16_t checksum = 0;
  for (std::size_t i = 0; i < 20; i += 2) checksum ^= std::uint16_t(out[i] | (out[i + 1] << 8));
  PutU16(out, checksum);
}

}  // namespace

// Plays the picture twice: once to measure it and pick the unit, once to write it. After a failure
// in the second stage out holds an incomplete file, so the result must be checked before out is
// used.
bool EncodeWmf(const VectorPicture& picture, std::vector<std::uint8_t>& out) {
  const PictureSize extent = picture.Extent();
  if (extent.width <= 0 || extent.height <= 0) return false;
  BoundsSurface bounds;
  bounds.Value(extent.width);
  bounds.Value(extent.height);
  PlayFlattened(picture, bounds);

  int factor = 0;
  // Tries the divisors of 96 from the smallest, which keeps the most detail. If high is 100000,
  // then 1, 2 and 3 leave 100000, 50000 and 33333, all too large; 4 gives 25000, so the file uses
  // 96 / 4 = 24 units per inch and the physical size stays the same.
  for (int f = 1; f <= kUnitsPerInch; ++f) {
    if (kUnitsPerInch % f == 0 && FitsIn16(bounds.low, bounds.high, f)) {
      factor = f;
      break;
    }
  }
  if (factor == 0) return false;
  const auto width = std::int16_t(Scaled(extent.width, factor));
  const auto height = std::int16_t(Scaled(extent.height, factor));

  out.clear();
  PutPlaceableHeader(out, width, height, std::uint16_t(kUnitsPerInch / factor));
  // The header's sizes are filled in at the end.
  PutU16(out, 1);  // in a file
  PutU16(out, kHeaderSize / 2);
  PutU16(out, 0x0300);
  // From here come file size, object count and largest record, at bytes 6, 10 and 12 of this
  // header, then an unused word.
  PutU32(out, 0);
  PutU16(out, 0);
  PutU32(out, 0);
  PutU16(out, 0);

  WmfSurface surface(out, factor);
  // The mapping mode goes first, since the window extent takes effect only in a mode that allows
  // scaling.
  bool written = surface.Append(U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC)) &&
                 surface.Append(U_WMRSETWINDOWORG_set(U_POINT16{0, 0})) &&
                 surface.Append(U_WMRSETWINDOWEXT_set(U_POINT16{width, height}));
  if (written) {
    // An invisible box over the whole frame: readers that size a drawing by what it draws
    // (libwmf and the programs built on it) then keep the frame of a lone symbol's digits.
    surface.SetPen({kBlack, 0, PenStyle::None});
    surface.SetBrush({kWhite, true});
    surface.Rectangle({0, 0, extent.width, extent.height});
    surface.SetPen(PicturePen{});
    surface.SetBrush(PictureBrush{});
    PlayFlattened(picture, surface);
  }
  // The drawing calls return nothing, so an error among them shows only in Failed(). The end
  // record must come last.
  written = written && !surface.Failed() && surface.Append(U_WMREOF_set());
  if (!written) return false;

  // The size counts 16-bit words from the standard header on, without the placeable one.
  const std::size_t words = (out.size() - kPlaceableSize) / 2;
  if (words > std::numeric_limits<std::uint32_t>::max()) return false;
  SetU32(out, kPlaceableSize + 6, std::uint32_t(words));
  SetU16(out, kPlaceableSize + 10, std::uint16_t(surface.ObjectCount()));
  SetU32(out, kPlaceableSize + 12, surface.LargestWords());
  return true;
}

}  // namespace kanvista
