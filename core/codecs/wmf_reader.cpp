// Placeable Windows Metafiles into pictures.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "core/codecs/metafile_reading.h"
#include "core/codecs/metafile_text.h"
#include "core/text/text_encoding.h"

namespace kanvista {
namespace {

// Read as little-endian, so the file starts with the bytes D7 CD C6 9A.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::uint8_t kRussianCharset = 204;

// Text bytes by the font's character set: Windows-1251 for Cyrillic, Latin-1 for the rest.
std::string TextOf(const std::uint8_t* bytes, std::size_t count, std::uint8_t charset) {
  const std::string raw(reinterpret_cast<const char*>(bytes), count);
  if (charset == kRussianCharset) return Cp1251ToUtf8(raw);
  std::u16string wide(raw.begin(), raw.end());
  // Where char is signed, the copy above turned byte 0xE9 into 0xFFE9; the cast brings it back to
  // 0x00E9, which is its Latin-1 code point.
  for (char16_t& c : wide) c = char16_t(std::uint8_t(c));
  return Utf16ToUtf8Lossy(wide);
}

ColorValue ColorAt(const RecordBytes& r, std::size_t at) {
  return MakeColor(r.U8(at), r.U8(at + 1), r.U8(at + 2));
}

// WMF object slots: each new object takes the lowest free one.
class SlotTable {
 public:
  explicit SlotTable(std::uint32_t capacity) : capacity_(capacity) {}
  // Released slots are all below next_, so trying them first does yield the lowest free one. After
  // taking 0, 1 and 2 and releasing 1, the next two calls give 1 and 3.
  bool Take(std::uint32_t& slot) {
    if (!free_.empty()) {
      slot = *free_.begin();
      free_.erase(free_.begin());
      return true;
    }
    if (next_ >= capacity_) return false;
    slot = next_++;
    return true;
  }
  // A slot that was never handed out is ignored, and the set absorbs a repeated release.
  void Release(std::uint32_t slot) {
    if (slot < next_) free_.insert(slot);
  }

 private:
  std::uint32_t capacity_;
  // Slots below this have been handed out at least once.
  std::uint32_t next_ = 0;
  std::set<std::uint32_t> free_;
};

}  // namespace

// Checks the placeable header and the standard header behind it, then walks the records, changing
// the builder's state or drawing through it. On success `error` is set to None.
bool ReadWmfRecords(std::span<const std::uint8_t> bytes, VectorPicture& picture,
                    MetafileReadError& error) {
  const RecordBytes file(bytes.data(), bytes.size());
  // Covers both headers, 22 + 18 bytes, so the fixed header fields below need no check of their
  // own.
  if (!file.Has(0, kPlaceableSize + 18) || file.U32(0) != kPlaceableKey) {
    error = MetafileReadError::NotMetafile;
    return false;
  }
  const std::int16_t left = file.I16(6), top = file.I16(8), right = file.I16(10),
                     bottom = file.I16(12);
  // The box may be given mirrored. The subtraction is done in int, so even -32768 to 32767 gives
  // 65535 without overflow.
  const PictureSize extent{std::abs(right - left), std::abs(bottom - top)};
  if (extent.width == 0 || extent.height == 0) {
    error = MetafileReadError::BadExtent;
    return false;
  }
  // Sizes are counted in 16-bit words: 9 words are the 18 bytes of the standard header. A longer
  // header is accepted and skipped whole.
  const std::size_t headerWords = file.U16(kPlaceableSize + 2);
  if (headerWords < 9 || !file.Has(kPlaceableSize, headerWords * 2)) {
    error = MetafileReadError::Malformed;
    return false;
  }
  const std::uint32_t objectCount = file.U16(kPlaceableSize + 10);

  MetafileBuilder builder(picture, 0, 0, extent, true);
  DeviceState& start = builder.State();
  // Until a record moves the window origin, logical coordinates count from the box's upper left
  // corner.
  start.windowOrgX = std::min(left, right);
  start.windowOrgY = std::min(top, bottom);
  SlotTable slots(objectCount);

  std::size_t at = kPlaceableSize + headerWords * 2;
  // Inside the switch, `break` leaves only the switch, so a handler ends the loop by calling Fail.
  while (!builder.Failed()) {
    if (!file.Has(at, 6)) {
      // A file may end without its end record; one cut inside a record is broken.
      if (at != bytes.size()) builder.Fail(MetafileReadError::Malformed);
      break;
    }
    // Widened before doubling: in 32 bits, 0x80000003 words would wrap to 6 bytes and pass the
    // check below.
    const std::uint64_t size = std::uint64_t(file.U32(at)) * 2;
    const std::uint16_t function = file.U16(at + 4);
    // The minimum of 6 is the record's own header; it also guarantees progress, as a size of 0
    // would read the same record forever.
    if (size < 6 || !file.Has(at, std::size_t(size))) {
      builder.Fail(MetafileReadError::Malformed);
      break;
    }
    // Holds the parameters only, so the offsets below start after the size and function fields.
    const RecordBytes r(bytes.data() + at + 6, std::size_t(size) - 6);
    // Advanced before the dispatch, so a handler may leave early and the next record is still
    // found.
    at += std::size_t(size);
    if (function == 0x0000) break;
    if (builder.TooMany()) {
      builder.Fail(MetafileReadError::Malformed);
      break;
    }
    DeviceState& state = builder.State();
    // Reads past the end of `r` give 0, so without this check a short record would draw with
    // made-up zeros.
    auto needs = [&](std::size_t count) {
      if (r.Has(0, count)) return true;
      builder.Fail(MetafileReadError::Malformed);
      return false;
    };
    switch (function) {
      case 0x0103:  // SETMAPMODE
        if (!needs(2)) break;
        // Every other mapping mode is treated as Text.
        state.mapMode = r.U16(0) == 7   ? MapMode::Isotropic
                        : r.U16(0) == 8 ? MapMode::Anisotropic
                                        : MapMode::Text;
        break;
      case 0x0102:  // SETBKMODE
        if (needs(2)) state.opaqueBackground = r.U16(0) == 2;
        break;
      case 0x012E:  // SETTEXTALIGN
        if (needs(2)) state.textAlign = r.U16(0);
        break;
      case 0x0209:  // SETTEXTCOLOR
        if (needs(4)) state.textColor = ColorAt(r, 0);
        break;
      case 0x0201:  // SETBKCOLOR
        if (needs(4)) state.backgroundColor = ColorAt(r, 0);
        break;
      case 0x020B:  // SETWINDOWORG
        if (!needs(4)) break;
        // WMF stores parameters in reverse order, so y comes before x here and in the records
        // below.
        state.windowOrgY = r.I16(0);
        state.windowOrgX = r.I16(2);
        break;
      case 0x020F:  // OFFSETWINDOWORG
        if (!needs(4)) break;
        state.windowOrgY += r.I16(0);
        state.windowOrgX += r.I16(2);
        break;
      case 0x020C:  // SETWINDOWEXT
        if (!needs(4)) break;
        // The window extent is the divisor of the mapping, so zero cannot be allowed. Negative
        // values pass and flip the axis.
        if (r.I16(0) == 0 || r.I16(2) == 0) {
          builder.Fail(MetafileReadError::BadExtent);
          break;
        }
        state.windowExtY = r.I16(0);
        state.windowExtX = r.I16(2);
        state.windowExtSet = true;
        break;
      case 0x020D:  // SETVIEWPORTORG
        if (!needs(4)) break;
        state.viewportOrgY = r.I16(0);
        state.viewportOrgX = r.I16(2);
        break;
      case 0x0211:  // OFFSETVIEWPORTORG
        if (!needs(4)) break;
        state.viewportOrgY += r.I16(0);
        state.viewportOrgX += r.I16(2);
        break;
      case 0x020E:  // SETVIEWPORTEXT
        if (!needs(4)) break;
        if (r.I16(0) == 0 || r.I16(2) == 0) {
          builder.Fail(MetafileReadError::BadExtent);
          break;
        }
        state.viewportExtY = r.I16(0);
        state.viewportExtX = r.I16(2);
        state.viewportExtSet = true;
        break;
      case 0x001E:  // SAVEDC
        builder.SaveState();
        break;
      case 0x0127:  // RESTOREDC
        if (needs(2)) builder.RestoreState(r.I16(0));
        break;
      case 0x0214:  // MOVETO
        if (needs(4)) builder.MoveTo(r.I16(2), r.I16(0));
        break;
      case 0x0213:  // LINETO
        if (needs(4)) builder.LineTo(r.I16(2), r.I16(0));
        break;
      case 0x041B:  // RECTANGLE
      case 0x0418:  // ELLIPSE
        if (!needs(8)) break;
        // The box is stored as bottom, right, top, left, hence the falling offsets.
        if (function == 0x041B)
          builder.Rectangle(r.I16(6), r.I16(4), r.I16(2), r.I16(0));
        else
          builder.Ellipse(r.I16(6), r.I16(4), r.I16(2), r.I16(0));
        break;
      case 0x061C:  // ROUNDRECT
        // The corner's height and width come first in the record, ahead of the box.
        if (needs(12))
          builder.RoundRect(r.I16(10), r.I16(8), r.I16(6), r.I16(4), r.I16(2), r.I16(0));
        break;
      case 0x0817:  // ARC
      case 0x0830:  // CHORD
      case 0x081A:  // PIE
        if (!needs(16)) break;
        // Offsets 14 to 8 are the box, 6 and 4 the start point, 2 and 0 the end point.
        builder.Arc(r.I16(14), r.I16(12), r.I16(10), r.I16(8), r.I16(6), r.I16(4), r.I16(2),
                    r.I16(0),
                    function == 0x0817   ? 0
                    : function == 0x0830 ? 1
                                         : 2);
        break;
      case 0x0324:  // POLYGON
      case 0x0325:  // POLYLINE
      {
        if (!needs(2)) break;
        const std::size_t count = r.U16(0);
        // Checked before the vector is allocated, so a count cannot claim more memory than the
        // record's real size justifies.
        if (!needs(2 + count * 4)) break;
        std::vector<double> xy(count * 2);
        // Unlike parameters, points are stored x first.
        for (std::size_t i = 0; i < count * 2; ++i) xy[i] = r.I16(2 + i * 2);
        builder.Poly(xy, function == 0x0324);
        break;
      }
      case 0x0538:  // POLYPOLYGON
      {
        if (!needs(2)) break;
        const std::size_t polygons = r.U16(0);
        if (!needs(2 + polygons * 2)) break;
        // The table of counts precedes all the points. For polygons of 3 and 4 points, the points
        // start at 6, the second polygon at 18, and the data ends at 34.
        std::size_t pointAt = 2 + polygons * 2;
        for (std::size_t p = 0; p < polygons && !builder.Failed(); ++p) {
          const std::size_t count = r.U16(2 + p * 2);
          // This leaves only the inner loop; the failure already recorded ends the outer one.
          if (!needs(pointAt + count * 4)) break;
          std::vector<double> xy(count * 2);
          for (std::size_t i = 0; i < count * 2; ++i) xy[i] = r.I16(pointAt + i * 2);
          builder.Poly(xy, true);
          pointAt += count * 4;
        }
        break;
      }
      case 0x0521:  // TEXTOUT
      {
        if (!needs(2)) break;
        const std::size_t length = r.U16(0);
        // The string is padded to a whole word: 5 characters take 6 bytes, which puts y at 8 and x
        // at 10.
        const std::size_t padded = (length + 1) & ~std::size_t(1);
        if (!needs(2 + padded + 4)) break;
        builder.Text(r.I16(2 + padded + 2), r.I16(2 + padded),
                     TextOf(r.At(2), length, state.fontCharset));
        break;
      }
      case 0x0A32:  // EXTTEXTOUT
      {
        if (!needs(8)) break;
        const std::size_t length = r.U16(4);
        const std::uint16_t options = r.U16(6);
        // Either option bit means that an 8-byte rectangle sits between the options and the text;
        // it is stepped over.
        const std::size_t textAt = (options & 0x0006) ? 16 : 8;
        if (!needs(textAt + length)) break;
        builder.Text(r.I16(2), r.I16(0), TextOf(r.At(textAt), length, state.fontCharset));
        break;
      }
      case 0x02FA:  // CREATEPENINDIRECT
      case 0x02FC:  // CREATEBRUSHINDIRECT
      case 0x02FB:  // CREATEFONTINDIRECT
      case 0x00F7:  // CREATEPALETTE
      case 0x01F9:  // CREATEPATTERNBRUSH
      case 0x0142:  // DIBCREATEPATTERNBRUSH
      case 0x06FF:  // CREATEREGION
      {
        // Palettes, pattern brushes and regions are stored as Other, since they occupy slots too.
        // Dropping them would shift the numbers of later objects, and SELECTOBJECT would pick the
        // wrong ones.
        ReadObject object;
        if (function == 0x02FA) {
          if (!needs(10)) break;
          object.kind = ReadObject::Kind::Pen;
          // Drops the end cap and join bits, which share the field with the line style.
          const std::uint16_t style = r.U16(0) & 0x0F;
          object.pen.style = style == 5                 ? PenStyle::None
                             : style == 0 || style == 6 ? PenStyle::Solid
                                                        : PenStyle::Dot;
          // The width is a point whose y half, at offset 4, is not used; the colour therefore
          // starts at 6.
          object.pen.width = r.I16(2);
          object.pen.color = ColorAt(r, 6);
        } else if (function == 0x02FC) {
          if (!needs(8)) break;
          object.kind = ReadObject::Kind::Brush;
          // Only the null style is told apart; other styles, hatched ones included, keep just
          // their colour.
          object.brush.none = r.U16(0) == 1;
          object.brush.color = ColorAt(r, 2);
        } else if (function == 0x02FB) {
          if (!needs(18)) break;
          object.kind = ReadObject::Kind::Font;
          object.font.height = r.I16(0);
          // Clamped before the test for zero, so a negative weight such as -5 also ends up as
          // normal.
          object.font.weight = std::clamp<int>(r.I16(8), 0, 1000);
          if (object.font.weight == 0) object.font.weight = kFontWeightNormal;
          object.font.style =
              std::uint8_t((r.U8(10) ? kFontItalic : 0) | (r.U8(11) ? kFontUnderline : 0) |
                           (r.U8(12) ? kFontStrikeOut : 0));
          // Set before the name is read, because the name is decoded by this character set.
          object.charset = r.U8(13);
          std::size_t nameLength = 0;
          // The name ends at a zero byte, at 32 bytes or at the end of the record, whichever comes
          // first.
          while (nameLength < 32 && r.Has(18 + nameLength, 1) && r.U8(18 + nameLength) != 0)
            ++nameLength;
          object.font.name = TextOf(r.At(18), nameLength, object.charset);
        }
        std::uint32_t slot;
        // Fails when more objects are alive at once than the header declared.
        if (!slots.Take(slot)) {
          builder.Fail(MetafileReadError::BadObject);
          break;
        }
        builder.Store(slot, object);
        break;
      }
      case 0x012D:  // SELECTOBJECT
        if (needs(2)) builder.Select(r.U16(0));
        break;
      case 0x01F0:  // DELETEOBJECT
        if (!needs(2)) break;
        // The object and its slot are released together, so that both tables agree on which
        // numbers are free.
        if (builder.Has(r.U16(0))) {
          builder.Delete(r.U16(0));
          slots.Release(r.U16(0));
        }
        break;
      // Unknown records are skipped, as their size has already been stepped over.
      default:
        break;
    }
  }
  error = builder.Error();
  return !builder.Failed();
}

}  // namespace kanvista
