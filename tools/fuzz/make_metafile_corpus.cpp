// Writes the seed files of the metafile reader's fuzz target: small WMF and EMF files made by
// our own writers, with every kind of drawing and state they write.
//   kanvista-make-metafile-corpus tools/fuzz/corpus/metafile
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/codecs/metafile_writer.h"

namespace kanvista {
namespace {

namespace fs = std::filesystem;

// Records the text as a 50 by 50 picture that can be placed inside another one. The text must hold
// at least one character, because text[1] is read; the && leaves text[2] unread when text[1] is
// the terminator. So "1" and "42" get the height -40, while the three digits of "256" get -27.
std::shared_ptr<const VectorPicture> Digits(const char* text, ColorValue color) {
  auto symbol = std::make_shared<VectorPicture>();
  PictureRecorder recorder(*symbol, {50, 50});
  PictureFont font;
  font.height = text[1] && text[2] ? -27 : -40;
  font.color = color;
  recorder.SetFont(font);
  recorder.Text({14, 2}, text, 0);
  return symbol;
}

// Pen and brush are state of the recorder: a drawing takes whatever was set last, so moving a Set
// call changes the drawings after it. The closing polygon reuses the points of the open polyline,
// this time filled and without an outline.
VectorPicture Shapes() {
  VectorPicture picture;
  PictureRecorder recorder(picture, {120, 80});
  recorder.SetPen({MakeColor(200, 0, 0), 3, PenStyle::Solid});
  recorder.SetBrush({MakeColor(0, 90, 200), false});
  recorder.Rectangle({2, 2, 50, 40});
  recorder.RoundRect({60, 2, 118, 40}, {10, 10});
  recorder.SetPen({kBlack, 1, PenStyle::Dot});
  recorder.SetBrush({kWhite, true});
  recorder.Ellipse({2, 42, 50, 78});
  recorder.MoveTo({60, 42});
  recorder.LineTo({118, 78});
  const std::vector<PicturePoint> points{{60, 78}, {90, 44}, {118, 60}};
  recorder.Polyline(points);
  recorder.SetPen({kBlack, 0, PenStyle::None});
  recorder.SetBrush({MakeColor(240, 200, 0), false});
  recorder.Polygon(points);
  return picture;
}

VectorPicture Texts() {
  VectorPicture picture;
  PictureRecorder recorder(picture, {200, 60});
  PictureFont font;
  font.height = 20;
  font.weight = kFontWeightBold;
  font.style = kFontItalic | kFontUnderline;
  font.color = MakeColor(0, 120, 0);
  recorder.SetFont(font);
  recorder.SetBrush({MakeColor(255, 255, 200), false});
  recorder.Text({4, 4}, "Мулине DMC 310", kTextOpaque);
  // The assignment drops italic and underline, while the bold weight, the height 20 and the colour
  // carry over. The change reaches the recorder through the second SetFont.
  font.style = kFontStrikeOut;
  font.name = "Liberation Serif";
  recorder.SetFont(font);
  recorder.Text({196, 56}, "Ёж", kTextRight | kTextBaseline);
  recorder.Text({100, 56}, "10", kTextCenter | kTextBottom);
  return picture;
}

VectorPicture Cells() {
  const std::shared_ptr<const VectorPicture> symbols[] = {Digits("1", kBlack), Digits("42", kWhite),
                                                          Digits("256", kBlack)};
  VectorPicture picture;
  PictureRecorder recorder(picture, {60, 40});
  // Three columns by two rows: i = 4 gives column 1, row 1, the box {20, 20, 40, 40} and the
  // symbol "42". The six cells share three symbols, so each is placed twice. The red value i * 40
  // ends at 200, which still fits a byte.
  for (int i = 0; i < 6; ++i) {
    const PictureRect box{i % 3 * 20, i / 3 * 20, i % 3 * 20 + 20, i / 3 * 20 + 20};
    recorder.SetBrush({MakeColor(std::uint8_t(i * 40), 100, 200), false});
    recorder.SetPen({kBlack, 1, PenStyle::Solid});
    recorder.Rectangle(box);
    recorder.StretchPicture(symbols[i % 3], box);
  }
  return picture;
}

// Wider than 16-bit coordinates hold: the WMF comes out in a coarser unit.
VectorPicture Wide() {
  VectorPicture picture;
  PictureRecorder recorder(picture, {75590, 40});
  recorder.SetBrush({MakeColor(10, 200, 10), false});
  recorder.Rectangle({0, 0, 75590, 40});
  // The line starts left of the frame, so the picture has a negative coordinate as well as ones
  // above 32767.
  recorder.MoveTo({-300, 20});
  recorder.LineTo({75590, 20});
  return picture;
}

}  // namespace
}  // namespace kanvista

int main(int argc, char** argv) {
  using namespace kanvista;
  if (argc != 2) {
    std::cerr << "usage: kanvista-make-metafile-corpus FOLDER\n";
    return 2;
  }
  const fs::path folder = argv[1];
  fs::create_directories(folder);
  const std::pair<const char*, VectorPicture> pictures[] = {{"shapes", Shapes()},
                                                            {"texts", Texts()},
                                                            {"cells", Cells()},
                                                            {"wide", Wide()},
                                                            {"symbol", *Digits("7", kBlack)}};
  for (const auto& [name, picture] : pictures) {
    // Ten files in all. The two calls for a picture differ in nothing but the extension of the
    // path.
    for (const char* extension : {".wmf", ".emf"}) {
      const fs::path path = folder / (std::string(name) + extension);
      // The first failure ends the run with status 1; files written before it stay in the folder.
      if (!SaveMetafile(picture, path.string())) {
        std::cerr << "cannot write " << path << '\n';
        return 1;
      }
    }
  }
  return 0;
}
