// A chart sheet and a legend saved as WMF and EMF, opened by the Debian readers (wmf2svg of
// libwmf, emf2svg-conv), their SVG rasterised by rsvg-convert and compared with our own
// playback of the same picture.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "core/chart/chart_model.h"
#include "core/text/text_encoding.h"
#include "core/threads/palete_table_texts.h"
#include "gui/picture_images.h"
#include "gui/qt_text_measurer.h"
#include "print/chart_sheet.h"
#include "print/legend.h"
#include "print/legend_logo.h"
#include "support/message_recorder.h"
#include "support/temp_folder.h"
#include "views/symbol_set.h"

namespace kanvista {
namespace {

using test::ChannelDifference;

// How far an outside reader's raster is from ours: 8 x 8 blocks compared by their mean colour,
// so that a line drawn half a pixel aside does not count, and the largest difference between
// the commonest colours of the given areas (a cell's fill, whatever its digit's glyph).
struct Comparison {
  double differingBlocks = 1;  // share of blocks whose mean channels differ by more than 40
  int worstSample = 255;
};

QRgb CommonestColour(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
  QRgb commonest = 0;
  int most = 0;
  for (const auto& [colour, count] : counts)
    if (count > most) most = count, commonest = colour;
  return commonest;
}

constexpr int kBlock = 8;

QRgb BlockMean(const QImage& image, int left, int top) {
  int r = 0, g = 0, b = 0, n = 0;
  for (int y = top; y < std::min(top + kBlock, image.height()); ++y)
    for (int x = left; x < std::min(left + kBlock, image.width()); ++x, ++n) {
      const QRgb pixel = image.pixel(x, y);
      r += qRed(pixel), g += qGreen(pixel), b += qBlue(pixel);
    }
  return n ? qRgb(r / n, g / n, b / n) : qRgb(255, 255, 255);
}

Comparison Compare(const QImage& ours, const QImage& theirs, const std::vector<QRect>& samples) {
  if (ours.size() != theirs.size() || ours.isNull()) return {};
  Comparison c{0, 0};
  long long blocks = 0, differing = 0;
  for (int y = 0; y < ours.height(); y += kBlock)
    for (int x = 0; x < ours.width(); x += kBlock, ++blocks)
      differing += ChannelDifference(BlockMean(ours, x, y), BlockMean(theirs, x, y)) > 40;
  c.differingBlocks = double(differing) / double(blocks);
  for (const QRect& area : samples) {
    const int d = ChannelDifference(CommonestColour(ours, area), CommonestColour(theirs, area));
    c.worstSample = std::max(c.worstSample, d);
  }
  return c;
}

class PrintReadersTest : public testing::Test {
 protected:
  void SetUp() override { LoadSymbolSet(symbols_, "/nonexistent/", measurer_); }
  void TearDown() override { FreeSymbolSet(symbols_); }

  static bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The picture's file drawn by the outside reader of its format, as a raster of that size.
  QImage ThroughReader(const std::string& file, QSize size, std::string* svgText) {
    const std::string svg = file + ".svg", png = file + ".png";
    if (file.ends_with(".wmf")) {
      if (!Run("wmf2svg -o '" + svg + "' '" + file + "' 2>/dev/null")) return {};
      // libwmf passes the Windows-1251 bytes of the text through into an SVG that names no
      // encoding.
      std::string text;
      for (const char c : ReadText(svg))
        text += static_cast<unsigned char>(c) >= 0x80 ? Cp1251ToUtf8(std::string(1, c))
                                                      : std::string(1, c);
      std::ofstream(svg, std::ios::binary) << text;
    } else if (!Run("emf2svg-conv -i '" + file + "' -o '" + svg + "' 2>/dev/null")) {
      return {};
    }
    *svgText = ReadText(svg);
    if (!Run("rsvg-convert -b white -w " + std::to_string(size.width()) + " -h " +
             std::to_string(size.height()) + " '" + svg + "' -o '" + png + "'"))
      return {};
    return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  }

  Comparison CompareThroughReader(const VectorPicture& picture, const std::string& name,
                                  const std::vector<QRect>& samples, std::string* svg) {
    const std::string file = folder_ / name;
    EXPECT_TRUE(SavePictureFile(picture, file, measurer_));
    const QImage ours = test::Played(picture);
    const QImage theirs = ThroughReader(file, ours.size(), svg);
    EXPECT_FALSE(theirs.isNull()) << name;
    const Comparison c = Compare(ours, theirs, samples);
    std::printf("%s: %.2f%% of 8 x 8 blocks differ, worst sample difference %d\n", name.c_str(),
                100 * c.differingBlocks, c.worstSample);
    return c;
  }

  QtTextMeasurer measurer_;
  SymbolSet symbols_;
  test::MessageRecorder messages_;
  test::TempFolder folder_;
};

// 30 x 20 cells in bands of four colours, two of them dark.
ChartModel BandedChart() {
  ChartModel model;
  model.ChartWidth = 30;
  model.ChartHeight = 20;
  const ColorValue colours[] = {MakeColor(240, 230, 200), MakeColor(200, 40, 40),
                                MakeColor(30, 60, 140), MakeColor(80, 170, 90)};
  for (const ColorValue colour : colours) {
    TPaleteItem item;
    item.Color = colour;
    item.Brightness = ColorBrightness(colour);
    model.PaleteItems.push_back(item);
  }
  for (int y = 0; y < model.ChartHeight; ++y)
    for (int x = 0; x < model.ChartWidth; ++x) {
      const auto index = std::uint8_t((x / 4 + y / 5) % 4);
      model.ChartCells.push_back({colours[index], index});
    }
  return model;
}

TEST_F(PrintReadersTest, AChartSheetOpensInTheDebianReadersAsInOurPlayback) {
  const ChartModel model = BandedChart();
  PageLayout layout;
  layout.OutputDpi = 300;
  layout.CellsPerPageX = model.ChartWidth;
  layout.CellsPerPageY = model.ChartHeight;
  ChartSheet sheet;
  ViewToggles toggles;
  toggles.Set(ViewToggle::BareTopLeft, false);
  ASSERT_TRUE(BuildChartSheet(sheet, layout, model, symbols_, toggles, "", 0,
                              {measurer_, messages_, nullptr}));
  // Each cell inside its outline, and the middle of each inner tenth line, black in both. Not
  // the last column and row: libwmf sizes a picture by what it draws, which the pen overlap of
  // the squares and the tenth lines on the right and lower edges take a few dots past the
  // frame, so it draws the picture up to 3 dots smaller.
  std::vector<QRect> samples;
  for (int row = 0; row + 1 < model.ChartHeight; ++row) {
    for (int column = 0; column + 1 < model.ChartWidth; ++column)
      samples.push_back(
          QRect(QPoint(CellsToDots(layout, column) + 3, CellsToDots(layout, row) + 3),
                QPoint(CellsToDots(layout, column + 1) - 3, CellsToDots(layout, row + 1) - 3)));
    for (const int tenth : {10, 20})
      samples.push_back(QRect(CellsToDots(layout, tenth) - 1, CellsToDots(layout, row) + 4, 3, 8));
  }
  for (const char* name : {"sheet.wmf", "sheet.emf"}) {
    std::string svg;
    const Comparison c = CompareThroughReader(sheet.ChartSheetPicture, name, samples, &svg);
    // The symbols' digits are there as text.
    EXPECT_TRUE(svg.find(">4<") != std::string::npos || svg.find("[4]") != std::string::npos)
        << name;
    // libwmf writes each colour as the nearest of its named SVG colours, up to 64 off.
    EXPECT_LT(c.worstSample, 64) << name;
    // The digits' glyphs and the outlines' antialiasing differ from reader to reader.
    EXPECT_LT(c.differingBlocks, 0.25) << name;
  }
}

TEST_F(PrintReadersTest, ALegendWithCyrillicNamesOpensInTheDebianReadersAsInOurPlayback) {
  PaleteTableTexts texts;
  texts.rows.push_back({});
  const char* names[] = {"Гранатовый ср.", "Детский розовый", "Васильковый т.", "---"};
  const ColorValue threads[] = {MakeColor(120, 10, 10), MakeColor(250, 200, 210),
                                MakeColor(40, 60, 160), 0};
  for (int i = 0; i < 4; ++i) {
    PaleteTableRow row;
    row[3] = i == 3 ? "-1" : std::to_string(threads[i]);
    row[4] = i == 3 ? "---" : std::to_string(815 + i);
    row[6] = names[i];
    row[7] = i == 3 ? "---" : std::to_string(43 + i);
    texts.rows.push_back(row);
  }
  LegendOptions options;
  options.firstNameVariant = false;
  options.logo = LegendLogo();
  Legend legend;
  DrawLegend(legend, LegendLines(texts, false), "Anchor", symbols_, options, 150, measurer_);
  // The five coloured squares of each swatch, inside their outlines.
  const LegendLengths l =
      MeasureLegend(LegendLines(texts, false), "Anchor", options, 150, measurer_);
  std::vector<QRect> samples;
  for (int line = 0; line < 3; ++line)
    for (int square = 1; square < 6; ++square)
      samples.push_back(QRect(l.wNum + 2 * l.m + (square % 3) * l.q + 3,
                              (l.rh + l.a) * line + l.hh + (square / 3) * l.q + 3, l.q - 6,
                              l.q - 6));
  for (const char* name : {"legend.wmf", "legend.emf"}) {
    std::string svg;
    const Comparison c = CompareThroughReader(legend.LegendPicture, name, samples, &svg);
    EXPECT_NE(svg.find("Детский розовый"), std::string::npos) << name;
    EXPECT_LT(c.worstSample, 64) << name;
    EXPECT_LT(c.differingBlocks, 0.05) << name;
  }
}

}  // namespace
}  // namespace kanvista
