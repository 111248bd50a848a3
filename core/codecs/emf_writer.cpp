// Enhanced Metafile output; libuemf lays out the records.
#include <uemf.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_map>

#include "core/codecs/metafile_bytes.h"
#include "core/codecs/metafile_surface.h"
#include "core/codecs/metafile_text.h"
#include "core/codecs/metafile_writer.h"
#include "core/render/picture_flattening.h"

namespace kanvista {
namespace {

// The reference device: 96 pixels per inch, 1920 x 1440 pixels, which is a whole 508 x 381 mm.
constexpr std::int32_t kDeviceWidth = 1920;
constexpr std::int32_t kDeviceHeight = 1440;
constexpr std::int32_t kDeviceWidthMm = 508;
constexpr std::int32_t kDeviceHeightMm = 381;
// The header's count of records and bytes and the handle count sit here.
constexpr std::size_t kBytesAt = 48;
// The header is appended first, so these are plain offsets into the output buffer. EncodeEmf fills
// the fields once the totals are known.
constexpr std::size_t kRecordsAt = 52;
constexpr std::size_t kHandlesAt = 56;

U_COLORREF Colorref(ColorValue color) {
  return U_COLORREF{RedOf(color), GreenOf(color), BlueOf(color), 0};
}

U_RECTL Rectl(const PictureRect& box) { return U_RECTL{box.left, box.top, box.right, box.bottom}; }

// Turns each call of MetafileSurface into one or more EMF records at the end of out_. Create calls
// write their object under NextIndex(), and every record passes through Append, which keeps the
// count for the header. The buffer and the measurer are borrowed and must outlive the surface.
class EmfSurface final : public MetafileSurface {
 public:
  EmfSurface(std::vector<std::uint8_t>& out, TextMeasurer* measurer)
      : out_(out), measurer_(measurer) {
    // Index 0 is the metafile itself.
    firstObjectIndex_ = 1;
    // The header's handle count is 16 bits and takes in index 0, so 0xFFFE objects give 0xFFFF,
    // the largest value that fits.
    maxObjects_ = 0xFFFE;
  }

  // Takes ownership of a record allocated by libuemf and frees it once its bytes are copied. Null
  // means the record could not be built: the result is false, and the buffer and count stay as
  // they were.
  bool Append(char* record) {
    if (!record) return false;
    // An EMF record starts with its type and then its whole size in bytes, both 32 bits, so the
    // length is at offset 4.
    const std::uint32_t size = GetU32(record + 4);
    out_.insert(out_.end(), record, record + size);
    std::free(record);
    ++records_;
    return true;
  }
  std::uint32_t Records() const { return records_; }

 protected:
  bool CreatePen(const PicturePen& pen) override {
    const std::uint32_t style = pen.style == PenStyle::None  ? U_PS_NULL
                                : pen.style == PenStyle::Dot ? U_PS_DOT
                                                             : U_PS_SOLID;
    // Only a solid pen wider than 1 takes this path; a null or dotted pen of whatever width is
    // written as a plain pen below.
    if (pen.width > 1 && pen.style == PenStyle::Solid) {
      // A wide pen is recorded as Windows records one, geometric with round ends and joins:
      // readers take a plain pen's width as one pixel.
      PU_EXTLOGPEN extended =
          extlogpen_set(U_PS_GEOMETRIC | U_PS_SOLID | U_PS_ENDCAP_ROUND | U_PS_JOIN_ROUND,
                        std::uint32_t(pen.width), U_BS_SOLID, Colorref(pen.color), 0, 0, nullptr);
      if (!extended) return false;
      const bool written =
          Append(U_EMREXTCREATEPEN_set(NextIndex(), nullptr, 0, nullptr, extended));
      // The pen description is an allocation apart from the record that Append frees, so it is
      // released here whether or not the write succeeded.
      std::free(extended);
      return written;
    }
    // A LOGPEN keeps its width in the x of a point; y is not used.
    const U_LOGPEN logpen = logpen_set(style, U_POINT{pen.width, 0}, Colorref(pen.color));
    return Append(U_EMRCREATEPEN_set(NextIndex(), logpen));
  }
  bool CreateBrush(const PictureBrush& brush) override {
    const U_LOGBRUSH logbrush =
        logbrush_set(brush.none ? U_BS_NULL : U_BS_SOLID, Colorref(brush.color), 0);
    return Append(U_EMRCREATEBRUSHINDIRECT_set(NextIndex(), logbrush));
  }
  bool CreateFont(const PictureFont& font) override {
    // The face name is a fixed field of 32 units. Cutting to 31 leaves room for a terminator, and
    // padding to the full 32 gives logfont_set a whole field to read: a name of 40 units keeps its
    // first 31.
    std::u16string face = Utf8ToUtf16Lossy(font.name).substr(0, U_LF_FACESIZE - 1);
    face.resize(U_LF_FACESIZE, u'\0');
    // The height goes in with its sign: negative is the em height, positive the cell height. The
    // font's colour has no place in a LOGFONT and travels through SetTextColor.
    U_LOGFONT logfont = logfont_set(
        font.height, 0, 0, 0, std::clamp(font.weight, 0, 1000), (font.style & kFontItalic) ? 1 : 0,
        (font.style & kFontUnderline) ? 1 : 0, (font.style & kFontStrikeOut) ? 1 : 0,
        U_DEFAULT_CHARSET, U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY,
        U_DEFAULT_PITCH | U_FF_DONTCARE, reinterpret_cast<std::uint16_t*>(face.data()));
    return Append(
        U_EMREXTCREATEFONTINDIRECTW_set(NextIndex(), reinterpret_cast<char*>(&logfont), nullptr));
  }
  bool SelectObject(std::uint32_t index) override { return Append(U_EMRSELECTOBJECT_set(index)); }
  bool SetTextColor(ColorValue color) override {
    return Append(U_EMRSETTEXTCOLOR_set(Colorref(color)));
  }
  bool SetBackground(bool opaque, ColorValue color) override {
    if (!Append(U_EMRSETBKMODE_set(opaque ? U_OPAQUE : U_TRANSPARENT))) return false;
    // The colour is written only for an opaque background; in transparent mode the argument is
    // ignored.
    return !opaque || Append(U_EMRSETBKCOLOR_set(Colorref(color)));
  }
  bool SetTextAlign(std::uint8_t textFlags) override {
    std::uint32_t mode = U_TA_TOP | U_TA_LEFT;
    // The centre value 6 contains the right bit 2, and the baseline value 24 contains the bottom
    // bit 8. With both flags of a pair set, centre or baseline therefore wins; centre with
    // baseline gives 6 | 24 = 30.
    if (textFlags & kTextCenter) mode |= U_TA_CENTER;
    if (textFlags & kTextRight) mode |= U_TA_RIGHT;
    if (textFlags & kTextBaseline) mode |= U_TA_BASELINE;
    if (textFlags & kTextBottom) mode |= U_TA_BOTTOM;
    return Append(U_EMRSETTEXTALIGN_set(mode));
  }
  bool DrawRectangle(const PictureRect& box) override {
    return Append(U_EMRRECTANGLE_set(Rectl(box)));
  }
  bool DrawRoundRect(const PictureRect& box, PictureSize corner) override {
    return Append(U_EMRROUNDRECT_set(Rectl(box), U_SIZEL{corner.width, corner.height}));
  }
  bool DrawEllipse(const PictureRect& box) override { return Append(U_EMRELLIPSE_set(Rectl(box))); }
  bool DrawMoveTo(PicturePoint to) override {
    return Append(U_EMRMOVETOEX_set(U_POINTL{to.x, to.y}));
  }
  bool DrawLineTo(PicturePoint to) override {
    return Append(U_EMRLINETO_set(U_POINTL{to.x, to.y}));
  }
  bool DrawPolyline(std::span<const PicturePoint> points) override {
    return Append(U_EMRPOLYLINE_set(Bounds(points), std::uint32_t(points.size()), PointsL(points)));
  }
  bool DrawPolygon(std::span<const PicturePoint> points) override {
    return Append(U_EMRPOLYGON_set(Bounds(points), std::uint32_t(points.size()), PointsL(points)));
  }
  bool DrawText(PicturePoint at, std::string_view utf8) override {
    std::u16string text = Utf8ToUtf16Lossy(utf8);
    if (text.size() > 0xFFFF) text.resize(0xFFFF);
    // One advance per UTF-16 unit is needed, so the count is taken after the cut to 0xFFFF. The
    // reference points into the cache and must not be kept past the next call of Advances.
    const std::vector<std::uint32_t>& advances = Advances(utf8, text.size());
    // The text's box goes in the record: LibreOffice reads it whether or not the options say it
    // is there, so ETO_NO_RECT would shift everything after it.
    std::int64_t width = 0;
    for (std::uint32_t advance : advances) width += advance;
    const std::int64_t height = std::abs(std::int64_t(CurrentFont().height));
    // The sums are made in 64 bits and capped, so long text near the coordinate limit cannot wrap.
    // At x 10, five advances of 8 put the right edge at 50; a height of -16 puts the bottom 16
    // below y.
    const U_RECTL bounds{at.x, at.y, std::int32_t(std::min<std::int64_t>(at.x + width, INT32_MAX)),
                         std::int32_t(std::min<std::int64_t>(at.y + height, INT32_MAX))};
    char* emrtext = emrtext_set(U_POINTL{at.x, at.y}, std::uint32_t(text.size()), 2, text.data(), 0,
                                bounds, const_cast<std::uint32_t*>(advances.data()));
    if (!emrtext) return false;
    const bool written = Append(
        U_EMREXTTEXTOUTW_set(bounds, U_GM_COMPATIBLE, 0, 0, reinterpret_cast<PU_EMRTEXT>(emrtext)));
    std::free(emrtext);
    return written;
  }

 private:
  // The spacing array the text record must carry: each character's advance, from the measurer
  // when there is one (kept per font and text, since a chart repeats a few symbols), else from
  // an average width of half the em height.
  const std::vector<std::uint32_t>& Advances(std::string_view utf8, std::size_t units) {
    const PictureFont& font = CurrentFont();
    // The zero byte keeps the font index apart from the text: without it, font 1 with "23" and
    // font 12 with "3" would share the key "123".
    std::string key = std::to_string(SelectedFont());
    key += '\0';
    key += utf8;
    auto found = advances_.find(key);
    if (found != advances_.end() && found->second.size() == units) return found->second;
    std::vector<std::uint32_t> dx(units, 0);
    const std::u16string text = Utf8ToUtf16Lossy(utf8);
    if (measurer_) {
      std::int32_t before = 0;
      // Measures ever longer prefixes and stores the differences, so the advances add up to the
      // widest prefix. Widths 7, 15, 20 give 7, 8, 5. A prefix narrower than an earlier one adds 0
      // and leaves the maximum standing: 7, 6, 12 give 7, 0, 5.
      for (std::size_t i = 0; i < units; ++i) {
        const std::int32_t width =
            measurer_->MeasureText(font, Utf16ToUtf8Lossy(text.substr(0, i + 1))).width;
        dx[i] = std::uint32_t(std::max(0, width - before));
        before = std::max(before, width);
      }
    } else {
      // A negative height is the em itself, a positive one a cell of which nine tenths is taken as
      // the em: -12 gives an advance of 6, and 20 gives em 18 and advance 9. The floor of 1 keeps
      // tiny fonts from stacking their characters.
      const std::int32_t em = font.height < 0 ? -font.height : font.height * 9 / 10;
      std::fill(dx.begin(), dx.end(), std::uint32_t(std::max(1, em / 2)));
    }
    // The whole cache is dropped once it exceeds 4096 entries, which bounds memory but ends the
    // life of references returned earlier.
    if (advances_.size() > 4096) advances_.clear();
    return advances_.insert_or_assign(std::move(key), std::move(dx)).first->second;
  }

  // The count must already include the object being created: for the first one it is 1, which
  // gives index 1. A count still at 0 would give index 0, the metafile itself.
  std::uint32_t NextIndex() const { return firstObjectIndex_ + std::uint32_t(ObjectCount()) - 1; }
  // Converts into a buffer shared by all calls, so the pointer holds only until the next call.
  const U_POINTL* PointsL(std::span<const PicturePoint> points) {
    pointsL_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
      pointsL_[i] = U_POINTL{points[i].x, points[i].y};
    return pointsL_.data();
  }
  // Reads points[0] before the loop, so the span must not be empty. The box covers the points
  // alone, without the pen's width.
  static U_RECTL Bounds(std::span<const PicturePoint> points) {
    U_RECTL box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (PicturePoint p : points) {
      box.left = std::min(box.left, p.x);
      box.top = std::min(box.top, p.y);
      box.right = std::max(box.right, p.x);
      box.bottom = std::max(box.bottom, p.y);
    }
    return box;
  }

  std::vector<std::uint8_t>& out_;
  // May be null; Advances then estimates the widths.
  TextMeasurer* measurer_;
  std::unordered_map<std::string, std::vector<std::uint32_t>> advances_;
  std::uint32_t records_ = 0;
  std::vector<U_POINTL> pointsL_;
};

// Writes the closing record by hand, five 32-bit values making 20 bytes. It bypasses Append, so
// Records() does not include it.
void PutEof(std::vector<std::uint8_t>& out) {
  PutU32(out, U_EMR_EOF);
  PutU32(out, 20);
  PutU32(out, 0);   // no palette entries
  PutU32(out, 16);  // where they would start
  PutU32(out, 20);  // this record's size again, last
}

}  // namespace

// Writes the header first with provisional totals, plays the picture through the surface, then
// patches the totals in. When it returns false after the buffer was cleared, `out` may hold part
// of a file and must not be used.
bool EncodeEmf(const VectorPicture& picture, std::vector<std::uint8_t>& out,
               TextMeasurer* measurer) {
  const PictureSize extent = picture.Extent();
  if (extent.width <= 0 || extent.height <= 0) return false;
  // The frame in 0.01 mm at 96 units per inch; both rectangles are inclusive.
  const auto frameRight = std::int32_t(std::int64_t(extent.width) * 2540 / 96) - 1;
  // A height of 72 units is 72 * 2540 / 96 = 1905 hundredths, so the last one inside the frame is
  // 1904.
  const auto frameBottom = std::int32_t(std::int64_t(extent.height) * 2540 / 96) - 1;
  if (std::int64_t(extent.width) * 2540 / 96 > std::numeric_limits<std::int32_t>::max())
    return false;
  const std::u16string description = u"Kanvista";
  // Two zero units end the description in an EMF header, and both count towards its size: 8
  // letters + 2 = 10 units.
  std::u16string descriptionField = description + u'\0' + u'\0';
  char* header = U_EMRHEADER_set(
      U_RECTL{0, 0, extent.width - 1, extent.height - 1}, U_RECTL{0, 0, frameRight, frameBottom},
      nullptr, U_CBSTR(descriptionField.size()),
      reinterpret_cast<std::uint16_t*>(descriptionField.data()),
      U_SIZEL{kDeviceWidth, kDeviceHeight}, U_SIZEL{kDeviceWidthMm, kDeviceHeightMm}, 0);
  if (!header) return false;

  // Cleared only now, so a refused extent or a failed header leaves the caller's bytes alone.
  out.clear();
  EmfSurface surface(out, measurer);
  bool written = surface.Append(header) && surface.Append(U_EMRSETMAPMODE_set(U_MM_TEXT));
  if (written) PlayFlattened(picture, surface);
  // A record that fails during playing shows only in the surface's state, so that is asked before
  // the file is closed.
  written = written && !surface.Failed();
  if (!written) return false;
  PutEof(out);
  if (out.size() > std::numeric_limits<std::uint32_t>::max()) return false;
  SetU32(out, kBytesAt, std::uint32_t(out.size()));
  // One more for the closing record.
  SetU32(out, kRecordsAt, surface.Records() + 1);
  // One more for index 0: three objects make four handles.
  SetU16(out, kHandlesAt, std::uint16_t(surface.ObjectCount() + 1));
  return true;
}

}  // namespace kanvista
