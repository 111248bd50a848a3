// Enhanced Metafiles into pictures.
#include <algorithm>
#include <cmath>

#include "core/codecs/metafile_reading.h"
#include "core/codecs/metafile_text.h"
#include "core/text/text_encoding.h"

namespace kanvista {
namespace {

constexpr std::uint32_t kSignature = 0x464D4520u;  // " EMF"
// The top bit of a handle marks a stock object. SELECTOBJECT strips it and looks up the rest:
// 0x80000005 gives 5, the empty brush.
constexpr std::uint32_t kStockObject = 0x80000000u;
// Reference pixels; 2^24 is 4.4 km at 96 a inch, far beyond any drawing.
constexpr double kMaxFrame = 1 << 24;

// Takes red, green and blue from three successive bytes; a fourth byte, where the format has one,
// is ignored. The caller checks the record's length first.
ColorValue ColorAt(const RecordBytes& r, std::size_t at) {
  return MakeColor(r.U8(at), r.U8(at + 1), r.U8(at + 2));
}

// The stock objects a drawing may select without creating them.
bool StockObject(std::uint32_t number, ReadObject& object) {
  // Starts from defaults, so the cases set only what differs and a refused number leaves no trace
  // of an earlier object.
  object = ReadObject{};
  switch (number) {
    case 0:  // white, light grey, grey, dark grey, black brush
    case 1:
    case 2:
    case 3:
    case 4: {
      static constexpr std::uint8_t kGreys[] = {255, 192, 128, 64, 0};
      object.kind = ReadObject::Kind::Brush;
      object.brush.color = MakeColor(kGreys[number], kGreys[number], kGreys[number]);
      return true;
    }
    case 5:
      object.kind = ReadObject::Kind::Brush;
      object.brush.none = true;
      return true;
    case 6:
    case 7:
    case 8:
      object.kind = ReadObject::Kind::Pen;
      // 6 is the white pen, 7 the black one and 8 the pen that draws nothing, whose colour is then
      // of no account.
      object.pen.color = number == 6 ? kWhite : kBlack;
      object.pen.style = number == 8 ? PenStyle::None : PenStyle::Solid;
      return true;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17:
      object.kind = ReadObject::Kind::Font;
      // The stock fonts all become the default font at height 16. Numbers 9 and 15 are not fonts
      // and are refused below.
      object.font.height = 16;
      return true;
    default:
      return false;
  }
}

}  // namespace

// Works in two stages. The header is checked first and returns its own errors at once; after that
// every error is recorded in the builder, which stops the record loop and supplies the result at
// the end.
bool ReadEmfRecords(std::span<const std::uint8_t> bytes, VectorPicture& picture,
                    MetafileReadError& error) {
  const RecordBytes file(bytes.data(), bytes.size());
  // The length test comes first, since the fixed header fields below are read without further
  // checks. 88 bytes is the shortest header, and record type 1 must open the file.
  if (!file.Has(0, 88) || file.U32(0) != 1 || file.U32(40) != kSignature) {
    error = MetafileReadError::NotMetafile;
    return false;
  }
  const std::uint32_t headerSize = file.U32(4);
  // The header may be longer than 88 bytes, and its size is also where the second record starts,
  // so it must be aligned and lie within the file.
  if (headerSize < 88 || headerSize % 4 != 0 || !file.Has(0, headerSize)) {
    error = MetafileReadError::Malformed;
    return false;
  }
  const double deviceX = file.I32(72), deviceY = file.I32(76);
  const double millimetresX = file.I32(80), millimetresY = file.I32(84);
  // The millimetres are divisors below, and a device size of zero or less would give a scale of no
  // use.
  if (deviceX <= 0 || deviceY <= 0 || millimetresX <= 0 || millimetresY <= 0) {
    error = MetafileReadError::BadExtent;
    return false;
  }
  // The frame, 0.01 mm, into reference pixels; both rectangles are inclusive.
  const double pixelsPerUnitX = deviceX / (millimetresX * 100);
  // For example, 1920 pixels over 508 mm give 1920 / 50800 = 0.0378 pixels per unit, so a frame
  // from 0 to 2539 (2540 units, one inch) becomes 96 pixels.
  const double pixelsPerUnitY = deviceY / (millimetresY * 100);
  const double frameLeft = file.I32(24) * pixelsPerUnitX;
  const double frameTop = file.I32(28) * pixelsPerUnitY;
  // The far edge is made a double before the subtraction, so that edges at opposite ends of the
  // 32-bit range do not overflow. The 1 counts the inclusive last unit.
  const double frameWidth = (double(file.I32(32)) - file.I32(24) + 1) * pixelsPerUnitX;
  const double frameHeight = (double(file.I32(36)) - file.I32(28) + 1) * pixelsPerUnitY;
  // From 0.5 up the rounding below gives at least one pixel, and the upper limit keeps it within
  // 32 bits. A frame with its edges reversed comes out negative or too small and is refused here
  // too.
  if (!(frameWidth >= 0.5 && frameHeight >= 0.5 && frameWidth <= kMaxFrame &&
        frameHeight <= kMaxFrame)) {
    error = MetafileReadError::BadExtent;
    return false;
  }
  const PictureSize extent{std::int32_t(std::lround(frameWidth)),
                           std::int32_t(std::lround(frameHeight))};
  // The count includes the reserved handle 0, so usable handles run from 1 to one less than this.
  const std::uint32_t handleCount = file.U16(56);

  MetafileBuilder builder(picture, frameLeft, frameTop, extent, false);
  // A device context starts with an opaque background, which holds until a SETBKMODE record
  // changes it.
  builder.State().opaqueBackground = true;
  std::size_t at = headerSize;
  while (!builder.Failed()) {
    // A file that ends exactly after a record is accepted without an EOF record; a tail of 1 to 7
    // bytes is malformed.
    if (!file.Has(at, 8)) {
      if (at != bytes.size()) builder.Fail(MetafileReadError::Malformed);
      break;
    }
    const std::uint32_t type = file.U32(at);
    const std::uint32_t size = file.U32(at + 4);
    // The minimum of 8 also keeps the loop moving: a record of size 0 would be read again forever.
    if (size < 8 || size % 4 != 0 || !file.Has(at, size)) {
      builder.Fail(MetafileReadError::Malformed);
      break;
    }
    // Offsets below are from the start of the record, as the format counts them.
    const RecordBytes r(bytes.data() + at, size);
    // Moves on before the record is handled, so that a case may leave the switch at any point and
    // the next record is still found.
    at += size;
    if (type == 14) break;  // EOF
    if (builder.TooMany()) {
      builder.Fail(MetafileReadError::Malformed);
      break;
    }
    // Fetched again for each record, not kept across the saves and restores of the state.
    DeviceState& state = builder.State();
    // Checks that the record holds its first `count` bytes. A failure is recorded in the builder,
    // so a case need only break and the loop ends.
    auto needs = [&](std::size_t count) {
      if (r.Has(0, count)) return true;
      builder.Fail(MetafileReadError::Malformed);
      return false;
    };
    // Hands one list of points to the builder, as 16-bit pairs if `small`, else 32-bit.
    auto points = [&](std::size_t countAt, std::size_t pointAt, bool small, bool closed) {
      if (!needs(countAt + 4)) return;
      const std::size_t count = r.U32(countAt);
      const std::size_t stride = small ? 4 : 8;
      // The count is compared by division before it is multiplied or used to allocate. In a
      // 60-byte record of 16-bit points the first test lets 15 through, and the second, with
      // points from byte 28, allows 8.
      if (count > r.Size() / stride || !needs(pointAt + count * stride)) {
        builder.Fail(MetafileReadError::Malformed);
        return;
      }
      std::vector<double> xy(count * 2);
      for (std::size_t i = 0; i < count; ++i) {
        const std::size_t p = pointAt + i * stride;
        xy[2 * i] = small ? r.I16(p) : r.I32(p);
        xy[2 * i + 1] = small ? r.I16(p + 2) : r.I32(p + 4);
      }
      builder.Poly(xy, closed);
    };
    // The record holds the number of polygons, the total of points, one count for each polygon and
    // then all the points in one run, through which `pointAt` advances.
    auto polyPoints = [&](bool small, bool closed) {
      if (!needs(32)) return;
      const std::size_t polygons = r.U32(24);
      const std::size_t total = r.U32(28);
      const std::size_t stride = small ? 4 : 8;
      if (polygons > r.Size() / 4 || total > r.Size() / stride ||
          !needs(32 + polygons * 4 + total * stride))
        return;
      std::size_t pointAt = 32 + polygons * 4;
      std::size_t used = 0;
      for (std::size_t p = 0; p < polygons && !builder.Failed(); ++p) {
        const std::size_t count = r.U32(32 + p * 4);
        // `used` never exceeds `total`, so the subtraction cannot wrap, and the points read stay
        // within the length checked above. With a total of 10, counts of 4 and 7 fail at the
        // second, as only 6 are left.
        if (count > total - used) {
          builder.Fail(MetafileReadError::Malformed);
          return;
        }
        std::vector<double> xy(count * 2);
        for (std::size_t i = 0; i < count; ++i) {
          const std::size_t q = pointAt + i * stride;
          xy[2 * i] = small ? r.I16(q) : r.I32(q);
          xy[2 * i + 1] = small ? r.I16(q + 2) : r.I32(q + 4);
        }
        builder.Poly(xy, closed);
        pointAt += count * stride;
        used += count;
      }
    };
    // Handle 0 stands for the metafile itself and cannot be created. With a handle count of 4,
    // handles 1 to 3 pass.
    auto objectIndex = [&](std::uint32_t index) {
      if (index == 0 || index >= std::max<std::uint32_t>(handleCount, 1)) {
        builder.Fail(MetafileReadError::BadObject);
        return false;
      }
      return true;
    };
    switch (type) {
      case 9:   // SETWINDOWEXTEX
      case 11:  // SETVIEWPORTEXTEX
        if (!needs(16)) break;
        // Window extents divide when coordinates are scaled to the viewport, so zero on either
        // axis fails the file. Negative extents are kept as they are.
        if (r.I32(8) == 0 || r.I32(12) == 0) {
          builder.Fail(MetafileReadError::BadExtent);
          break;
        }
        if (type == 9) {
          state.windowExtX = r.I32(8);
          state.windowExtY = r.I32(12);
          state.windowExtSet = true;
        } else {
          state.viewportExtX = r.I32(8);
          state.viewportExtY = r.I32(12);
          state.viewportExtSet = true;
        }
        break;
      case 10:  // SETWINDOWORGEX
        if (!needs(16)) break;
        state.windowOrgX = r.I32(8);
        state.windowOrgY = r.I32(12);
        break;
      case 12:  // SETVIEWPORTORGEX
        if (!needs(16)) break;
        state.viewportOrgX = r.I32(8);
        state.viewportOrgY = r.I32(12);
        break;
      case 17:  // SETMAPMODE
        if (!needs(12)) break;
        // Modes other than 7 and 8, the fixed-unit ones included, are read as Text.
        state.mapMode = r.U32(8) == 7   ? MapMode::Isotropic
                        : r.U32(8) == 8 ? MapMode::Anisotropic
                                        : MapMode::Text;
        break;
      case 18:  // SETBKMODE
        if (needs(12)) state.opaqueBackground = r.U32(8) == 2;
        break;
      case 22:  // SETTEXTALIGN
        if (needs(12)) state.textAlign = r.U32(8);
        break;
      case 24:  // SETTEXTCOLOR
        if (needs(12)) state.textColor = ColorAt(r, 8);
        break;
      case 25:  // SETBKCOLOR
        if (needs(12)) state.backgroundColor = ColorAt(r, 8);
        break;
      case 33:  // SAVEDC
        builder.SaveState();
        break;
      case 34:  // RESTOREDC
        // Read as signed: the format counts saved states backwards, -1 being the latest.
        if (needs(12)) builder.RestoreState(r.I32(8));
        break;
      case 27:  // MOVETOEX
        if (needs(16)) builder.MoveTo(r.I32(8), r.I32(12));
        break;
      case 54:  // LINETO
        if (needs(16)) builder.LineTo(r.I32(8), r.I32(12));
        break;
      case 42:  // ELLIPSE
      case 43:  // RECTANGLE
        if (!needs(24)) break;
        if (type == 42)
          builder.Ellipse(r.I32(8), r.I32(12), r.I32(16), r.I32(20));
        else
          builder.Rectangle(r.I32(8), r.I32(12), r.I32(16), r.I32(20));
        break;
      case 44:  // ROUNDRECT
        if (needs(32))
          builder.RoundRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20), r.I32(24), r.I32(28));
        break;
      case 45:  // ARC
      case 46:  // CHORD
      case 47:  // PIE
      case 55:  // ARCTO
        if (!needs(40)) break;
        // The box is followed by the two points that set the start and end of the arc. The last
        // argument is 1 for a chord, 2 for a pie and 0 for ARC and ARCTO alike.
        builder.Arc(r.I32(8), r.I32(12), r.I32(16), r.I32(20), r.I32(24), r.I32(28), r.I32(32),
                    r.I32(36),
                    type == 46   ? 1
                    : type == 47 ? 2
                                 : 0);
        break;
      case 2:  // POLYBEZIER, drawn through its control points
      case 4:  // POLYLINE
      case 5:  // POLYBEZIERTO
      case 6:  // POLYLINETO
        // Bytes 8 to 23 hold the bounding box, which is not used; the count is at 24 and the
        // points start at 28.
        points(24, 28, false, false);
        break;
      case 3:  // POLYGON
        points(24, 28, false, true);
        break;
      case 85:  // POLYBEZIER16
      case 87:  // POLYLINE16
      case 88:  // POLYBEZIERTO16
      case 89:  // POLYLINETO16
        points(24, 28, true, false);
        break;
      case 86:  // POLYGON16
        points(24, 28, true, true);
        break;
      case 7:  // POLYPOLYLINE
        polyPoints(false, false);
        break;
      case 8:  // POLYPOLYGON
        polyPoints(false, true);
        break;
      case 90:  // POLYPOLYLINE16
        polyPoints(true, false);
        break;
      case 91:  // POLYPOLYGON16
        polyPoints(true, true);
        break;
      case 83:  // EXTTEXTOUTA
      case 84:  // EXTTEXTOUTW
      {
        // Without its box (ETO_NO_RECT) the text part is 24 bytes long.
        if (!needs(60)) break;
        const double x = r.I32(36), y = r.I32(40);
        const std::size_t count = r.U32(44);
        const std::size_t offset = r.U32(48);
        // The count is in characters, not bytes: 5 wide characters at offset 76 need a record of
        // at least 86 bytes.
        const std::size_t unit = type == 84 ? 2 : 1;
        if (count > r.Size() || !needs(offset + count * unit) || offset < 8) break;
        std::string text;
        if (type == 84) {
          std::u16string wide(count, u'\0');
          for (std::size_t i = 0; i < count; ++i) wide[i] = char16_t(r.U16(offset + 2 * i));
          text = Utf16ToUtf8Lossy(wide);
        } else {
          // Single-byte text is read as Windows-1251, whatever character set the selected font
          // names.
          text = Cp1251ToUtf8(std::string(reinterpret_cast<const char*>(r.At(offset)), count));
        }
        builder.Text(x, y, text);
        break;
      }
      case 38:  // CREATEPEN
      case 95:  // EXTCREATEPEN
      case 39:  // CREATEBRUSHINDIRECT
      case 82:  // EXTCREATEFONTINDIRECTW
      {
        // All four records keep their handle at byte 8 and their own data from byte 12.
        if (!needs(12) || !objectIndex(r.U32(8))) break;
        ReadObject object;
        if (type == 38 || type == 95) {
          // EXTCREATEPEN has four bitmap offsets and sizes, 16 bytes, ahead of its pen.
          const std::size_t styleAt = type == 38 ? 12 : 28;
          if (!needs(styleAt + 16)) break;
          object.kind = ReadObject::Kind::Pen;
          // The low four bits are the line style; the rest hold caps, joins and pen type. A
          // geometric pen with flat caps, 0x00010200, is thus solid. Style 6 is solid inside the
          // frame, and the dashed styles all become Dot.
          const std::uint32_t style = r.U32(styleAt) & 0x0F;
          object.pen.style = style == 5                 ? PenStyle::None
                             : style == 0 || style == 6 ? PenStyle::Solid
                                                        : PenStyle::Dot;
          object.pen.width = std::clamp(r.I32(styleAt + 4), 0, 1 << 20);
          object.pen.color = ColorAt(r, type == 38 ? 24 : styleAt + 12);
        } else if (type == 39) {
          if (!needs(24)) break;
          object.kind = ReadObject::Kind::Brush;
          // Style 1 is the null brush. Other styles, hatched ones included, are reduced to their
          // colour.
          object.brush.none = r.U32(12) == 1;
          object.brush.color = ColorAt(r, 16);
        } else {
          // The font description is 28 bytes of fields and 32 two-byte characters of name, 92 in
          // all, so the name starts at byte 40.
          if (!needs(12 + 92)) break;
          object.kind = ReadObject::Kind::Font;
          // The sign is kept, as a negative height measures the characters and a positive one the
          // line cell. The limits also exclude the lowest 32-bit value, which cannot be negated.
          object.font.height = std::clamp(r.I32(12), -(1 << 24), 1 << 24);
          object.font.weight = std::clamp(r.I32(28), 0, 1000);
          // Weight 0 means that the drawing does not care.
          if (object.font.weight == 0) object.font.weight = kFontWeightNormal;
          object.font.style =
              std::uint8_t((r.U8(32) ? kFontItalic : 0) | (r.U8(33) ? kFontUnderline : 0) |
                           (r.U8(34) ? kFontStrikeOut : 0));
          object.charset = r.U8(35);
          std::u16string name;
          // A name that fills all 32 places has no closing zero, so the index is tested before the
          // read.
          for (std::size_t i = 0; i < 32 && r.U16(40 + 2 * i) != 0; ++i)
            name += char16_t(r.U16(40 + 2 * i));
          object.font.name = Utf16ToUtf8Lossy(name);
        }
        builder.Store(r.U32(8), object);
        break;
      }
      case 37:  // SELECTOBJECT
      {
        if (!needs(12)) break;
        const std::uint32_t index = r.U32(8);
        if (index & kStockObject) {
          ReadObject stock;
          // A stock number that is not known, such as the palette 15, leaves the current selection
          // as it was.
          if (StockObject(index & ~kStockObject, stock)) builder.SelectStock(stock);
        } else {
          builder.Select(index);
        }
        break;
      }
      case 40:  // DELETEOBJECT
        if (needs(12)) builder.Delete(r.U32(8));
        break;
      // Other record types are skipped; their size has been checked and passed already.
      default:
        break;
    }
  }
  error = builder.Error();
  return !builder.Failed();
}

}  // namespace kanvista
