// Our metafiles opened by the Debian readers (wmf2svg of libwmf, emf2svg-conv), their SVG
// rasterised by rsvg-convert and compared with our own playback of the same picture.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "core/codecs/metafile_writer.h"
#include "core/text/text_encoding.h"
#include "gui/picture_images.h"
#include "gui/qt_text_measurer.h"

namespace kanvista {
namespace {

namespace fs = std::filesystem;
using test::ChannelDifference;
using test::Played;

constexpr ColorValue kRed = MakeColor(220, 30, 30);
constexpr ColorValue kGreen = MakeColor(30, 160, 60);
constexpr ColorValue kBlue = MakeColor(40, 60, 200);
constexpr ColorValue kYellow = MakeColor(240, 220, 40);
constexpr int kNamedColourTolerance = 64;

class OutsideReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("kanvista-readers-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  static bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // libwmf passes text bytes through as they are in the file, Windows-1251 here, into an SVG
  // that declares no encoding; they are recoded to UTF-8 before the SVG is drawn.
  static void RecodeWmfText(const std::string& svgPath) {
    const std::string svg = ReadText(svgPath);
    std::string out;
    for (const char c : svg) {
      if (static_cast<unsigned char>(c) >= 0x80)
        out += Cp1251ToUtf8(std::string(1, c));
      else
        out += c;
    }
    std::ofstream(svgPath, std::ios::binary) << out;
  }

  QImage Rasterised(const std::string& svg, int width, int height) {
    const std::string png = svg + ".png";
    EXPECT_TRUE(Run("rsvg-convert -b white -w " + std::to_string(width) + " -h " +
                    std::to_string(height) + " '" + svg + "' -o '" + png + "'"));
    QImage image(QString::fromStdString(png));
    return image.convertToFormat(QImage::Format_RGB32);
  }

  // Draws `picture` through the reader of `format` and returns its raster of the given size.
  QImage ThroughReader(const VectorPicture& picture, MetafileFormat format, int width, int height,
                       std::string* svgText = nullptr) {
    const bool wmf = format == MetafileFormat::Wmf;
    const std::string file = Path(wmf ? "picture.wmf" : "picture.emf");
    const std::string svg = file + ".svg";
    QtTextMeasurer measurer;
    EXPECT_TRUE(SaveMetafile(picture, file, &measurer));
    if (wmf) {
      EXPECT_TRUE(Run("wmf2svg -o '" + svg + "' '" + file + "' 2>/dev/null"));
      RecodeWmfText(svg);
    } else {
      EXPECT_TRUE(Run("emf2svg-conv -i '" + file + "' -o '" + svg + "' 2>/dev/null"));
    }
    if (svgText) *svgText = ReadText(svg);
    return Rasterised(svg, width, height);
  }

  fs::path folder_;
};

// A picture as the sheets and the legend draw them: filled and outlined squares, a stretched
// symbol, a line, a filled triangle, an ellipse and a Cyrillic thread name.
VectorPicture SamplePicture(TextMeasurer& measurer) {
  auto symbol = std::make_shared<VectorPicture>();
  {
    PictureRecorder recorder(*symbol, {50, 50});
    PictureFont font;
    font.height = -40;
    recorder.SetFont(font);
    const PictureSize size = measurer.MeasureText(font, "7");
    recorder.Text({(50 - size.width) / 2, (50 - size.height) / 2}, "7", 0);
  }
  VectorPicture picture;
  PictureRecorder recorder(picture, {480, 240});
  recorder.SetPen({kWhite, 0, PenStyle::Solid});
  recorder.SetBrush({kWhite, false});
  recorder.Rectangle({0, 0, 480, 240});
  recorder.SetPen({kBlack, 2, PenStyle::Solid});
  const ColorValue colors[] = {kRed, kGreen, kBlue, kYellow};
  for (int i = 0; i < 4; ++i) {
    recorder.SetBrush({colors[i], false});
    const PictureRect box{20 + i * 60, 20, 80 + i * 60, 80};
    recorder.Rectangle(box);
    recorder.StretchPicture(symbol, box);
  }
  recorder.SetPen({kBlack, 4, PenStyle::Solid});
  recorder.MoveTo({20, 100});
  recorder.LineTo({460, 100});
  recorder.SetPen({kBlack, 1, PenStyle::Solid});
  recorder.SetBrush({kRed, false});
  const std::vector<PicturePoint> triangle{{300, 20}, {360, 20}, {330, 70}};
  recorder.Polygon(triangle);
  recorder.SetBrush({kBlue, false});
  recorder.Ellipse({380, 20, 460, 80});
  PictureFont font;
  font.height = -48;
  font.color = kBlack;
  recorder.SetFont(font);
  // Text on an opaque box is left out: neither SVG converter paints a text background.
  recorder.Text({20, 130}, "Мулине", 0);
  return picture;
}

struct Comparison {
  double differing;  // share of pixels whose channels differ by more than 96
  int worstSample;   // the largest difference at the sample points inside the shapes
};

Comparison Compare(const QImage& ours, const QImage& theirs) {
  Comparison result{0, 0};
  if (ours.size() != theirs.size()) return {1, 255};
  long long differing = 0;
  for (int y = 0; y < ours.height(); ++y)
    for (int x = 0; x < ours.width(); ++x)
      if (ChannelDifference(ours.pixel(x, y), theirs.pixel(x, y)) > 96) ++differing;
  result.differing = double(differing) / (ours.width() * ours.height());
  // Inside each square away from its symbol, inside the triangle and the ellipse.
  for (QPoint p : {QPoint(26, 74), QPoint(86, 74), QPoint(146, 74), QPoint(206, 74),
                   QPoint(330, 35), QPoint(420, 50), QPoint(240, 100), QPoint(470, 200)})
    result.worstSample =
        std::max(result.worstSample, ChannelDifference(ours.pixel(p), theirs.pixel(p)));
  return result;
}

// The columns of ink in the text's band, which a reader without Cyrillic would leave blank.
int TextInk(const QImage& image) {
  int ink = 0;
  for (int y = 130; y < 200; ++y)
    for (int x = 0; x < 300; ++x) ink += test::Dark(image.pixel(x, y)) ? 1 : 0;
  return ink;
}

TEST_F(OutsideReaderTest, WmfDrawsAsOurPlayback) {
  QtTextMeasurer measurer;
  const VectorPicture picture = SamplePicture(measurer);
  const QImage ours = Played(picture);
  std::string svg;
  const QImage theirs = ThroughReader(picture, MetafileFormat::Wmf, 480, 240, &svg);
  ASSERT_FALSE(theirs.isNull());
  EXPECT_NE(svg.find("Мулине"), std::string::npos);
  const Comparison c = Compare(ours, theirs);
  std::printf("wmf2svg: %.2f%% of pixels differ, worst sample difference %d\n", 100 * c.differing,
              c.worstSample);
  // libwmf writes each colour as the nearest of its named SVG colours, up to 64 off.
  EXPECT_LT(c.worstSample, kNamedColourTolerance);
  EXPECT_LT(c.differing, 0.04);
  EXPECT_GT(TextInk(theirs), TextInk(ours) / 2);
}

TEST_F(OutsideReaderTest, EmfDrawsAsOurPlayback) {
  QtTextMeasurer measurer;
  const VectorPicture picture = SamplePicture(measurer);
  const QImage ours = Played(picture);
  std::string svg;
  const QImage theirs = ThroughReader(picture, MetafileFormat::Emf, 480, 240, &svg);
  ASSERT_FALSE(theirs.isNull());
  EXPECT_NE(svg.find("Мулине"), std::string::npos);
  const Comparison c = Compare(ours, theirs);
  std::printf("emf2svg-conv: %.2f%% of pixels differ, worst sample difference %d\n",
              100 * c.differing, c.worstSample);
  EXPECT_LT(c.worstSample, 40);
  EXPECT_LT(c.differing, 0.03);
  EXPECT_GT(TextInk(theirs), TextInk(ours) / 2);
}

TEST_F(OutsideReaderTest, AWmfWiderThan32767DotsOpensWhole) {
  // An 800-cell row of 2 mm cells at 1200 dpi: 75 590 dots, coloured in bands of 100 cells.
  const int cells = 800;
  const double cellDots = 2 * 1200 / 25.4;
  const int width = int(std::lround(cells * cellDots));
  VectorPicture picture;
  {
    PictureRecorder recorder(picture, {width, 200});
    recorder.SetPen({kBlack, 0, PenStyle::None});
    const ColorValue colors[] = {kRed, kGreen, kBlue, kYellow};
    for (int c = 0; c < cells; ++c) {
      recorder.SetBrush({colors[c / 100 % 4], false});
      recorder.Rectangle(
          {int(std::lround(c * cellDots)), 0, int(std::lround((c + 1) * cellDots)), 200});
    }
  }
  const QImage ours = Played(picture, 0.01);
  const QImage theirs = ThroughReader(picture, MetafileFormat::Wmf, ours.width(), ours.height());
  ASSERT_FALSE(theirs.isNull());
  // Every band is in its place, the last one too.
  for (int band = 0; band < 8; ++band) {
    const QPoint middle(int((band + 0.5) * ours.width() / 8), ours.height() / 2);
    EXPECT_LT(ChannelDifference(ours.pixel(middle), theirs.pixel(middle)), kNamedColourTolerance)
        << band;
  }
}

}  // namespace
}  // namespace kanvista
