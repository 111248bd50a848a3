/*
 * Turns the session's matched threads into a printable legend: a framed table with a number, a
 * swatch, a colour name and two thread codes per line. BuildLegend runs the whole path: match the
 * threads, read the table's texts into lines, measure, record the drawing, save. The measured
 * lengths come from the scaled font size S and from texts measured in the scaled font. DrawLegend
 * builds the same font from the same options, so its columns fit those lengths; a gap changed in
 * one pass must be changed in the other.
 */
#include "print/legend.h"

#include <algorithm>
#include <exception>

#include "core/base/messenger.h"
#include "core/chart/chart_session.h"
#include "core/text/number_parse.h"
#include "core/threads/palete_table_texts.h"
#include "core/threads/thread_brand.h"
#include "print/page_layout.h"
#include "settings/stored_layout.h"
#include "views/symbol_set.h"

namespace kanvista {
namespace {

// Columns of the palette table that the legend reads.
constexpr std::size_t kThreadColorColumn = 3;
constexpr std::size_t kDmcNumberColumn = 4;
constexpr std::size_t kColorNameColumn = 5;
constexpr std::size_t kColorNameRuColumn = 6;
constexpr std::size_t kAnalogColumn = 7;

constexpr ColorValue kFrameRed = MakeColor(255, 0, 0);
constexpr int kPointsPerInch = 72;

// tenths x S / 10, rounded: the lengths are given as multiples of S with one decimal, and a
// binary 8,3 would push 622,5 over to 623.
std::int32_t TimesTenths(std::int32_t S, int tenths) {
  // Halves go to the even neighbour: S = 75 gives 127.5 and so 128 for 17 tenths, but 622.5 and so
  // 622 for 83 tenths.
  return RoundHalfEven(double(std::int64_t(S) * tenths) / 10);
}

std::int32_t TextWidth(TextMeasurer& measurer, const PictureFont& font, const std::string& text) {
  return measurer.MeasureText(font, text).width;
}

}  // namespace

// Row 0 is no thread line, so a table of fewer than two rows gives an empty result; the early
// return also keeps size() - 1 from wrapping at zero. Every later row must reach kAnalogColumn.
std::vector<TLegend> LegendLines(const PaleteTableTexts& texts, bool firstNameVariant) {
  std::vector<TLegend> lines;
  if (texts.rows.size() < 2) return lines;
  lines.reserve(texts.rows.size() - 1);
  for (std::size_t r = 1; r < texts.rows.size(); ++r) {
    const PaleteTableRow& row = texts.rows[r];
    TLegend line;
    // Text that is not a number becomes -1, which DrawLegend shows as a crossed box.
    line.ThreadColor = StrToIntDef(row[kThreadColorColumn], -1);
    line.ColorName = row[firstNameVariant ? kColorNameColumn : kColorNameRuColumn];
    line.DmcNumber = row[kDmcNumberColumn];
    line.AnalogCode = row[kAnalogColumn];
    lines.push_back(std::move(line));
  }
  return lines;
}

LegendOptions LegendOptionsFromSettings(const PrintLayout& stored) {
  LegendOptions options;
  options.font.name = stored.Leg_Font_Name;
  options.font.points = stored.Leg_Font_Size;
  // The masks drop whatever the settings hold above the 24 colour bits and the four style bits.
  options.font.color = ColorValue(stored.Leg_Font_Color) & 0xFFFFFF;
  options.font.style = std::uint8_t(stored.Leg_Font_Style & 0x0F);
  options.firstNameVariant = stored.RB_01;
  return options;
}

PictureFont ScaledLegendFont(const LegendFont& font, int outputDpi, int referenceDpi,
                             std::int32_t* scaledPoints) {
  // A reference of 0 or less counts as 1, which keeps the division defined. 12 points at 600 dpi
  // against 96 give S = 75, and the height below becomes -(75 x 96 / 72) = -100.
  const int reference = std::max(1, referenceDpi);
  const std::int32_t S =
      RoundHalfEven(double(std::int64_t(font.points) * outputDpi) / double(reference));
  if (scaledPoints) *scaledPoints = S;
  PictureFont scaled;
  scaled.name = font.name;
  // The em height of S points on the reference device, in its pixels, which are the
  // picture's units.
  scaled.height = -RoundHalfEven(double(std::int64_t(S) * reference) / kPointsPerInch);
  scaled.weight = (font.style & kLegendBold) ? kFontWeightBold : kFontWeightNormal;
  scaled.style = std::uint8_t(((font.style & kLegendItalic) ? kFontItalic : 0) |
                              ((font.style & kLegendUnderline) ? kFontUnderline : 0) |
                              ((font.style & kLegendStrikeOut) ? kFontStrikeOut : 0));
  scaled.color = font.color;
  return scaled;
}

LegendLengths MeasureLegend(const std::vector<TLegend>& lines, const std::string& brandName,
                            const LegendOptions& options, int outputDpi, TextMeasurer& measurer) {
  LegendLengths l;
  const PictureFont font = ScaledLegendFont(options.font, outputDpi, options.referenceDpi, &l.S);
  l.a = TimesTenths(l.S, 8);
  l.m = TimesTenths(l.S, 17);
  l.hh = TimesTenths(l.S, 83);
  l.pw = l.a / 10;
  for (const TLegend& line : lines) {
    l.wName = std::max(l.wName, TextWidth(measurer, font, line.ColorName));
    l.wDmc = std::max(l.wDmc, TextWidth(measurer, font, line.DmcNumber));
    l.wAnalog = std::max(l.wAnalog, TextWidth(measurer, font, line.AnalogCode));
  }
  l.th = std::abs(measurer.MeasureText(font, "XXX").height);
  // With a text height of 110 and a = 60 a row is 170 high, the text drops by 30 and a swatch
  // square is 85, so two squares stack within one row.
  l.rh = l.th + l.a;
  l.dy = (l.rh - l.th) / 2;
  l.q = l.rh / 2;
  const auto count = std::int32_t(lines.size());
  // The count is the last line number and has the most digits. The two headings then widen their
  // columns if all entries are narrower, so the centring offsets in DrawLegend do not go negative.
  l.wNum = TextWidth(measurer, font, std::to_string(count));
  l.wDmc = std::max(l.wDmc, TextWidth(measurer, font, "DMC"));
  l.wAnalog = std::max(l.wAnalog, TextWidth(measurer, font, brandName));
  // Five columns (number, swatch of 3 q, name, DMC, brand code) need four gaps and two outer
  // margins, hence 6 m.
  l.LegendWidth = l.wNum + 3 * l.q + l.wName + l.wDmc + l.wAnalog + 6 * l.m;
  // Each row is followed by a gap a, and a fifth of the header height stays free at the bottom.
  l.LegendHeight = count * (l.rh + l.a) + l.hh + l.hh / 5;
  return l;
}

void DrawLegend(Legend& legend, const std::vector<TLegend>& lines, const std::string& brandName,
                const SymbolSet& symbols, const LegendOptions& options, int outputDpi,
                TextMeasurer& measurer) {
  const LegendLengths l = MeasureLegend(lines, brandName, options, outputDpi, measurer);
  legend.LegendWidth = l.LegendWidth;
  legend.LegendHeight = l.LegendHeight;
  PictureRecorder out(legend.LegendPicture, {l.LegendWidth + 5, l.LegendHeight + 5});
  const PictureFont font = ScaledLegendFont(options.font, outputDpi, options.referenceDpi);
  out.SetFont(font);

  out.SetBrush({kWhite});
  out.SetPen({kFrameRed, l.pw});
  out.RoundRect({0, 0, l.LegendWidth, l.LegendHeight}, {2 * l.m, 2 * l.m});

  // Numbers are right-aligned, so this is a right edge; the x values below are left edges, each
  // one m further on, in the order of the width sum in MeasureLegend.
  const std::int32_t numbersEnd = l.m + l.wNum;
  const std::int32_t xs = l.wNum + 2 * l.m;
  const std::int32_t xn = xs + 3 * l.q + l.m;
  const std::int32_t x0 = l.wNum + 3 * l.q + l.wName + 4 * l.m;
  const std::int32_t xa = x0 + l.wDmc + l.m;

  // This pen stays in force to the end, so it also outlines the swatches and draws the crosses.
  out.SetPen({kBlack, l.pw});
  out.MoveTo({x0 - 5, l.hh - 5});
  out.LineTo({xa + l.wAnalog + 5, l.hh - 5});
  const std::int32_t titleY = l.hh - l.th - 5;
  out.Text({x0 + (l.wDmc - TextWidth(measurer, font, "DMC")) / 2, titleY}, "DMC", 0);
  out.Text({xa + (l.wAnalog - TextWidth(measurer, font, brandName)) / 2, titleY}, brandName, 0);

  const std::int32_t q = l.q;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TLegend& line = lines[i];
    const std::int32_t y = (l.rh + l.a) * std::int32_t(i) + l.hh;
    const std::int32_t textY = y + l.dy;
    const std::string number = std::to_string(i + 1);
    out.Text({numbersEnd - TextWidth(measurer, font, number), textY}, number, 0);

    // No matched thread: a box of the swatch's full size, 3 q by 2 q, with both diagonals.
    if (line.ThreadColor < 0) {
      out.SetBrush({kWhite, true});
      out.Rectangle({xs, y, xs + 3 * q, y + 2 * q});
      out.MoveTo({xs, y});
      out.LineTo({xs + 3 * q, y + 2 * q});
      out.MoveTo({xs + 3 * q, y});
      out.LineTo({xs, y + 2 * q});
    } else if (i < std::size_t(kSymbolCount)) {
      // The index is also the symbol's number, so the branch stops at kSymbolCount; coloured lines
      // beyond it keep their texts but get no swatch.
      const int index = int(i);
      const auto color = ColorValue(line.ThreadColor);
      const auto& onColour = SymbolPicture(symbols, index, true, ColorBrightness(color));
      // Squares fill three columns and two rows: square 4 lands in column 1 of row 1.
      for (int square = 0; square < 6; ++square) {
        const std::int32_t left = xs + (square % 3) * q;
        const std::int32_t top = y + (square / 3) * q;
        const PictureRect box{left, top, left + q, top + q};
        // The first square shows the symbol on white, as the chart shows it uncoloured.
        out.SetBrush({square == 0 ? kWhite : color});
        out.Rectangle(box);
        const auto& symbol = square == 0 ? symbols.SymbolsBlack[std::size_t(index)] : onColour;
        // Without a symbol picture the square just stays filled.
        if (symbol) out.StretchPicture(symbol, box);
      }
    }

    out.Text({xn, textY}, line.ColorName, 0);
    out.Text({x0 + (l.wDmc - TextWidth(measurer, font, line.DmcNumber)) / 2, textY}, line.DmcNumber,
             0);
    out.Text({xa + (l.wAnalog - TextWidth(measurer, font, line.AnalogCode)) / 2, textY},
             line.AnalogCode, 0);
  }

  if (options.logo) {
    const PictureSize logoSize = options.logo->Extent();
    // The height is a divisor below, so an empty logo is skipped.
    if (logoSize.width > 0 && logoSize.height > 0) {
      // The logo fills the header less a gap a above and below: hh = 622 and a = 60 give a height
      // of 502, and the width follows the aspect ratio.
      const std::int32_t lh = l.hh - 2 * l.a;
      const auto lw = std::int32_t(std::int64_t(logoSize.width) * lh / logoSize.height);
      out.StretchPicture(options.logo, {l.a, l.a, l.a + lw, l.a + lh});
    }
  }
}

bool BuildLegend(Legend& legend, ChartSession& session, const SymbolSet& symbols,
                 const LegendOptions& options, int outputDpi, const std::string& fileName,
                 PictureTools tools) {
  const BusyScope busy(tools.busy);
  try {
    // Must come first, because the texts and the brand index read below are results of the
    // matching.
    session.MatchThreads();
    const std::vector<TLegend> lines = LegendLines(session.Texts(), options.firstNameVariant);
    const std::string brandName = ThreadBrandName(session.Matching().brandIndex);
    DrawLegend(legend, lines, brandName, symbols, options, outputDpi, tools.measurer);
    // The legend is already recorded here, so a failed save returns false but leaves the new
    // drawing and sizes in it.
    if (SavePictureFile(legend.LegendPicture, fileName, tools.measurer)) return true;
  } catch (const std::exception&) {
    // Told below, like a file that cannot be written.
  }
  tools.messenger.Error(kMsgLegendFailed);
  return false;
}

}  // namespace kanvista
